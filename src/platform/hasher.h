/*
 * Folds values one after another into a 64-bit running state, so the order of the calls is part of
 * the digest. Each typed add ends in the byte loop, and numbers go in as eight bytes in the
 * machine's own byte order.
 */
#pragma once
// FNV-1a digest of world state, so two runs can be compared bit for bit.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace flurry {

class Hasher {
 public:
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 0x100000001b3ULL;
    }
  }
  void add(std::string_view s) {
    bytes(s.data(), s.size());
    // The length separates neighbouring strings: "ab" then "c" would otherwise hash like "a" then
    // "bc".
    add(std::uint64_t(s.size()));
  }
  void add(std::uint64_t v) { bytes(&v, sizeof v); }
  void add(int v) { add(std::uint64_t(std::int64_t(v))); }
  void add(bool v) { add(std::uint64_t(v)); }
  void add(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 and +0 hash alike
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    add(std::uint64_t(u));
  }
  // Narrowed to float, so differences below float precision do not show.
  void add(double v) { add(float(v)); }
  void add(Vector3 v) { add(v.x), add(v.y), add(v.z); }
  void add(Quaternion q) { add(q.x), add(q.y), add(q.z), add(q.w); }
  std::uint64_t value() const { return h_; }
  /// 16 lowercase hex digits.
  std::string hex() const {
    static const char* d = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 0; i < 16; ++i) s[size_t(15 - i)] = d[(h_ >> (4 * i)) & 15];
    return s;
  }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace flurry

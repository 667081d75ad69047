/*
 * Turns JSON nodes into typed, range-checked values and remembers the first thing that went wrong.
 * The reads by key look up the member and pass it to the matching "At" method, which also serves
 * array elements directly. Failed checks go through fail(), whose false result lets callers chain
 * reads with && and stop at the first problem. A value read writes its output only after its
 * checks have passed, so a refused value leaves the caller's variable as it was.
 */
#include "state/json_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/log.h"

namespace flurry {

namespace {
// A stream prints 3600 as "3600", where std::to_string would give "3600.000000"; it keeps six
// significant digits, so longer limits appear rounded in messages.
std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
std::string rangeText(double lo, double hi) { return numberText(lo) + ".." + numberText(hi); }
}  // namespace

std::string JsonReader::join(const std::string& base, const std::string& key) {
  return base.empty() ? key : base + "." + key;
}

std::string JsonReader::index(const std::string& base, std::size_t i) {
  return base + "[" + std::to_string(i) + "]";
}

bool JsonReader::parse(const std::string& text, Json& out) {
  // The false argument turns exceptions off: bad text yields a discarded value instead. That is
  // tested first, or it would be reported as a wrong top-level type.
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) return fail("(document)", "not valid JSON");
  if (!out.is_object()) return fail("(document)", "expected an object at the top");
  return true;
}

bool JsonReader::fail(const std::string& path, const std::string& reason) {
  // With file "catalogue.json", a missing "boss" list is kept as "catalogue.json: boss: missing".
  if (error_.empty()) error_ = file_ + ": " + path + ": " + reason;
  return false;
}

void JsonReader::report() const {
  if (!error_.empty()) Log::error("refused file " + error_);
}

const JsonReader::Json* JsonReader::object(const Json& parent, const std::string& key, const std::string& path) {
  const std::string p = join(path, key);
  // The comma operator runs fail() for its record and then yields the null pointer this method has
  // to return.
  if (!parent.is_object() || !parent.contains(key)) return fail(p, "missing"), nullptr;
  // On a const object, operator[] requires the key to exist, so the contains() test must stay
  // ahead of it.
  const Json& v = parent[key];
  if (!v.is_object()) return fail(p, "wrong type: expected an object"), nullptr;
  // The result points into the caller's document and is valid only while that document lives
  // unchanged.
  return &v;
}

const JsonReader::Json* JsonReader::optionalObject(const Json& parent, const std::string& key, const std::string& path) {
  // Only absence is forgiven: a member that is present with the wrong type is still recorded by
  // object().
  if (!parent.is_object() || !parent.contains(key)) return nullptr;
  return object(parent, key, path);
}

const JsonReader::Json* JsonReader::array(const Json& parent, const std::string& key, const std::string& path,
                                          std::size_t minSize, std::size_t maxSize) {
  const std::string p = join(path, key);
  if (!parent.is_object() || !parent.contains(key)) return fail(p, "missing"), nullptr;
  const Json& v = parent[key];
  if (!v.is_array()) return fail(p, "wrong type: expected an array"), nullptr;
  // Passing the same number as both limits demands an exact length.
  if (v.size() < minSize) return fail(p, "too few entries: " + std::to_string(v.size()) + ", at least " + std::to_string(minSize)), nullptr;
  if (v.size() > maxSize) return fail(p, "too many entries: " + std::to_string(v.size()) + ", at most " + std::to_string(maxSize)), nullptr;
  return &v;
}

bool JsonReader::integerAt(const Json& v, const std::string& path, int& out, int lo, int hi) {
  // A number written as 3.0 is held as floating point and is refused here, while 3 is accepted.
  if (!v.is_number_integer()) return fail(path, "wrong type: expected a whole number");
  // Whole numbers past the signed 64-bit range are kept unsigned; read as signed they would wrap.
  const bool huge = v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max());
  const std::int64_t n = huge ? 0 : v.get<std::int64_t>();
  if (huge || n < lo || n > hi) return fail(path, "out of range: " + v.dump() + ", expected " + rangeText(lo, hi));
  // The range test ran on 64 bits, so the cast loses nothing; casting first would turn 4294967297
  // into 1 and let it pass.
  out = int(n);
  return true;
}

bool JsonReader::numberAt(const Json& v, const std::string& path, float& out, float lo, float hi) {
  if (!v.is_number()) return fail(path, "wrong type: expected a number");
  // The value is kept as a float, so it is compared as one: 0.3 in a file is the 0.3f of a limit.
  const double n = v.get<double>();
  // Converting a double beyond the float range is undefined, so a value such as 1e39 is caught
  // before the cast and refused as out of range.
  const bool fits = std::isfinite(n) && std::fabs(n) <= double(std::numeric_limits<float>::max());
  // 0.3f is slightly larger than the double 0.3, so comparing as double would refuse 0.3 against a
  // lower limit of 0.3f.
  const float f = fits ? float(n) : 0.0f;
  if (!fits || f < lo || f > hi) return fail(path, "out of range: " + v.dump() + ", expected " + rangeText(lo, hi));
  out = f;
  return true;
}

bool JsonReader::textAt(const Json& v, const std::string& path, std::string& out) {
  if (!v.is_string()) return fail(path, "wrong type: expected a string");
  std::string s = v.get<std::string>();
  if (s.empty()) return fail(path, "empty text");
  out = std::move(s);
  return true;
}

bool JsonReader::integer(const Json& parent, const std::string& key, const std::string& path, int& out, int lo, int hi,
                         bool required) {
  const std::string p = join(path, key);
  // `required` decides only about absence; a member that is present gets the full check either
  // way. A parent that is not an object counts as absence too.
  if (!parent.is_object() || !parent.contains(key)) return required ? fail(p, "missing") : true;
  return integerAt(parent[key], p, out, lo, hi);
}

bool JsonReader::number(const Json& parent, const std::string& key, const std::string& path, float& out, float lo,
                        float hi, bool required) {
  const std::string p = join(path, key);
  if (!parent.is_object() || !parent.contains(key)) return required ? fail(p, "missing") : true;
  return numberAt(parent[key], p, out, lo, hi);
}

bool JsonReader::text(const Json& parent, const std::string& key, const std::string& path, std::string& out,
                      bool required) {
  const std::string p = join(path, key);
  if (!parent.is_object() || !parent.contains(key)) return required ? fail(p, "missing") : true;
  return textAt(parent[key], p, out);
}

}  // namespace flurry

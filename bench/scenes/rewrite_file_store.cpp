/*
 * Keeps typed entries in a sorted map and writes the whole map out as XML after each change. The
 * typed setters fill an entry and end in save(), and set() only picks the setter that fits the
 * entry's type. save() builds the text in a reused buffer, writes it to the temporary path and
 * renames that over the real one. The map is changed before the write, so a failed save leaves the
 * new value in memory and the next successful save includes it.
 */
#include "scenes/rewrite_file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/log.h"

namespace flurry::bench {
namespace {

// Escapes the characters that would end an attribute or open a tag. Other bytes pass through
// unchanged, so multi-byte UTF-8 text stays whole.
void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace

// tempPath_ is built from the member because the parameter has already been moved from. This
// relies on path_ being declared before tempPath_.
RewriteFileStore::RewriteFileStore(std::string path)
    : path_(std::move(path)), tempPath_(path_ + ".tmp") {}

// A key may change type: the fields of its former type stay in the entry, but save() writes only
// the one that type selects.
bool RewriteFileStore::setInt(const std::string& key, int value) {
  PrefEntry& e = entries_[key];
  e.key = key;
  e.type = PrefEntry::Type::Int;
  e.intValue = value;
  return save();
}

bool RewriteFileStore::setFloat(const std::string& key, float value) {
  PrefEntry& e = entries_[key];
  e.key = key;
  e.type = PrefEntry::Type::Float;
  e.floatValue = value;
  return save();
}

bool RewriteFileStore::setString(const std::string& key, const std::string& value) {
  PrefEntry& e = entries_[key];
  e.key = key;
  e.type = PrefEntry::Type::String;
  e.stringValue = value;
  return save();
}

bool RewriteFileStore::set(const PrefEntry& entry) {
  switch (entry.type) {
    case PrefEntry::Type::Int: return setInt(entry.key, entry.intValue);
    case PrefEntry::Type::Float: return setFloat(entry.key, entry.floatValue);
    case PrefEntry::Type::String: return setString(entry.key, entry.stringValue);
  }
  return false;
}

// The XML map that mobile preference files use, one element per entry.
bool RewriteFileStore::save() {
  std::string& out = buffer_;
  out.clear();
  out += "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
  char number[32];
  for (const auto& [key, e] : entries_) {
    switch (e.type) {
      case PrefEntry::Type::Int: {
        auto end = std::to_chars(number, number + sizeof number, e.intValue).ptr;
        out += "    <int name=\"";
        appendEscaped(out, key);
        out += "\" value=\"";
        out.append(number, end);
        out += "\" />\n";
        break;
      }
      case PrefEntry::Type::Float: {
        // Without a format, to_chars gives the shortest text that reads back as the same float,
        // whatever the locale: 0.46f becomes 0.46.
        auto end = std::to_chars(number, number + sizeof number, e.floatValue).ptr;
        out += "    <float name=\"";
        appendEscaped(out, key);
        out += "\" value=\"";
        out.append(number, end);
        out += "\" />\n";
        break;
      }
      case PrefEntry::Type::String:
        out += "    <string name=\"";
        appendEscaped(out, key);
        out += "\">";
        appendEscaped(out, e.stringValue);
        out += "</string>\n";
        break;
    }
  }
  out += "</map>\n";

  int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::error("Rewrite store: cannot create " + tempPath_);
    return false;
  }
  size_t written = 0;
  // write may accept only part of the buffer, so the loop continues from where it stopped. An
  // error leaves written short, which is caught below.
  while (written < out.size()) {
    ssize_t n = ::write(fd, out.data() + written, out.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // close stands first so that the descriptor is released even after a short write.
  bool ok = ::close(fd) == 0 && written == out.size();
  // A failed write skips the rename, so the previous file stays as it was.
  if (!ok || std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    Log::error("Rewrite store: writing " + path_ + " failed");
    return false;
  }
  return true;
}

std::vector<PrefEntry> RewriteFileStore::sampleEntries(int count) {
  static const char* const kIntFamilies[] = {"ownLevel", "ownPlayer", "ownColor",
                                             "tireAd",   "buypoint",  "pathVal"};
  static const char* const kModes[] = {"Gold Level", "Boss Level", "Monster Level", ""};
  std::map<std::string, PrefEntry> byKey;
  for (int i = 0; i < count; ++i) {
    PrefEntry e;
    // Each ten indices give six ints, two floats and two strings. For example, 23 gives the int
    // tireAd2 = 851, 46 gives the float fill46 = 0.46, and 19 gives mode19 with an empty string.
    int kind = i % 10;
    if (kind < 6) {
      e.key = kIntFamilies[kind] + std::to_string(i / 10);
      e.type = PrefEntry::Type::Int;
      e.intValue = i * 37 % 1000;
    } else if (kind < 8) {
      e.key = "fill" + std::to_string(i);
      e.type = PrefEntry::Type::Float;
      e.floatValue = static_cast<float>(i % 100) / 100.0f;
    } else {
      e.key = "mode" + std::to_string(i);
      e.type = PrefEntry::Type::String;
      e.stringValue = kModes[i % 4];
    }
    byKey[e.key] = e;
  }
  // Map order is text order, so ownLevel10 comes before ownLevel2.
  std::vector<PrefEntry> out;
  out.reserve(byKey.size());
  for (auto& [key, e] : byKey) out.push_back(std::move(e));
  return out;
}

}  // namespace flurry::bench

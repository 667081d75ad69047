#pragma once
// Checked reads from a JSON document: every read names its field path ("stages[2].gate.type"),
// and the first problem is kept so the whole file is refused with one log line.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace flurry {

class JsonReader {
 public:
  using Json = nlohmann::json;

  /// `fileName` names the document in the error line.
  explicit JsonReader(std::string fileName) : file_(std::move(fileName)) {}

  /// Parses text without throwing; false (recorded) when it is not JSON or not an object.
  bool parse(const std::string& text, Json& out);
  /// Records a problem at `path` (only the first one is kept) and returns false.
  bool fail(const std::string& path, const std::string& reason);

  /// Required object member; null (recorded) when missing or not an object.
  const Json* object(const Json& parent, const std::string& key, const std::string& path);
  /// Optional object member; null without a record when missing.
  const Json* optionalObject(const Json& parent, const std::string& key, const std::string& path);
  /// Required array member with a length in [minSize, maxSize]; null (recorded) otherwise.
  const Json* array(const Json& parent, const std::string& key, const std::string& path, std::size_t minSize,
                    std::size_t maxSize);
  /// Whole number in [lo, hi]. A missing optional member keeps `out` and succeeds.
  bool integer(const Json& parent, const std::string& key, const std::string& path, int& out, int lo, int hi,
               bool required = true);
  /// Number in [lo, hi]. A missing optional member keeps `out` and succeeds.
  bool number(const Json& parent, const std::string& key, const std::string& path, float& out, float lo, float hi,
              bool required = true);
  /// Non-empty string. A missing optional member keeps `out` and succeeds.
  bool text(const Json& parent, const std::string& key, const std::string& path, std::string& out,
            bool required = true);
  /// A whole number element of an array, in [lo, hi].
  bool integerAt(const Json& value, const std::string& path, int& out, int lo, int hi);
  /// A number element of an array, in [lo, hi].
  bool numberAt(const Json& value, const std::string& path, float& out, float lo, float hi);
  /// A non-empty string element of an array.
  bool textAt(const Json& value, const std::string& path, std::string& out);

  /// No problem recorded so far.
  bool ok() const { return error_.empty(); }
  /// The first problem as "file: field: reason" ("" when none).
  const std::string& error() const { return error_; }
  /// Writes the first problem as one error line (nothing when there is none).
  void report() const;
  /// Hands the first problem to `error` when the caller asked for it, else reports it.
  void reportTo(std::string* error) const {
    if (error) *error = error_;
    else report();
  }

  /// "a.b" or "b" when the base is empty.
  static std::string join(const std::string& base, const std::string& key);
  /// "a[3]".
  static std::string index(const std::string& base, std::size_t i);

 private:
  std::string file_;
  std::string error_;
};

}  // namespace flurry

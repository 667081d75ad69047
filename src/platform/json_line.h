#pragma once
// The one writer of the JSON lines the game prints: race results, soak and run summaries,
// benchmark lines, script steps and stored entries. A line is one object whose fields keep the
// order they are added in. Text is escaped (quotes, backslashes, control bytes; bad UTF-8 is
// replaced, never thrown), and each number keeps the form its field promises: whole, a fixed
// count of decimals, or the fewest digits that read back to the same float.
#include <string>
#include <string_view>
#include <vector>

namespace flurry {

class JsonLine {
 public:
  /// A text field, escaped.
  JsonLine& text(std::string_view key, std::string_view value);
  /// A whole number.
  JsonLine& integer(std::string_view key, long long value);
  /// A number with `decimals` digits after the point (as printf's %.Nf); null when not finite.
  JsonLine& fixed(std::string_view key, double value, int decimals);
  /// A float with the fewest digits that read back to it; null when not finite.
  JsonLine& number(std::string_view key, float value);
  /// true or false.
  JsonLine& boolean(std::string_view key, bool value);
  /// A value that is JSON already (another line's str(), an array()).
  JsonLine& raw(std::string_view key, std::string_view json);
  /// The object, on one line.
  std::string str() const { return body_ + "}"; }

  /// `s` as a JSON string, quotes included.
  static std::string quote(std::string_view s);
  /// The values (each JSON already) as one array.
  static std::string array(const std::vector<std::string>& values);
  /// `value` as %.Nf, or null when not finite.
  static std::string fixedText(double value, int decimals);

 private:
  JsonLine& field(std::string_view key, std::string_view json);
  std::string body_ = "{";
};

}  // namespace flurry

/*
 * Builds one JSON object as text in body_, which starts out as the opening brace. The typed adders
 * turn their value into JSON text and hand it to field, which adds the comma, the quoted key and
 * the colon. str() closes a copy, so a line can still take fields after it has been read.
 */
#include "platform/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace flurry {

std::string JsonLine::quote(std::string_view s) {
  return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonLine::array(const std::vector<std::string>& values) {
  std::string out = "[";
  for (const std::string& v : values) out += (out.size() > 1 ? "," : "") + v;
  return out + "]";
}

std::string JsonLine::fixedText(double value, int decimals) {
  if (!std::isfinite(value)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

JsonLine& JsonLine::field(std::string_view key, std::string_view json) {
  // A size of 1 means body_ holds just the brace, so the first field gets no comma.
  if (body_.size() > 1) body_ += ',';
  body_ += quote(key);
  body_ += ':';
  body_ += json;
  return *this;
}

JsonLine& JsonLine::text(std::string_view key, std::string_view value) { return field(key, quote(value)); }
JsonLine& JsonLine::integer(std::string_view key, long long value) { return field(key, std::to_string(value)); }
JsonLine& JsonLine::fixed(std::string_view key, double value, int decimals) {
  return field(key, fixedText(value, decimals));
}
JsonLine& JsonLine::boolean(std::string_view key, bool value) { return field(key, value ? "true" : "false"); }
JsonLine& JsonLine::raw(std::string_view key, std::string_view json) { return field(key, json); }

JsonLine& JsonLine::number(std::string_view key, float value) {
  if (!std::isfinite(value)) return field(key, "null");
  char buf[32];
  // to_chars writes no terminating zero, so the text's length comes from end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return field(key, ec == std::errc() ? std::string_view(buf, std::size_t(end - buf)) : std::string_view("null"));
}

}  // namespace flurry

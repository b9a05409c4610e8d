/*
 * Writes a JSON tree as text by a recursive walk that appends to one string. Objects, arrays and
 * their commas are handled here, floating-point values go through numberText, and the remaining
 * kinds go to the library's dump. jsonNumber serves the step before, when a tree is built: the
 * integers it makes take the dump path.
 */
#include "garden/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sproutle::garden {

namespace {

constexpr double largestExactWhole = 9007199254740992.0;  // 2^53

void writeText(const nlohmann::ordered_json& value, std::string& out) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        // The replace handler swaps invalid UTF-8 for U+FFFD, where the default handler would
        // throw.
        out += nlohmann::ordered_json(key).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        out += ':';
        writeText(item, out);
      }
      out += '}';
      break;
    }
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        writeText(item, out);
      }
      out += ']';
      break;
    }
    // The library's own dump would write a whole double as 20.0.
    case Type::number_float:
      out += numberText(value.get<double>());
      break;
    default:
      out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
}

}  // namespace

nlohmann::ordered_json jsonNumber(double value) {
  // The range test must come before the cast, since converting a double outside the int64 range is
  // undefined.
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) <= largestExactWhole)
    return static_cast<std::int64_t>(value);
  return value;
}

std::string numberText(double value) {
  if (!std::isfinite(value)) return "null";  // as a script would write it; never produced by the garden
  // Negative zero also compares equal to 0, so it loses its sign here.
  if (value == 0) return "0";
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific).ptr;
  // buffer holds d[.ddd]e±XX: collect the significant digits and the decimal exponent.
  const std::string scientific(buffer, end);
  const auto e = scientific.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int k = static_cast<int>(digits.size());
  // For 20 the digits are "2" and n is 2, so one zero is appended; for 0.05, n is -1 and one zero
  // follows "0."; for 1.5e-7, n is -6, which falls through to the exponent form.
  const int n = exponent + 1;  // position of the decimal point after the first n digits

  std::string text = value < 0 ? "-" : "";
  if (k <= n && n <= 21) {
    text += digits + std::string(n - k, '0');
  } else if (0 < n && n <= 21) {
    text += digits.substr(0, n) + "." + digits.substr(n);
  } else if (-6 < n && n <= 0) {
    text += "0." + std::string(-n, '0') + digits;
  } else {
    text += digits.substr(0, 1);
    if (k > 1) text += "." + digits.substr(1);
    text += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
  }
  return text;
}

std::string jsonText(const nlohmann::ordered_json& value) {
  std::string out;
  writeText(value, out);
  return out;
}

}  // namespace sproutle::garden

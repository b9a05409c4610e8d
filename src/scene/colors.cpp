#include "scene/colors.h"

#include <charconv>
#include <cmath>

namespace sproutle::scene {

Rgb scaled(Rgb color, double factor) {
  return {color.r * factor, color.g * factor, color.b * factor};
}

namespace {

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Rgb> rgbFromHex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    int high = hexDigit(text[1 + 2 * i]);
    int low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = high * 16 + low;
  }
  return Rgb{channels[0], channels[1], channels[2]};
}

double roundHalfUp(double value) { return std::floor(value + 0.5); }

host::Color opaque(Rgb color) {
  return {roundHalfUp(color.r) / 255.0, roundHalfUp(color.g) / 255.0, roundHalfUp(color.b) / 255.0, 1};
}

host::Color dayNightMix(Rgb day, Rgb night, double u) {
  auto channel = [u](double dayValue, double nightValue) {
    double dusk = nightValue + 0.35 * (dayValue - nightValue);
    return roundHalfUp(dusk + (dayValue - dusk) * u) / 255.0;
  };
  return {channel(day.r, night.r), channel(day.g, night.g), channel(day.b, night.b), 1};
}

std::string numberText(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace sproutle::scene

#pragma once
// The five colours every seasonal and cosmetic drawing takes its colours from.
#include <string>

#include <nlohmann/json.hpp>

namespace sproutle::services {

struct Palette {
  std::string base;
  std::string deep;
  std::string light;
  std::string accent;
  std::string glow;
  bool operator==(const Palette&) const = default;
};

// "#" followed by six hexadecimal digits, either case.
bool isHexColour(const nlohmann::ordered_json& value);

// Reads the five colours. A colour that is missing or not "#rrggbb" takes the base colour; a
// base that is missing or malformed stays empty.
Palette paletteFromJson(const nlohmann::ordered_json& value);
nlohmann::ordered_json paletteToJson(const Palette& palette);

}  // namespace sproutle::services

/*
 * Converts the five colours to and from JSON under the same field names, so a palette of valid
 * colours comes back unchanged. When reading, the base is settled first because it is the fallback
 * of the other four; one bad field then costs only itself.
 */
#include "services/palette.h"

#include <cctype>

namespace sproutle::services {

bool isHexColour(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return false;
  // get_ref throws on another type, so the string test has to come first.
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

namespace {
// Palettes come from the network and the store: anything but "#rrggbb" is not taken.
std::string colourField(const nlohmann::ordered_json& palette, const char* name, const std::string& fallback) {
  if (!palette.is_object()) return fallback;
  auto it = palette.find(name);
  if (it == palette.end() || !isHexColour(*it)) return fallback;
  return it->get<std::string>();
}
}  // namespace

Palette paletteFromJson(const nlohmann::ordered_json& value) {
  // With a bad base, the other colours that are missing or malformed end up empty too.
  const std::string base = colourField(value, "base", {});
  return {base, colourField(value, "deep", base), colourField(value, "light", base),
          colourField(value, "accent", base), colourField(value, "glow", base)};
}

nlohmann::ordered_json paletteToJson(const Palette& palette) {
  return {{"base", palette.base},
          {"deep", palette.deep},
          {"light", palette.light},
          {"accent", palette.accent},
          {"glow", palette.glow}};
}

}  // namespace sproutle::services

#include "services/palette.h"

#include <cctype>

namespace sproutle::services {

bool isHexColour(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

namespace {
std::string colourField(const nlohmann::ordered_json& palette, const char* name) {
  if (!palette.is_object()) return {};
  auto it = palette.find(name);
  if (it == palette.end() || !it->is_string()) return {};
  return it->get<std::string>();
}
}  // namespace

Palette paletteFromJson(const nlohmann::ordered_json& value) {
  return {colourField(value, "base"), colourField(value, "deep"), colourField(value, "light"),
          colourField(value, "accent"), colourField(value, "glow")};
}

nlohmann::ordered_json paletteToJson(const Palette& palette) {
  return {{"base", palette.base},
          {"deep", palette.deep},
          {"light", palette.light},
          {"accent", palette.accent},
          {"glow", palette.glow}};
}

}  // namespace sproutle::services

#pragma once
// The Fredoka faces built into the executable.
#include <cstddef>
#include <span>
#include <string_view>

namespace sproutle::host {

struct EmbeddedFont {
  std::string_view fileName;
  std::span<const unsigned char> bytes;
};

// Fredoka 600 (normal text) and 700 (bold).
std::span<const EmbeddedFont> embeddedFonts();

}  // namespace sproutle::host

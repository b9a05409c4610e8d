/*
 * Builds the Fredoka font files into the program at assembly time and hands them out as a list of
 * byte spans, each running from its file's start label to its end label.
 */
#include "host/embedded_fonts.h"

#ifndef SPROUTLE_FONT_DIR
#error "SPROUTLE_FONT_DIR must name the folder holding the Fredoka faces"
#endif

// The font files go verbatim into read-only data, each between a start and an end symbol.
#define SPROUTLE_EMBED(symbol, file)                                   \
  asm(".section .rodata\n"                                             \
      ".balign 16\n"                                                   \
      ".global " #symbol "_start, " #symbol "_end\n"                    \
      ".hidden " #symbol "_start, " #symbol "_end\n"                    \
      ".type " #symbol "_start, @object\n"                             \
      #symbol "_start:\n"                                              \
      ".incbin \"" SPROUTLE_FONT_DIR "/" file "\"\n"                   \
      #symbol "_end:\n"                                                \
      ".size " #symbol "_start, " #symbol "_end - " #symbol "_start\n" \
      ".byte 0\n"                                                      \
      ".previous\n")

// The assembler reads the file while building, so a missing font stops the build instead of
// failing at run time.
SPROUTLE_EMBED(sproutle_fredoka_600, "Fredoka_600SemiBold.ttf");
SPROUTLE_EMBED(sproutle_fredoka_700, "Fredoka_700Bold.ttf");

extern "C" {
// C linkage keeps these names equal to the labels written in the assembly; as arrays of unknown
// size they stand for the addresses themselves.
extern const unsigned char sproutle_fredoka_600_start[];
extern const unsigned char sproutle_fredoka_600_end[];
extern const unsigned char sproutle_fredoka_700_start[];
extern const unsigned char sproutle_fredoka_700_end[];
}

namespace sproutle::host {

std::span<const EmbeddedFont> embeddedFonts() {
  // Static because the returned span only points at this array.
  static const EmbeddedFont fonts[] = {
      {"Fredoka_600SemiBold.ttf", {sproutle_fredoka_600_start, sproutle_fredoka_600_end}},
      {"Fredoka_700Bold.ttf", {sproutle_fredoka_700_start, sproutle_fredoka_700_end}},
  };
  return fonts;
}

}  // namespace sproutle::host

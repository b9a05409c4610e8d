#pragma once
// Text through Pango with the embedded Fredoka faces: plain text (never markup), rich text with
// bold runs and line breaks, wrapping, letter spacing and line height.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/canvas.h"

typedef struct _PangoLayout PangoLayout;

namespace sproutle::host {

// Registers the embedded Fredoka 600 and 700 faces with fontconfig (once per process).
// False when they cannot be used; text then falls back to the system sans-serif.
bool registerEmbeddedFonts();
// Text is laid out in the language of the program's locale, read once: this reads it now. Call it
// before text is drawn on another thread while something may change the process's locale for a
// moment (SDL does while the window system starts).
void readTextLanguage();

struct TextRun {
  std::string text;
  bool bold = false;
  std::optional<Color> color{};  // instead of the paint the layout is filled with
};

struct TextStyle {
  double size = 16;           // pixels
  int weight = 600;           // 600 or 700
  double letterSpacing = 0;   // pixels between letters
  double lineHeight = 0;      // pixels per line; 0 = the font's own
  double maxWidth = -1;       // wrap width in pixels; < 0 = no wrapping
  TextAlign align = TextAlign::Left;
  std::string family = "Fredoka";
};

struct TextSize {
  double width = 0, height = 0;
  double baseline = 0;  // from the top of the first line
};

// A laid-out piece of text; reuse it while text and style stay the same.
class TextLayout {
 public:
  TextLayout(const std::string& plain, const TextStyle& style);
  TextLayout(const std::vector<TextRun>& runs, const TextStyle& style);  // "\n" in a run breaks the line
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  TextSize size() const;
  int lineCount() const;
  std::string text() const;  // as laid out, runs joined
  // Draws with the top-left corner at (x, y) in the canvas's current transform and opacity. With a
  // maxWidth the lines are aligned within [x, x + maxWidth]; without, within the widest line.
  void fill(Canvas& canvas, double x, double y, const Paint& paint) const;
  void stroke(Canvas& canvas, double x, double y, const Paint& paint, double width) const;
  // The family actually used for the first character (to tell Fredoka from the fallback).
  std::string resolvedFamily() const;

 private:
  PangoLayout* layout_ = nullptr;
};

}  // namespace sproutle::host

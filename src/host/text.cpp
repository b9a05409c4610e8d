/*
 * Turns styled runs of text into a Pango layout, then measures it or draws it through cairo. The
 * constructor joins the runs into one string while recording attributes by byte range, then hands
 * string, attributes, font and width to the layout, which the object owns. Drawing goes through
 * the canvas's paintWith, with the layout placed at the current point. A moved-from object holds a
 * null layout, so its methods return empty results or draw nothing.
 */
#include "host/text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/font_context.h"

namespace sproutle::host {

namespace {

constexpr int kBoldWeight = 700;

// Pango measures in 1/1024 of a pixel, so 16.5 pixels become 16896 units. Rounding a non-finite
// value has no defined result, which is why the constructor tests isfinite on spacing, line height
// and width first.
int pangoUnits(double pixels) { return static_cast<int>(std::lround(pixels * PANGO_SCALE)); }
double pixels(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

// Pango wants valid UTF-8; a damaged byte shows as a replacement character instead.
std::string validUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  // Allocated by GLib, so it must go back through g_free once copied.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// The caller owns the returned description and must free it.
PangoFontDescription* describe(const TextStyle& style) {
  PangoFontDescription* font = pango_font_description_new();
  // The system sans-serif stands in when the family cannot be found.
  std::string families = style.family.empty() ? "sans-serif" : style.family + ",sans-serif";
  pango_font_description_set_family(font, families.c_str());
  pango_font_description_set_weight(font, static_cast<PangoWeight>(style.weight));
  // An absolute size is in pixels rather than points, so the result does not depend on the font
  // resolution. The floor of one unit keeps a zero or negative size positive.
  pango_font_description_set_absolute_size(font, std::max(1, pangoUnits(style.size)));
  return font;
}

PangoAlignment toPango(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return PANGO_ALIGN_CENTER;
    case TextAlign::Right: return PANGO_ALIGN_RIGHT;
    case TextAlign::Left: break;
  }
  return PANGO_ALIGN_LEFT;
}

// The range is in bytes, not characters, with the end excluded. The list takes ownership of the
// attribute, so callers must not free it.
void addAttribute(PangoAttrList* list, PangoAttribute* attribute, size_t start, size_t end) {
  attribute->start_index = static_cast<guint>(start);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

// Maps 0..1 to 0..65535, clamping first so that out-of-range input cannot wrap: 0.5 gives 32768
// and 1.7 gives 65535.
guint16 channel16(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void addColour(PangoAttrList* list, const Color& colour, size_t start, size_t end) {
  addAttribute(list, pango_attr_foreground_new(channel16(colour.r), channel16(colour.g), channel16(colour.b)), start,
               end);
  // Pango takes alpha 0 as not set, which would bring the paint's own opacity back, so a fully
  // transparent colour uses 1 instead.
  if (colour.a < 1) addAttribute(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(colour.a))), start, end);
}

}  // namespace

TextLayout::TextLayout(const std::string& plain, const TextStyle& style)
    : TextLayout(std::vector<TextRun>{TextRun{plain, false}}, style) {}

TextLayout::TextLayout(const std::vector<TextRun>& runs, const TextStyle& style)
    : layout_(pango_layout_new(threadPangoContext())) {
  PangoAttrList* attributes = pango_attr_list_new();
  std::string text;
  for (const TextRun& run : runs) {
    size_t start = text.size();
    // Offsets are taken from the repaired text, because a replacement character is three bytes
    // where the damaged one was one. With "ab" before it, a bold "é" covers bytes 2 to 4.
    text += validUtf8(run.text);
    if (run.bold && text.size() > start) {
      addAttribute(attributes, pango_attr_weight_new(static_cast<PangoWeight>(kBoldWeight)), start,
                   text.size());
    }
    if (run.color && text.size() > start) addColour(attributes, *run.color, start, text.size());
  }
  if (style.letterSpacing != 0 && std::isfinite(style.letterSpacing)) {
    addAttribute(attributes, pango_attr_letter_spacing_new(pangoUnits(style.letterSpacing)), 0,
                 PANGO_ATTR_INDEX_TO_TEXT_END);
  }
  if (style.lineHeight > 0 && std::isfinite(style.lineHeight)) {
    addAttribute(attributes, pango_attr_line_height_new_absolute(pangoUnits(style.lineHeight)), 0,
                 PANGO_ATTR_INDEX_TO_TEXT_END);
  }

  // Set as text, never as markup: "<b>" and "&amp;" show as they are written.
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout_, attributes);
  // The layout keeps its own reference, so this drops just the one from creation.
  pango_attr_list_unref(attributes);

  PangoFontDescription* font = describe(style);
  pango_layout_set_font_description(layout_, font);
  pango_font_description_free(font);

  pango_layout_set_alignment(layout_, toPango(style.align));
  if (style.maxWidth >= 0 && std::isfinite(style.maxWidth)) {
    pango_layout_set_width(layout_, pangoUnits(style.maxWidth));
    // Breaks between words, and inside a word only when it is too long for a line by itself.
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  }
}

TextLayout::~TextLayout() {
  if (layout_) g_object_unref(layout_);
}

TextLayout::TextLayout(TextLayout&& other) noexcept : layout_(std::exchange(other.layout_, nullptr)) {}

TextLayout& TextLayout::operator=(TextLayout&& other) noexcept {
  if (this != &other) {
    if (layout_) g_object_unref(layout_);
    layout_ = std::exchange(other.layout_, nullptr);
  }
  return *this;
}

TextSize TextLayout::size() const {
  if (!layout_) return {};
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  // The logical rectangle includes line spacing and blank advance, so the size stays steady
  // whichever letters are shown; the ink rectangle would not.
  return TextSize{pixels(logical.width), pixels(logical.height), pixels(pango_layout_get_baseline(layout_))};
}

std::string TextLayout::text() const { return layout_ ? pango_layout_get_text(layout_) : ""; }

int TextLayout::lineCount() const { return layout_ ? pango_layout_get_line_count(layout_) : 0; }

void TextLayout::fill(Canvas& canvas, double x, double y, const Paint& paint) const {
  if (!layout_ || !std::isfinite(x) || !std::isfinite(y)) return;
  canvas.paintWith(paint, [&](cairo_t* cr) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_);
  });
}

void TextLayout::stroke(Canvas& canvas, double x, double y, const Paint& paint, double width) const {
  if (!layout_ || !std::isfinite(x) || !std::isfinite(y) || !(width > 0)) return;
  canvas.paintWith(paint, [&](cairo_t* cr) {
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout_);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);  // sharp joins would spike out of letters
    // Clears any dash pattern left on the context, which would break up the outlines.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
  });
}

std::string TextLayout::resolvedFamily() const {
  if (!layout_) return {};
  PangoLayoutIter* iter = pango_layout_get_iter(layout_);
  // Null when the first line is empty. The run belongs to the layout and is not freed here; only
  // the iterator is.
  PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
  std::string family;
  if (run && run->item && run->item->analysis.font) {
    PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
    if (const char* name = pango_font_description_get_family(description)) family = name;
    pango_font_description_free(description);
  }
  pango_layout_iter_free(iter);
  return family;
}

}  // namespace sproutle::host

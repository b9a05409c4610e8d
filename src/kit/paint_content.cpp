/*
 * Draws the one kind of content a box holds into the area its caller has computed: text, image,
 * custom drawing or input field. Text uses the layout that shownLayout gives for the box, while a
 * field builds a one-line layout from its live state at every paint. Texts and fields are centred
 * vertically, and a box without content draws nothing.
 */
#include "kit/paint_content.h"

#include <algorithm>
#include <string>

#include "kit/blur.h"
#include "kit/paint_look.h"
#include "kit/scaled_image.h"
#include "kit/text_measure.h"

namespace sproutle::kit {

namespace {

// Behind a text selected whole: the usual highlight of selected text.
constexpr Color kSelection{0.27, 0.52, 1.0, 0.45};
constexpr double kSelectionMargin = 2;

bool selected(const Box& box, const LiveState* live) {
  // No selection is an empty string as well, so without the id check every box lacking an id would
  // count as selected.
  return live && !box.id.empty() && live->selectedText == box.id;
}

void paintText(host::Canvas& canvas, const Box& box, const Text& text, Rect content, bool isSelected) {
  const host::TextLayout* layout = shownLayout(box);
  if (!layout) return;
  const host::TextSize size = layout->size();
  double x = content.x;
  // Wrapped text takes the whole content width and starts at its left edge; only unwrapped text is
  // shifted here.
  if (!box.wrappedText) {
    // Negative when the text is wider than its box: a centred text of 100 in 80 starts 10 px to
    // the left and sticks out equally on both sides.
    const double spare = content.w - size.width;
    if (text.style.align == host::TextAlign::Center) x += spare / 2;
    else if (text.style.align == host::TextAlign::Right) x += spare;
  }
  const double y = content.y + (content.h - size.height) / 2;
  const double textWidth = box.wrappedText ? content.w : size.width;
  // Gradients and shadows are placed by the text's own area, not by the box.
  const Rect area{x, y, textWidth, size.height};

  if (isSelected) {
    const double m = kSelectionMargin;  // within the two pixels of ink kept around every box
    canvas.setFillStyle(host::Paint{kSelection});
    canvas.beginPath();
    canvas.roundRect(area.x - m, area.y - m, area.w + 2 * m, area.h + 2 * m, 3);
    canvas.fill();
    canvas.beginPath();
  }
  for (const Shadow& shadow : text.style.shadows) {
    if (shadow.blur <= 0) {
      layout->fill(canvas, x + shadow.dx, y + shadow.dy, host::Paint{shadow.color});
      continue;
    }
    const Rect cast{area.x + shadow.dx, area.y + shadow.dy, area.w, area.h};
    // The mask is drawn in opaque white, as the shadow's colour is passed separately.
    paintBlurred(canvas, cast, shadow.blur / 2, shadow.color, [&](host::Canvas& mask) {
      layout->fill(mask, cast.x, cast.y, host::Paint{Color{1, 1, 1, 1}});
    });
  }
  if (auto paint = paintOf(text.style.color, area)) layout->fill(canvas, x, y, *paint);
  if (text.style.underline) {
    // A sixteenth of the font size but at least one pixel: size 40 gives 2.5, size 12 gives 1.
    const double thickness = std::max(1.0, text.style.size / 16);
    canvas.setFillStyle(firstColorOf(text.style.color));
    canvas.fillRect(area.x, y + size.baseline + text.style.size * 0.08, size.width, thickness);
  }
}

void paintField(host::Canvas& canvas, const Box& box, const TextField& field, Rect content, const LiveState* live) {
  const FieldState* state = nullptr;
  if (live) {
    if (auto it = live->fields.find(box.id); it != live->fields.end()) state = &it->second;
  }
  // Once there is live state its text counts even when empty, so clearing a field does not bring
  // the initial text back.
  const std::string typed = state ? state->text : field.initial;
  const bool focused = state && state->focused;
  const bool placeholder = typed.empty();
  // Capitals are only shown; the stored text stays as typed.
  const std::string shown = placeholder ? field.placeholder : field.capitals ? capitalsOf(typed) : typed;

  host::TextLayout line(std::vector<host::TextRun>{{shown, false}}, hostTextStyle(field.style, -1));
  const host::TextSize size = line.size();
  const double caretWidth = 2;
  // A placeholder counts as no width, which puts the caret at the start.
  const double textWidth = placeholder ? 0 : size.width;
  // Moves a long text left so that the caret stays in view: with text 120 wide in a field of 100
  // the shift is 23, and the caret covers 98 to 100.
  const double shift = std::max(0.0, textWidth + caretWidth + 1 - content.w);
  const double y = content.y + (content.h - size.height) / 2;

  host::CanvasSaver saver(canvas);
  canvas.beginPath();
  canvas.rect(content.x, content.y - 2, content.w, content.h + 4);
  canvas.clip();
  canvas.beginPath();
  if (!shown.empty()) {
    const host::Paint paint = placeholder ? host::Paint{field.placeholderColor}
                                          : paintOf(field.style.color, content).value_or(host::Paint{Color{}});
    line.fill(canvas, content.x - shift, y, paint);
  }
  if (focused) {
    canvas.setFillStyle(field.caretColor);
    canvas.fillRect(content.x - shift + textWidth + 1, y, caretWidth, size.height);
  }
}

}  // namespace

void paintContent(host::Canvas& canvas, const Box& box, Rect content, const LiveState* live) {
  if (const Text* text = std::get_if<Text>(&box.content)) {
    paintText(canvas, box, *text, content, text->style.selectable && selected(box, live));
  } else if (const auto* img = std::get_if<ImageContent>(&box.content)) {
    // Centred at its own size; a larger image sticks out evenly on opposite sides.
    drawImageScaled(canvas, img->image, content.x + (content.w - img->width) / 2,
                    content.y + (content.h - img->height) / 2, img->width, img->height);
  } else if (const auto* art = std::get_if<Drawing>(&box.content)) {
    if (!art->draw) return;
    // Undoes the translation and whatever state the drawing callback changes.
    host::CanvasSaver saver(canvas);
    canvas.translate(content.x, content.y);
    canvas.beginPath();
    art->draw(canvas, content.w, content.h);
    canvas.beginPath();
  } else if (const auto* field = std::get_if<TextField>(&box.content)) {
    paintField(canvas, box, *field, content, live);
  }
}

}  // namespace sproutle::kit

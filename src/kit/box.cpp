/*
 * Builds boxes for the tree: containers take their children by move, and leaves get one kind of
 * content each, to be styled further through the chained setters.
 */
#include "kit/box.h"

#include "kit/text_measure.h"

namespace sproutle::kit {

// Capitals are applied after joining, so the conversion sees the whole text at once.
std::string Text::displayed() const {
  std::string joined;
  for (const TextSpan& span : spans) joined += span.text;
  return style.capitals ? capitalsOf(joined) : joined;
}

Box row(std::vector<Box> children) { return Box().row().with(std::move(children)); }

Box column(std::vector<Box> children) { return Box().column().with(std::move(children)); }

Box spacer() { return Box().grow(1); }

// Plain text becomes a single span that is not bold, the same content type richText fills.
Box text(std::string plain, TextStyle style) {
  Box box;
  box.content = Text{{TextSpan{std::move(plain), false}}, std::move(style)};
  return box;
}

Box richText(std::vector<TextSpan> spans, TextStyle style) {
  Box box;
  box.content = Text{std::move(spans), std::move(style)};
  return box;
}

Box image(host::Image picture, double width, double height) {
  Box box;
  box.content = ImageContent{std::move(picture), width, height};
  return box;
}

Box drawing(double width, double height, std::function<void(host::Canvas&, double, double)> draw) {
  Box box;
  box.content = Drawing{width, height, std::move(draw)};
  return box;
}

// The id is required because typed text must be found again by it.
Box textField(std::string id, TextField field) {
  Box box;
  box.id = std::move(id);
  box.content = std::move(field);
  return box;
}

}  // namespace sproutle::kit

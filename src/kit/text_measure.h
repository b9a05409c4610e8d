#pragma once
// Pango layouts for the text of a box, kept on the box between layout and paint.
#include <string>

#include "host/text.h"
#include "kit/box.h"

namespace sproutle::kit {

// The host style for `style`, wrapping at `wrapWidth` (< 0: no wrapping).
host::TextStyle hostTextStyle(const TextStyle& style, double wrapWidth);

// The text laid out unwrapped.
const host::TextLayout& naturalLayout(Box& box, const Text& text);
// The text as shown in an inner width: unwrapped when it fits or must not wrap, else wrapped.
const host::TextLayout& layoutForWidth(Box& box, const Text& text, double innerWidth);
// The one the box was last laid out with (the unwrapped one when none was).
const host::TextLayout* shownLayout(const Box& box);

// Upper-cases UTF-8 text.
std::string capitalsOf(const std::string& text);
// How many code points `text` holds.
std::size_t codePoints(const std::string& text);
// `text` without its last code point.
std::string withoutLastCodePoint(const std::string& text);

}  // namespace sproutle::kit

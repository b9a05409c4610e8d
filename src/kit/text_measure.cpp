#include "kit/text_measure.h"

#include <glib.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sproutle::kit {

namespace {

std::vector<host::TextRun> runsOf(const Text& text) {
  std::vector<host::TextRun> runs;
  runs.reserve(text.spans.size());
  for (const TextSpan& span : text.spans) {
    runs.push_back({text.style.capitals ? capitalsOf(span.text) : span.text, span.bold, span.color});
  }
  return runs;
}

// Everything that shapes a layout, as one string.
std::string layoutKey(const std::vector<host::TextRun>& runs, const host::TextStyle& style) {
  std::string key;
  for (const host::TextRun& run : runs) {
    key += run.bold ? '\x02' : '\x01';
    if (run.color) {
      key += '\x03';
      for (double v : {run.color->r, run.color->g, run.color->b, run.color->a}) {
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
      }
    }
    key += std::to_string(run.text.size());
    key += ':';
    key += run.text;
  }
  key += '\0';
  for (double v : {style.size, style.letterSpacing, style.lineHeight, style.maxWidth}) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  key += std::to_string(style.weight) + "|" + std::to_string(static_cast<int>(style.align)) + "|" + style.family;
  return key;
}

// Trees are rebuilt whole from state, with mostly the same texts each time: a text laid out once
// is shared by every box that shows it in the same style and width (layouts are only read).
constexpr std::size_t kKeptLayouts = 2048;

std::shared_ptr<host::TextLayout> makeLayout(const Text& text, double wrapWidth) {
  thread_local std::unordered_map<std::string, std::shared_ptr<host::TextLayout>> kept;
  std::vector<host::TextRun> runs = runsOf(text);
  const host::TextStyle style = hostTextStyle(text.style, wrapWidth);
  std::string key = layoutKey(runs, style);
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  if (kept.size() >= kKeptLayouts) kept.clear();
  auto layout = std::make_shared<host::TextLayout>(runs, style);
  kept.emplace(std::move(key), layout);
  return layout;
}

}  // namespace

host::TextStyle hostTextStyle(const TextStyle& style, double wrapWidth) {
  host::TextStyle host;
  host.size = style.size;
  host.weight = style.weight;
  host.letterSpacing = style.letterSpacing * style.size;
  host.lineHeight = style.lineHeight > 0 ? style.lineHeight * style.size : 0;
  host.maxWidth = wrapWidth;
  host.align = style.align;
  host.family = style.family;
  return host;
}

const host::TextLayout& naturalLayout(Box& box, const Text& text) {
  if (!box.naturalText) box.naturalText = makeLayout(text, -1);
  return *box.naturalText;
}

const host::TextLayout& layoutForWidth(Box& box, const Text& text, double innerWidth) {
  const host::TextLayout& natural = naturalLayout(box, text);
  // A hair of slack: a text measured at its own width must not wrap from rounding.
  if (!text.style.wrap || natural.size().width <= innerWidth + 0.01) {
    box.wrappedText.reset();
    box.wrappedWidth = -1;
    return natural;
  }
  if (!box.wrappedText || box.wrappedWidth != innerWidth) {
    box.wrappedText = makeLayout(text, std::max(0.0, innerWidth));
    box.wrappedWidth = innerWidth;
  }
  return *box.wrappedText;
}

const host::TextLayout* shownLayout(const Box& box) {
  if (box.wrappedText) return box.wrappedText.get();
  return box.naturalText.get();
}

std::string capitalsOf(const std::string& text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* upper = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string result(upper);
  g_free(upper);
  return result;
}

std::size_t codePoints(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string withoutLastCodePoint(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0) {
    --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
  }
  return text.substr(0, end);
}

}  // namespace sproutle::kit

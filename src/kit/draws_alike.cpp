#include "kit/draws_alike.h"

namespace sproutle::kit {

namespace {

bool same(const Content& a, const Content& b) {
  if (a.index() != b.index()) return false;
  if (const auto* text = std::get_if<Text>(&a)) return *text == std::get<Text>(b);
  if (const auto* image = std::get_if<ImageContent>(&a)) {
    const auto& other = std::get<ImageContent>(b);
    return image->image.surface() == other.image.surface() && image->width == other.width &&
           image->height == other.height;
  }
  return std::holds_alternative<std::monostate>(a);  // drawings and fields are taken as changed
}

bool same(const std::optional<Button>& a, const std::optional<Button>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->enabled == b->enabled && a->hover == b->hover && a->pressMs == b->pressMs &&
         a->pressOffset == b->pressOffset && a->disabledOpacity == b->disabledOpacity &&
         a->pressedShadows == b->pressedShadows;
}

}  // namespace

// The look compares as a whole; of the placement only the padding, which places the content, is not
// already in the frame.
bool drawsAlike(const Box& a, const Box& b) {
  if (a.animation || b.animation) return false;
  return a.frame == b.frame && a.contentHeight == b.contentHeight && a.id == b.id && a.scrolls == b.scrolls &&
         a.children.size() == b.children.size() && a.widthTransition.has_value() == b.widthTransition.has_value() &&
         a.style.look() == b.style.look() && a.style.padding == b.style.padding && same(a.content, b.content) &&
         same(a.button, b.button);
}

}  // namespace sproutle::kit

/*
 * Decides whether two laid-out boxes would be drawn the same, from their frames, styles, content
 * and button looks. Where it cannot tell, it answers no. Children are compared by number only, so
 * a yes says nothing about how they look themselves.
 */
#include "kit/look_compare.h"

namespace sproutle::kit {

namespace {

// What of a style shows on screen (placement is compared through the laid-out frames).
bool sameLook(const Style& a, const Style& b) {
  return a.fill == b.fill && a.border == b.border && a.radii == b.radii && a.capsule == b.capsule &&
         a.shadows == b.shadows && a.highlight == b.highlight && a.opacity == b.opacity &&
         a.translateX == b.translateX && a.translateY == b.translateY && a.scale == b.scale &&
         a.backdropBlur == b.backdropBlur && a.clip == b.clip && a.padding == b.padding;
}

bool same(const Content& a, const Content& b) {
  // With equal indexes the std::get calls below cannot throw.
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
  // The action and its argument are not compared: they don't affect the drawing.
  return a->enabled == b->enabled && a->hover == b->hover && a->pressMs == b->pressMs &&
         a->pressOffset == b->pressOffset && a->disabledOpacity == b->disabledOpacity &&
         a->pressedShadows == b->pressedShadows;
}

}  // namespace

bool drawsAlike(const Box& a, const Box& b) {
  // An animated box also changes with time, so it is not even like itself.
  if (a.animation || b.animation) return false;
  // The id counts because hover, scroll and typed text are looked up by it.
  return a.frame == b.frame && a.contentHeight == b.contentHeight && a.id == b.id && a.scrolls == b.scrolls &&
         a.children.size() == b.children.size() && a.widthTransition.has_value() == b.widthTransition.has_value() &&
         sameLook(a.style, b.style) && same(a.content, b.content) && same(a.button, b.button);
}

}  // namespace sproutle::kit

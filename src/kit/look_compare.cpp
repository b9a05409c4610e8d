#include "kit/look_compare.h"

namespace sproutle::kit {

namespace {

bool same(const ColorStop& a, const ColorStop& b) { return a.offset == b.offset && a.color == b.color; }

bool same(const std::vector<ColorStop>& a, const std::vector<ColorStop>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}

bool same(const Fill& a, const Fill& b) {
  if (a.index() != b.index()) return false;
  if (const auto* color = std::get_if<Color>(&a)) return *color == std::get<Color>(b);
  if (const auto* linear = std::get_if<LinearGradient>(&a)) {
    const auto& other = std::get<LinearGradient>(b);
    return linear->horizontal == other.horizontal && same(linear->stops, other.stops);
  }
  if (const auto* radial = std::get_if<RadialGradient>(&a)) {
    const auto& other = std::get<RadialGradient>(b);
    return radial->centerX == other.centerX && radial->centerY == other.centerY && radial->radius == other.radius &&
           same(radial->stops, other.stops);
  }
  return true;  // both empty
}

bool same(const Shadow& a, const Shadow& b) {
  return a.dx == b.dx && a.dy == b.dy && a.blur == b.blur && a.spread == b.spread && a.color == b.color;
}

bool same(const std::vector<Shadow>& a, const std::vector<Shadow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}

bool same(const Border& a, const Border& b) {
  return a.width == b.width && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.left == b.left &&
         a.dash == b.dash;
}

// What of a style shows on screen (placement is compared through the laid-out frames).
bool sameLook(const Style& a, const Style& b) {
  return same(a.fill, b.fill) && same(a.border, b.border) && a.radii == b.radii && a.capsule == b.capsule &&
         same(a.shadows, b.shadows) && a.highlight.width == b.highlight.width &&
         a.highlight.color == b.highlight.color && a.opacity == b.opacity && a.translateX == b.translateX &&
         a.translateY == b.translateY && a.scale == b.scale && a.backdropBlur == b.backdropBlur &&
         a.clip == b.clip && a.padding == b.padding;
}

bool same(const TextStyle& a, const TextStyle& b) {
  return a.size == b.size && a.weight == b.weight && same(a.color, b.color) && a.letterSpacing == b.letterSpacing &&
         a.lineHeight == b.lineHeight && a.capitals == b.capitals && a.wrap == b.wrap && a.align == b.align &&
         a.underline == b.underline && a.family == b.family && same(a.shadows, b.shadows);
}

bool same(const Text& a, const Text& b) {
  if (a.spans.size() != b.spans.size() || !same(a.style, b.style)) return false;
  for (std::size_t i = 0; i < a.spans.size(); ++i) {
    if (a.spans[i].text != b.spans[i].text || a.spans[i].bold != b.spans[i].bold) return false;
  }
  return true;
}

bool same(const Content& a, const Content& b) {
  if (a.index() != b.index()) return false;
  if (const auto* text = std::get_if<Text>(&a)) return same(*text, std::get<Text>(b));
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
  const bool sameShadows = a->pressedShadows.has_value() == b->pressedShadows.has_value() &&
                           (!a->pressedShadows || same(*a->pressedShadows, *b->pressedShadows));
  return a->enabled == b->enabled && a->hover == b->hover && a->pressMs == b->pressMs &&
         a->pressOffset == b->pressOffset && a->disabledOpacity == b->disabledOpacity && sameShadows;
}

}  // namespace

bool drawsAlike(const Box& a, const Box& b) {
  if (a.animation || b.animation) return false;
  return a.frame == b.frame && a.contentHeight == b.contentHeight && a.id == b.id && a.scrolls == b.scrolls &&
         a.children.size() == b.children.size() && a.widthTransition.has_value() == b.widthTransition.has_value() &&
         sameLook(a.style, b.style) && same(a.content, b.content) && same(a.button, b.button);
}

}  // namespace sproutle::kit

/*
 * Ages, moves and draws the sparks and the rising texts. Stepping is apart from drawing: stepPops
 * turns the living pops into places that point at prepared pictures, and drawPops only lays those
 * down, so a step must come first and the places are good only while the pictures last. Given an
 * area, the drawings skip whatever the pixel helpers put outside it. Both leave the canvas at full
 * opacity instead of restoring what it had.
 */
#include "scene/feedback.h"

#include <algorithm>
#include <cmath>

#include "host/text.h"
#include "scene/colors.h"
#include "scene/primitives.h"
#include "scene/sprite_blit.h"

namespace sproutle::scene {

void stepSparks(std::vector<Spark>& sparks, double dt) {
  for (Spark& spark : sparks) {
    spark.t += dt;
    spark.x += spark.vx * dt;
    spark.y += spark.vy * dt;
    // With vy = -60 and dt = 0.1 the spark first rises 6 px, and only then does vy become -44.
    spark.vy += kSparkGravity * dt;  // gravity acts after the move
  }
  // A spark that has lived out would show at no opacity.
  std::erase_if(sparks, [](const Spark& spark) { return spark.t >= kSparkLife; });
}

void drawSparks(host::Canvas& canvas, const std::vector<Spark>& sparks, const Veil& veil, const host::PixelRect* area,
                double scale) {
  for (const Spark& spark : sparks) {
    if (area && !area->overlaps(sparkPixels(spark, scale))) continue;
    canvas.setFillStyle(veil.over(spark.color));
    // Fades evenly, to 0.5 at 0.35 s. The floor keeps the opacity from going negative for a spark
    // past its life.
    canvas.setGlobalAlpha(std::max(0.0, 1 - spark.t / kSparkLife));
    canvas.fillRect(spark.x - 2, spark.y - 2, 4, 4);
  }
  canvas.setGlobalAlpha(1);
}

// Must describe the same square that drawSparks fills, or a spark at the edge of an area would be
// skipped wrongly.
host::PixelRect sparkPixels(const Spark& spark, double scale) {
  return host::pixelsCovering(spark.x - 2, spark.y - 2, 4, 4, scale, 1);
}

namespace {

constexpr std::string_view kPopFamilies = "Fredoka, system-ui, sans-serif";

}  // namespace

const PopTextCache::Pictures& PopTextCache::get(const std::string& text, const std::string& color, double fontSize,
                                                double scale) {
  // The line breaks keep the numbers apart: size 1 at scale 12 and size 11 at scale 2 would
  // otherwise share a key.
  const std::string key = text + '\n' + color + '\n' + numberText(fontSize) + '\n' + numberText(scale);
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    found->second.used = true;
    // Map entries do not move when others are added, so the reference holds until forgetUnused
    // drops this one.
    return found->second.pictures;
  }
  host::TextStyle style;
  style.size = fontSize;
  style.weight = 700;
  style.family = std::string(kPopFamilies);
  const host::TextLayout layout(text, style);
  Pictures pictures;
  pictures.width = layout.size().width;
  pictures.height = layout.size().height;
  // Rounded up so that a last partial pixel still fits: a text 50.3 wide at scale 1.5 needs 87.45
  // pixels and gets 88.
  const int w = static_cast<int>(std::ceil((pictures.width + 2 * kMargin) * scale));
  const int h = static_cast<int>(std::ceil((pictures.height + 2 * kMargin) * scale));
  pictures.outline = host::Image(w, h);
  pictures.fill = host::Image(w, h);
  {
    host::Canvas canvas(pictures.outline);
    canvas.scale(scale, scale);
    layout.stroke(canvas, kMargin, kMargin, host::Paint{host::colorOr(kInk)}, 4);
  }
  {
    host::Canvas canvas(pictures.fill);
    canvas.scale(scale, scale);
    layout.fill(canvas, kMargin, kMargin, host::Paint{host::colorOr(color)});
  }
  return entries_.insert_or_assign(key, Entry{std::move(pictures), true}).first->second.pictures;
}

void PopTextCache::forgetUnused() {
  // Dropping comes before the marks are cleared; the other order would empty the cache at every
  // call.
  std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, entry] : entries_) entry.used = false;
}

void stepPops(std::vector<Pop>& pops, double dt, double cell, double scale, PopTextCache& texts, const Veil& veil,
              VeiledImages& veiled, std::vector<PopPlace>& places) {
  // The old places go first, as their pictures may be dropped further down.
  places.clear();
  for (Pop& pop : pops) pop.t += dt;
  std::erase_if(pops, [](const Pop& pop) { return pop.t >= kPopLife; });
  const double fontSize = roundHalfUp(0.3 * cell);
  for (const Pop& pop : pops) {
    if (pop.text.empty()) continue;
    // By the end of its 1.1 s a pop has risen 0.77 cells.
    const double y = pop.y - pop.t * 0.7 * cell;  // rises 0.7 cells a second
    // Centred on (x, y): the outline first, then the fill, each at the pop's opacity.
    const auto& pictures = texts.get(pop.text, pop.color, fontSize, scale);
    PopPlace place;
    place.outline = &veiled.get(pictures.outline, veil);
    place.fill = &veiled.get(pictures.fill, veil);
    place.left = pop.x - pictures.width / 2 - PopTextCache::kMargin;
    place.top = y - pictures.height / 2 - PopTextCache::kMargin;
    place.alpha = std::max(0.0, 1 - pop.t / kPopLife);
    places.push_back(place);
  }
  // Must follow the loop, which marks each text still showing.
  texts.forgetUnused();
}

void drawPops(host::Canvas& canvas, const std::vector<PopPlace>& places, const host::PixelRect* area, double scale) {
  for (const PopPlace& place : places) {
    if (area && !area->overlaps(popPixels(place, scale))) continue;
    canvas.setGlobalAlpha(place.alpha);
    blitAtDevicePixel(canvas, *place.outline, place.left, place.top);
    blitAtDevicePixel(canvas, *place.fill, place.left, place.top);
  }
  canvas.setGlobalAlpha(1);
}

host::PixelRect popPixels(const PopPlace& place, double scale) {
  // Placed on the nearest device pixel, as blitAtDevicePixel does.
  const int left = static_cast<int>(std::floor(place.left * scale + 0.5));
  const int top = static_cast<int>(std::floor(place.top * scale + 0.5));
  // The outline's size serves for both pictures, since the cache makes them equally large.
  return {left, top, place.outline->width(), place.outline->height()};
}

}  // namespace sproutle::scene

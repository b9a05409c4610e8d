/*
 * Advances and paints the garden picture in two steps: advance moves the time on, works out the
 * picture, place and device pixels of each moving part and gathers the damage, and draw paints
 * what advance recorded. Background, decorations and plot grounds are baked into one still picture
 * that forms the bottom of the frame. Pictures that cost something to make are cached behind keys
 * or look values, and the night veil is blended into the parts instead of being laid over the
 * frame. Cell size and origin come from layout, which has to run before the first advance.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cairo.h>

#include "scene/colors.h"
#include "scene/fairy.h"
#include "scene/motifs.h"
#include "scene/primitives.h"
#include "scene/sky.h"
#include "scene/sprite_blit.h"

namespace sproutle::scene {

using host::Canvas;

namespace {

constexpr double kLargestCell = 112;
constexpr std::string_view kFontFamilies = "Fredoka, system-ui, sans-serif";

// The index in the table, not the order of purchase, decides where a decoration stands; -1 means
// the id is not in the table.
int decorationPosition(std::string_view id) {
  for (std::size_t n = 0; n < garden::decorations.size(); ++n) {
    if (garden::decorations[n].id == id) return static_cast<int>(n);
  }
  return -1;
}

}  // namespace

Scene::Scene(RandomSource random, LocalClock clock)
    : random_(std::move(random)), clock_(std::move(clock)), motifPainter_(drawMotif) {}

// The cell is the smallest of the width limit, the height limit and the cap, rounded down. For 400
// by 700 with top 60 and bottom 40 the band is 600, so the limits are 85.45, 92.3 and 112 and the
// cell is 85; ox becomes 30 and oy 194. The literal 4 has to agree with garden::plotColumns, or
// the bed is no longer centred.
void Scene::layout(double width, double height, double top, double bottom, double scale) {
  const double band = height - top - bottom;
  cell = static_cast<int>(std::floor(std::min({(width - 24) / 4.4, band / 6.5, kLargestCell})));
  ox = static_cast<int>(roundHalfUp((width - 4 * cell) / 2));
  oy = static_cast<int>(roundHalfUp(top + 1.1 * cell + (band - 6.5 * cell) / 2 + 0.2 * cell));
  W = width;

  // A one-pixel change keeps the old art, drawn slightly scaled.
  const int art = static_cast<int>(roundHalfUp(cell * scale));
  if (!art_ || std::abs(art - artSize) > 1) {
    art_ = buildArt(art);
    // This is the size the art was built at, not the last one asked for, so small changes add up:
    // built at 85, a request for 86 keeps it and one for 87 rebuilds it.
    artSize = art;
  }
}

int Scene::plotAt(double x, double y) const {
  // A window too small for the bed gives a cell of zero or less, which must not reach the
  // division.
  if (cell <= 0) return -1;
  const double column = std::floor((x - ox) / cell), row = std::floor((y - oy) / cell);
  // Written as a negated test so that a NaN coordinate also ends here instead of being cast to
  // int.
  if (!(column >= 0 && row >= 0 && column < garden::plotColumns && row < garden::plotRows)) return -1;
  return static_cast<int>(row) * garden::plotColumns + static_cast<int>(column);
}

Point Scene::plotCenter(int i) const {
  return {ox + (i % garden::plotColumns + 0.5) * cell, oy + (i / garden::plotColumns + 0.5) * cell};
}

// Queues a text and ten sparks of one colour around the plot's centre; the next advance moves and
// places them. Sparks leave in random directions, and the extra -60 pushes them upwards because y
// grows downwards.
void Scene::pop(int plot, const std::string& text, const std::string& color) {
  const Point c = plotCenter(plot);
  pops.push_back({c.x, c.y - 0.3 * cell, text, 0, color});
  for (int k = 0; k < 10; ++k) {
    const double angle = random_() * 2 * std::numbers::pi;
    const double speed = 40 + random_() * 90;
    sparks.push_back({c.x, c.y - 0.2 * cell, std::cos(angle) * speed, std::sin(angle) * speed - 60, 0, color});
  }
}

// The key is refilled on every call and the picture repainted only when it differs. The surface is
// replaced only when its pixel size changes. This picture carries no veil, and stillPicture relies
// on bgKey_ being up to date once this returns.
const host::Image& Scene::background(double width, double height, double scale, double u) {
  BackgroundInputs inputs{width, height, scale, u, double(cell), double(ox), double(oy), look ? &*look : nullptr};
  fillBackgroundKey(inputs, bgKeyNow_);
  if (bgKeyNow_ != bgKey_ || !bg_.valid()) {
    const int w = static_cast<int>(roundHalfUp(width * scale)), h = static_cast<int>(roundHalfUp(height * scale));
    if (!bg_.valid() || bg_.width() != w || bg_.height() != h) bg_ = host::Image(w, h);
    drawBackground(bg_, inputs);
    bgKey_ = bgKeyNow_;
  }
  return bg_;
}

// One set is kept, and a change of cell, scale or decoration size replaces all of it, so
// references into the old set must not be held. advancePlant and advanceFairies read sprites_
// directly and depend on stillPicture having come through here earlier in the same advance.
const SceneSprites& Scene::getSprites(double scale, double decorSize) {
  const SpritesKey key{double(cell), scale, decorSize};
  if (!sprites_ || sprites_->key != key) sprites_ = buildSceneSprites(cell, scale, decorSize);
  return *sprites_;
}

// Eight decorations share the width: with W 400 and a cell of 85 the limits are 47.5 and 72.25,
// giving 48.
double Scene::decorSize() const { return roundHalfUp(std::min(0.95 * W / 8, 0.85 * cell)); }

namespace {

// What each plot shows of its ground: locked (faint), for sale, dry soil or wet soil.
char groundOf(const garden::Garden& garden, int i, int nextPlot) {
  // The letter goes into the still picture's key in place of the amount of water, so drying soil
  // costs a redraw only when it reaches zero. A negative nextPlot matches no slot.
  const auto& plot = garden.s.plots[i];
  if (!plot) return i == nextPlot ? '+' : 'l';
  return plot->water > 0 ? 'w' : 's';
}

}  // namespace

// Whatever is drawn into this picture has to be represented in the key, or a change to it would
// not show until something else forced a redraw. The key is a member filled in place, which lets
// its strings reuse their storage from frame to frame.
const host::Image& Scene::stillPicture(const garden::Garden& garden, double width, double height, double scale,
                                       double u, int nextPlot, const std::string& priceText) {
  const host::Image& bg = background(width, height, scale, u);
  const SceneSprites& sprites = getSprites(scale, decorSize());
  StillKey& key = stillKeyNow_;
  key.background = bgKey_;
  key.sprites = sprites.key;
  key.artSize = artSize;
  key.veil = veil_;
  for (int i = 0; i < garden::plotSlots; ++i) key.grounds[i] = groundOf(garden, i, nextPlot);
  if (nextPlot >= 0) {
    key.priceText.assign(priceText);
  } else {
    // With nothing for sale no price is drawn, so a changed price text must not cause a redraw.
    key.priceText.clear();
  }
  key.decor = garden.s.decor;
  const bool resized = !still_.valid() || still_.width() != bg.width() || still_.height() != bg.height();
  if (resized) still_ = host::Image(bg.width(), bg.height());
  if (resized || key != stillKey_) {
    Canvas canvas(still_);
    // The background is already in device pixels and is copied before the scale is set; the
    // drawing after it uses logical units.
    copyOpaqueFrame(canvas, bg);
    canvas.scale(scale, scale);
    drawDecorations(canvas, garden, sprites);
    // The ornament comes between the decorations and the plots, but it floats above the bed, clear
    // of every tile, so drawing it over this picture shows the same.
    drawPlotGrounds(canvas, garden, nextPlot, priceText);
    // The veil goes on the finished copy, so bg_ stays unveiled and can serve again when only the
    // dimming changes.
    veilImage(still_, veil_);
    stillKey_ = key;
    // advance compares this count with the one it last showed to decide whether the whole frame is
    // damaged.
    ++stillTurn_;
  }
  return still_;
}

namespace {

// The device pixels a picture covers when placed on the nearest device pixel to (x, y) logical.
host::PixelRect placedPixels(const host::Image& picture, double x, double y, double scale) {
  // Adding a half and flooring rounds to the nearest pixel, also for negative places: x 10.3 at
  // scale 2 is 20.6 and lands on 21.
  return {static_cast<int>(std::floor(x * scale + 0.5)), static_cast<int>(std::floor(y * scale + 0.5)),
          picture.width(), picture.height()};
}

// A rectangle with round corners, the radius shrunk to fit as the canvas does.
void traceRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  if (!(w > 0) || !(h > 0)) return;
  // A bar at its smallest shows why this is needed: with a width of 3.264 and a radius of 3.4 the
  // factor is 0.48, so the radius becomes 1.632, exactly half the width.
  r *= std::min({1.0, w / (2 * r), h / (2 * r)});
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a new sub-path cairo would join the first arc to any current point with a line. The
  // arcs then run clockwise on screen, and cairo adds the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
  cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

// No area means the whole frame, so everything touches it. The comparisons are strict: rectangles
// that merely share an edge do not touch.
bool touches(const host::PixelRect* area, const host::PixelRect& where) {
  if (!area) return true;
  return where.x < area->x + area->w && area->x < where.x + where.w && where.y < area->y + area->h &&
         area->y < where.y + where.h;
}

}  // namespace

void Scene::render(Canvas& canvas, const garden::Garden& garden, double width, double height, double scale,
                   double dt, int nextPlot, const std::string& priceText) {
  // Collected but not used, since drawing without an area repaints the whole frame.
  host::PixelRegion damage;
  advance(garden, width, height, scale, dt, nextPlot, priceText, damage);
  draw(canvas, nullptr);
}

// The order matters. The veil comes first because the cached pictures depend on it, then the still
// picture because it also prepares the sprites that plots and fairies read. Plots come before the
// sparks are stepped, so a spark added by a ready plant moves and is marked in the same frame.
void Scene::advance(const garden::Garden& garden, double width, double height, double scale, double dt,
                    int nextPlot, const std::string& priceText, host::PixelRegion& damage) {
  time += dt;
  scale_ = scale;
  const double u = daylight(clock_());
  // The night tint is the last thing over the frame; veiling each part as it is drawn gives the
  // same pixels, and the parts are cached.
  veil_ = nightTint(u).then(dimming);

  stillShown_ = &stillPicture(garden, width, height, scale, u, nextPlot, priceText);
  advanceOrnament(scale);
  advancePlots(garden, scale, dt);
  advanceFairies(garden, scale);
  // By day the old places stay in fireflyPlaces_, so draw has to go by this flag and not by the
  // list.
  firefliesShown_ = u < 0.6;
  if (firefliesShown_) {
    fireflyPlaces_ = fireflyPlaces(width, height, u, time);
    for (const FireflyPlace& place : fireflyPlaces_) marks_.pass(fireflyPixels(place, scale));
  }
  stepSparks(sparks, dt);
  for (const Spark& spark : sparks) marks_.pass(sparkPixels(spark, scale));
  stepPops(pops, dt, cell, scale, popTexts_, veil_, veiled_, popPlaces_);
  for (const PopPlace& place : popPlaces_) marks_.pass(popPixels(place, scale));
  // Has to follow the last use of veiled() in the frame, because the shows keep pointers to those
  // pictures until draw.
  veiled_.forgetUnused();

  marks_.settle(damage);
  // A new still picture (a new size, daylight, veil, ground or decoration) changes everything.
  if (stillTurn_ != stillTurnShown_) {
    stillTurnShown_ = stillTurn_;
    damage.add({0, 0, stillShown_->width(), stillShown_->height()});
  }
}

// Paints from back to front using only what the last advance left, so it can run for several areas
// without moving time on. The area serves to skip parts that do not touch it; nothing here clips
// to it. Before the first advance nothing is painted.
void Scene::draw(Canvas& canvas, const host::PixelRect* area) {
  if (!stillShown_) return;
  copyOpaqueFrame(canvas, *stillShown_);
  if (ornamentShow_.shown && touches(area, ornamentShow_.pixels)) drawOrnament(canvas);
  drawPlots(canvas, area);
  for (const FairyShow& fairy : fairyShows_) {
    if (touches(area, fairy.pixels)) blitAtDevicePixel(canvas, *fairy.picture, fairy.x, fairy.y);
  }
  if (firefliesShown_) fireflies_.draw(canvas, fireflyPlaces_, veil_, area, scale_);
  drawSparks(canvas, sparks, veil_, area, scale_);
  drawPops(canvas, popPlaces_, area, scale_);
}

void Scene::drawDecorations(Canvas& canvas, const garden::Garden& garden, const SceneSprites& sprites) {
  const double c = cell;
  const double p = decorSize();
  for (const std::string& id : garden.s.decor) {
    // Each table entry owns an eighth of the width, so entry 2 with W 400 is centred on 125
    // whatever else the garden holds. Ids without an entry or a sprite are skipped.
    const int n = decorationPosition(id);
    auto sprite = sprites.decor.find(id);
    if (n < 0 || sprite == sprites.decor.end()) continue;
    blitAtDevicePixel(canvas, sprite->second, W * (n + 0.5) / 8 - 0.65 * p, oy - 0.3 * c - 1.2 * p);
  }
}

void Scene::advanceOrnament(double scale) {
  ornamentShow_.shown = ornament.has_value();
  if (!ornament) return;
  const double s = std::min(0.42 * cell, 0.07 * W);
  const double x = ox - 0.05 * cell + 0.2 * s;
  const double y = oy - 0.75 * cell;
  const double bob = 3 * std::sin(1.6 * time);
  // The glow and the motif only move up and down: they are drawn once, veiled, and placed.
  const double reach = 1.3 * s + 2;
  // The corner leaves out the bob, so the picture and its key stay the same while the ornament
  // moves. With s 28 the reach is 38.4, and at scale 2 the picture is 156 pixels square, the last
  // two making room for the rounding down here.
  const int left = static_cast<int>(std::floor((x - reach) * scale));
  const int top = static_cast<int>(std::floor((y - reach) * scale));
  OrnamentKey& key = ornamentKeyNow_;
  key.id.assign(ornament->id);
  key.motif.assign(ornament->motif);
  key.c1.assign(ornament->c1);
  key.c2.assign(ornament->c2);
  key.glow.assign(ornament->glow);
  key.x = x, key.y = y, key.size = s, key.scale = scale;
  key.veil = veil_;
  key.motifs = static_cast<bool>(motifPainter_);
  if (key != ornamentKey_) {
    const int size = static_cast<int>(std::ceil(2 * reach * scale)) + 2;
    ornamentPicture_ = host::Image(size, size);
    Canvas picture(ornamentPicture_);
    // Moving by whole device pixels before scaling keeps the motif on the pixel grid it would have
    // on the frame.
    picture.translate(-left, -top);
    picture.scale(scale, scale);
    picture.beginPath();
    picture.arc(x, y, 1.3 * s, 0, 2 * std::numbers::pi);
    picture.setFillStyle(ornament->glow);
    picture.setGlobalAlpha(0.35);
    picture.fill();
    picture.setGlobalAlpha(1);
    if (motifPainter_) motifPainter_(picture, ornament->motif, x, y, s, ornament->c1, ornament->c2);
    veilImage(ornamentPicture_, veil_);
    ornamentKey_ = key;
    ++ornamentTurn_;
  }
  ornamentShow_.left = left;
  ornamentShow_.top = top;
  ornamentShow_.bob = bob * scale;
  // Corner and bob are already in device pixels, hence the scale of 1.
  ornamentShow_.pixels = placedPixels(ornamentPicture_, left, top + bob * scale, 1);
  marks_.keep(kOrnamentSlot, ornamentShow_.pixels, static_cast<std::uint64_t>(ornamentTurn_));
}

void Scene::drawOrnament(Canvas& canvas) {
  host::CanvasSaver saved(canvas);
  // The recorded place is in device pixels, so the frame's logical scale must not apply to it; the
  // saver brings that scale back for the plots.
  canvas.resetTransform();
  blitAtDevicePixel(canvas, ornamentPicture_, ornamentShow_.left, ornamentShow_.top + ornamentShow_.bob);
}

void Scene::drawPlotGrounds(Canvas& canvas, const garden::Garden& garden, int nextPlot, const std::string& priceText) {
  const double c = cell;
  for (int i = 0; i < garden::plotSlots; ++i) {
    const double x = ox + (i % garden::plotColumns) * c, y = oy + (i / garden::plotColumns) * c;
    const auto& plot = garden.s.plots[i];
    if (!plot) {
      drawLockedPlot(canvas, x, y, i == nextPlot, priceText);
    } else if (art_) {
      // Stretching to the logical cell takes up the one-pixel difference that layout tolerates in
      // the art.
      blitSprite(canvas, plot->water > 0 ? art_->wet : art_->soil, x, y, c, c);
    }
  }
}

void Scene::advancePlots(const garden::Garden& garden, double scale, double dt) {
  const double c = cell;
  trackShown_ = nullptr;
  for (int i = 0; i < garden::plotSlots; ++i) {
    const double x = ox + (i % garden::plotColumns) * c, y = oy + (i / garden::plotColumns) * c;
    const auto& plot = garden.s.plots[i];
    PlotShow& show = plotShows_[i];
    // Starting from an empty show each time means that a plant, bar or selection that has gone is
    // not drawn from an earlier frame.
    show = PlotShow{};
    if (!plot) continue;
    if (i == selected) {
      show.selected = true;
      show.selectionAlpha = 0.6 + 0.3 * std::sin(8 * time);
      // A 3 px line around the rounded square inset by 2.
      show.selectionPixels = host::pixelsCovering(x + 0.5, y + 0.5, c - 1, c - 1, scale, 2);
      // The stroke's middle lies 2 inside the cell and half its width is 1.5, which is where the
      // inset of 0.5 comes from. The alpha swings between 0.3 and 0.9 and serves as the look, so
      // the pulse is noticed even though the rectangle stays put.
      marks_.keep(slotOf(i, Part::Selection), show.selectionPixels, LookSum().add(show.selectionAlpha).value());
    }
    if (plot->plant) advancePlant(garden, i, x, y, scale, dt, show);
  }
}

// Expects plot i to exist and hold a plant, which advancePlots has checked. A ready plant gets a
// glow, a bob and sparks and returns early; one still growing gets a progress bar instead. Adding
// i to the phases keeps neighbours from moving in step.
void Scene::advancePlant(const garden::Garden& garden, int i, double x, double y, double scale, double dt,
                         PlotShow& show) {
  const double c = cell;
  const auto& plot = *garden.s.plots[i];
  const bool ready = garden.ready(i);
  const double progress = garden.progress(i);
  const double bob = ready ? 0.03 * c * std::sin(4 * time + i) : 0;
  const double sway = 0.04 * std::sin(1.6 * time + 1.3 * i);

  if (ready) {
    show.glow = &veiled(sprites_->glow);
    show.glowX = x - 0.1 * c, show.glowY = y - 0.15 * c;
    show.glowPixels = placedPixels(*show.glow, show.glowX, show.glowY, scale);
    marks_.keep(slotOf(i, Part::Glow), show.glowPixels, LookSum().add(show.glow->surface()).value());
  }
  if (const TrimmedImage* sprite = art_ ? art_->trimmedPlant(plot.plant->id, stageIndex(progress, ready)) : nullptr) {
    // The plant sways about its foot.
    PlantPose pose;
    pose.sprite = sprite;
    pose.picture = &veiled(sprite->image);
    // The pose is in device pixels, unlike x, y and c, so each length is multiplied by the scale.
    pose.footX = scale * (x + c / 2);
    pose.footY = scale * (y + 0.8 * c + bob);
    pose.angle = sway;
    pose.width = c * scale, pose.height = 1.25 * c * scale, pose.footDepth = kFootDepth * c * scale;
    const SwayCache::Placed placed = swayCache_.place(i, pose);
    show.plant = true;
    show.plantPixels = placed.where;
    marks_.keep(slotOf(i, Part::Plant), placed.where, static_cast<std::uint64_t>(placed.turn));
  }

  if (ready) {
    // About two sparks a second from each ready plant.
    if (random_() < 2 * dt) {
      // Starts within the middle 0.4 of the cell's width. A call adds at most one, so frames
      // longer than half a second yield fewer than two a second.
      sparks.push_back({x + c * (0.3 + 0.4 * random_()), y + 0.3 * c, 0, -30, 0, std::string(plot.plant->hi)});
    }
    return;
  }
  // The bar's dark track is the same on every plot: drawn once, then placed.
  trackShown_ = &veiled(progressTrack(scale));
  show.bar = true;
  // In steps of an eighth of a device pixel: a slowly growing bar is drawn again only when its
  // smoothed end can show a difference, not in every frame.
  show.barWidth = std::round(0.64 * c * std::max(0.06, progress) * scale * 8) / (scale * 8);
  // The bar's fill is painted straight from this colour, so the veil has to be blended in here;
  // the track arrives already veiled. The width above never falls under 0.06 of the track, which
  // keeps a new plant's bar visible.
  show.barColor = veil_.over(plot.water > 0 ? "#5cc8ff" : "#8be07a");
  show.barPixels = host::pixelsCovering(x + 0.18 * c, y + 0.84 * c, 0.64 * c, 0.08 * c, scale, 2);
  const std::uint64_t look =
      LookSum().add(show.barWidth).add(show.barColor.r).add(show.barColor.g).add(show.barColor.b).value();
  marks_.keep(slotOf(i, Part::Bar), show.barPixels, look);
  // The bar is drawn again only when it changes; the frame places it.
  BarPicture& picture = barPictures_[i];
  const host::PixelRect& where = show.barPixels;
  // The picture also depends on its pixel position, the veil and the scale, so these join the
  // look. Casting y to 32 bits first keeps a negative y from spreading its sign bits over x in the
  // upper half.
  const std::uint64_t pictureLook = LookSum()
                                        .add(look)
                                        .add(static_cast<std::uint64_t>(where.x) << 32 | static_cast<std::uint32_t>(where.y))
                                        .add(static_cast<std::uint64_t>(where.w) << 32 | static_cast<std::uint32_t>(where.h))
                                        .add(veil_.color.r)
                                        .add(veil_.color.g)
                                        .add(veil_.color.b)
                                        .add(veil_.alpha)
                                        .add(c)
                                        .add(scale)
                                        .value();
  if (picture.look != pictureLook || !picture.image.valid()) {
    picture.look = pictureLook;
    if (picture.image.width() == where.w && picture.image.height() == where.h) {
      // The track and fill are blended over what is there, so an earlier bar has to be wiped from
      // a reused surface.
      picture.image.clear();
    } else {
      picture.image = host::Image(std::max(1, where.w), std::max(1, where.h));
    }
    // Drawn on the same device pixels as on the frame (moved by whole pixels only), straight with
    // cairo: a canvas of its own for each new bar would cost more than the bar.
    cairo_t* cr = cairo_create(picture.image.surface());
    cairo_translate(cr, -where.x, -where.y);
    cairo_scale(cr, scale, scale);
    const double left = x + 0.18 * c, top = y + 0.84 * c, height = 0.08 * c;
    const host::Image& track = *trackShown_;
    cairo_save(cr);
    cairo_translate(cr, left, top);
    // The track image was rounded up to whole pixels, so it is scaled back to its exact size: 109
    // pixels cover 54.4 units for a cell of 85 at scale 2.
    cairo_scale(cr, 0.64 * c / track.width(), height / track.height());
    cairo_set_source_surface(cr, track.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    traceRoundRect(cr, left, top, show.barWidth, height, 0.04 * c);
    cairo_set_source_rgba(cr, show.barColor.r, show.barColor.g, show.barColor.b, show.barColor.a);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
}

// Plots are painted row by row, so where a plant or glow reaches above its cell it covers the row
// before it. Within a plot the order is selection, glow, plant, bar.
void Scene::drawPlots(Canvas& canvas, const host::PixelRect* area) {
  const double c = cell;
  for (int i = 0; i < garden::plotSlots; ++i) {
    const PlotShow& show = plotShows_[i];
    const double x = ox + (i % garden::plotColumns) * c, y = oy + (i / garden::plotColumns) * c;
    if (show.selected && touches(area, show.selectionPixels)) {
      canvas.setStrokeStyle(veil_.over("#fff"));
      canvas.setLineWidth(3);
      canvas.setGlobalAlpha(show.selectionAlpha);
      canvas.beginPath();
      canvas.roundRect(x + 2, y + 2, c - 4, c - 4, 0.18 * c);
      canvas.stroke();
      // The pulse's alpha must not carry over to the pictures drawn next.
      canvas.setGlobalAlpha(1);
    }
    if (show.glow && touches(area, show.glowPixels)) blitAtDevicePixel(canvas, *show.glow, show.glowX, show.glowY);
    if (show.plant && touches(area, show.plantPixels)) swayCache_.drawPlaced(canvas, i);
    if (show.bar && touches(area, show.barPixels)) {
      cairo_t* cr = canvas.raw();
      cairo_save(cr);
      cairo_new_path(cr);
      // The bar picture was made for exactly these device pixels, so it is placed one to one,
      // without the frame's scale.
      cairo_identity_matrix(cr);
      cairo_set_source_surface(cr, barPictures_[i].image.surface(), show.barPixels.x, show.barPixels.y);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
}

// Text settings and fill colour stay set, which does no harm because stillPicture draws on a
// canvas of its own. Without art the price is still written.
void Scene::drawLockedPlot(Canvas& canvas, double x, double y, bool forSale, const std::string& priceText) {
  const double c = cell;
  if (!forSale) {
    canvas.setGlobalAlpha(0.22);
    if (art_) blitSprite(canvas, art_->locked, x, y, c, c);
    // The plots that follow share this canvas and need full opacity.
    canvas.setGlobalAlpha(1);
    return;
  }
  if (art_) blitSprite(canvas, art_->locked, x, y, c, c);
  canvas.setFillStyle("rgba(255,255,255,.9)");
  canvas.setTextAlign(host::TextAlign::Center);
  canvas.setTextBaseline(host::TextBaseline::Middle);
  canvas.setFont({roundHalfUp(0.32 * c), 700, std::string(kFontFamilies)});
  canvas.fillText("+", x + c / 2, y + 0.4 * c);
  canvas.setFont({roundHalfUp(0.17 * c), 600, std::string(kFontFamilies)});
  canvas.fillText(priceText, x + c / 2, y + 0.68 * c);
}

// Returns the track without the veil, which the caller adds, so a change of veil does not redraw
// it.
const host::Image& Scene::progressTrack(double scale) {
  const double c = cell;
  const TrackKey key{c, scale};
  if (key != trackKey_) {
    trackKey_ = key;
    track_ = host::Image(static_cast<int>(std::ceil(0.64 * c * scale)), static_cast<int>(std::ceil(0.08 * c * scale)));
    Canvas trackCanvas(track_);
    // Scaling by the real pixel size instead of by scale makes the rounded shape fill the image to
    // its edges after the rounding up.
    trackCanvas.scale(track_.width() / (0.64 * c), track_.height() / (0.08 * c));
    trackCanvas.setFillStyle("rgba(20,14,10,.55)");
    trackCanvas.beginPath();
    trackCanvas.roundRect(0, 0, 0.64 * c, 0.08 * c, 0.04 * c);
    trackCanvas.fill();
  }
  return track_;
}

void Scene::advanceFairies(const garden::Garden& garden, double scale) {
  // Cleared before the early return, so fairies vanish as soon as the perk does.
  fairyShows_.clear();
  const int fairies = garden.perk("fairy");
  if (fairies <= 0) return;
  const double f = 0.09 * cell;
  const SceneSprites& sprites = *sprites_;
  for (int e = 0; e < fairies; ++e) {
    const FairyPlace place = fairyPlace(e, time, cell, ox, oy);
    FairyShow show;
    show.picture = &veiled(sprites.fairy[place.frame]);
    show.x = place.x - 3.5 * f, show.y = place.y - 3.5 * f;
    show.pixels = placedPixels(*show.picture, show.x, show.y, scale);
    marks_.pass(show.pixels);
    fairyShows_.push_back(show);
  }
}

}  // namespace sproutle::scene

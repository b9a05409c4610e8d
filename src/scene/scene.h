#pragma once
// The Scene: draws the whole garden once per frame and maps pointer positions to plots. It owns the
// grid geometry, the floating texts and sparks, and three caches (background, art set, sprites),
// each rebuilt only when its key changes.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "garden/garden.h"
#include "host/canvas.h"
#include "host/local_time.h"
#include "scene/art_set.h"
#include "scene/cosmetics.h"
#include "scene/feedback.h"
#include "scene/frame_marks.h"
#include "scene/scene_sprites.h"
#include "scene/sky.h"
#include "scene/sway_cache.h"
#include "scene/veil.h"

namespace sproutle::scene {

struct Point {
  double x = 0, y = 0;
};

// Uniform in [0, 1); the platform's plain random source, never the garden's generator.
using RandomSource = std::function<double()>;
// The local date and time now.
using LocalClock = std::function<host::LocalTime()>;

inline constexpr std::string_view kPopGold = "#ffe48a";

class Scene {
 public:
  Scene(RandomSource random, LocalClock clock);

  // Fits the grid in the window between the bands kept for the HUD (top) and the tools (bottom),
  // and rebuilds the art set when the art size moves by more than one device pixel.
  void layout(double W, double H, double top, double bottom, double scale);

  // The plot under a logical point, or -1. Left and top edges belong to the plot.
  int plotAt(double x, double y) const;
  Point plotCenter(int i) const;

  // Floating text over a plot with ten sparks; an empty text shows only the sparks.
  void pop(int plot, const std::string& text, const std::string& color = std::string(kPopGold));

  // One frame drawn whole. The canvas is already scaled by `scale`, so drawing takes logical px. dt
  // is at most 0.1 s; nextPlot is the plot offered for sale (-1: none), priceText its price.
  void render(host::Canvas& surface, const garden::Garden& garden, double W, double H, double scale, double dt,
              int nextPlot, const std::string& priceText);

  // The same frame in two steps. advance() moves everything on by dt, rebuilds the pictures that
  // must be rebuilt and adds to `damage` the device pixels that may differ from the frame before
  // (all of them when the still picture or the veil changed). draw() then paints what touches
  // `area` (everything when null); the caller limits the canvas to that area.
  void advance(const garden::Garden& garden, double W, double H, double scale, double dt, int nextPlot,
               const std::string& priceText, host::PixelRegion& damage);
  void draw(host::Canvas& canvas, const host::PixelRect* area);

  // The garden's still picture: the background, the decorations and the plot tiles with the locked
  // plots' marks, veiled like the rest of the frame. Redrawn only when one of them changes.
  const host::Image& stillPicture(const garden::Garden& garden, double W, double H, double scale, double u,
                                  int nextPlot, const std::string& priceText);
  // What the still picture is drawn from.
  struct StillKey {
    BackgroundKey background;
    SpritesKey sprites;
    int artSize = 0;
    Veil veil;
    std::array<char, garden::plotSlots> grounds{};  // locked, for sale, dry or wet soil
    std::string priceText;                          // empty unless a plot is for sale
    std::vector<std::string> decor;
    bool operator==(const StillKey&) const = default;
  };
  const StillKey& stillKey() const { return stillKey_; }

  // The background image for the window and daylight, redrawn only when its key changes.
  const host::Image& background(double W, double H, double scale, double u);
  const BackgroundKey& bgKey() const { return bgKey_; }

  // The Scene sprites for the current cell, redrawn only when cell, scale or decoration size change.
  const SceneSprites& getSprites(double scale, double decorSize);

  // The art set (none before the first layout).
  const ArtSet* art() const { return art_ ? &*art_ : nullptr; }

  // Who draws ornament motifs: the motif drawings by default; without one, an ornament shows only
  // its glow.
  void setMotifPainter(MotifPainter painter) { motifPainter_ = std::move(painter); }

  int cell = 64;
  int ox = 0, oy = 0;
  double time = 0;  // sum of all frame steps received
  int artSize = 0;  // device px
  double W = 400;
  std::vector<Pop> pops;
  std::vector<Spark> sparks;
  int selected = -1;
  std::optional<GardenLook> look;
  std::optional<Ornament> ornament;
  // Laid over the whole garden on top of the night tint: the frame driver dims the garden with it
  // while the menu is shown.
  Veil dimming;

 private:
  // What a plot shows this frame above its ground, and where (device px).
  struct PlotShow {
    bool selected = false;
    double selectionAlpha = 0;
    host::PixelRect selectionPixels;
    const host::Image* glow = nullptr;  // as it shows through the veil; null unless ready
    double glowX = 0, glowY = 0;
    host::PixelRect glowPixels;
    bool plant = false;  // placed in the sway cache
    host::PixelRect plantPixels;
    bool bar = false;
    double barWidth = 0;
    host::Color barColor;
    host::PixelRect barPixels;
  };
  struct FairyShow {
    const host::Image* picture = nullptr;
    double x = 0, y = 0;
    host::PixelRect pixels;
  };
  struct OrnamentShow {
    bool shown = false;
    int left = 0, top = 0;
    double bob = 0;  // device px
    host::PixelRect pixels;
  };

  double decorSize() const;
  void drawDecorations(host::Canvas& canvas, const garden::Garden& garden, const SceneSprites& sprites);
  void advanceOrnament(double scale);
  void drawOrnament(host::Canvas& canvas);
  void drawPlotGrounds(host::Canvas& canvas, const garden::Garden& garden, int nextPlot, const std::string& priceText);
  void drawLockedPlot(host::Canvas& canvas, double x, double y, bool forSale, const std::string& priceText);
  void advancePlots(const garden::Garden& garden, double scale, double dt);
  void advancePlant(const garden::Garden& garden, int i, double x, double y, double scale, double dt, PlotShow& show);
  void drawPlots(host::Canvas& canvas, const host::PixelRect* area);
  void advanceFairies(const garden::Garden& garden, double scale);
  const host::Image& progressTrack(double scale);
  // What the veil leaves of a cached picture.
  const host::Image& veiled(const host::Image& picture) { return veiled_.get(picture, veil_); }

  RandomSource random_;
  LocalClock clock_;
  MotifPainter motifPainter_;
  std::optional<ArtSet> art_;
  host::Image bg_;
  BackgroundKey bgKey_, bgKeyNow_;
  std::optional<SceneSprites> sprites_;
  PopTextCache popTexts_;
  struct TrackKey {
    double cell = 0, scale = 0;
    bool operator==(const TrackKey&) const = default;
  };
  host::Image track_;
  TrackKey trackKey_;
  host::Image still_;
  StillKey stillKey_, stillKeyNow_;
  // What the ornament's picture is drawn from.
  struct OrnamentKey {
    std::string id, motif, c1, c2, glow;
    double x = 0, y = 0, size = 0, scale = 0;
    Veil veil;
    bool motifs = false;  // drawn with the motif painter
    bool operator==(const OrnamentKey&) const = default;
  };
  host::Image ornamentPicture_;
  OrnamentKey ornamentKey_, ornamentKeyNow_;
  int ornamentTurn_ = 0;
  SwayCache swayCache_;
  Fireflies fireflies_;
  // Each plot's progress bar, its track and its fill, drawn on the device pixels it covers.
  struct BarPicture {
    host::Image image;
    std::uint64_t look = 0;
  };
  std::array<BarPicture, garden::plotSlots> barPictures_;
  Veil veil_;  // the night tint and the dimming of this frame, as one
  VeiledImages veiled_;
  int stillTurn_ = 0;  // counts the still picture's redrawings
  int stillTurnShown_ = -1;

  // This frame, as advance() left it for draw().
  double scale_ = 1;
  const host::Image* stillShown_ = nullptr;
  std::array<PlotShow, garden::plotSlots> plotShows_;
  std::vector<FairyShow> fairyShows_;
  bool firefliesShown_ = false;
  std::array<FireflyPlace, kFireflies> fireflyPlaces_{};
  std::vector<PopPlace> popPlaces_;
  const host::Image* trackShown_ = nullptr;
  OrnamentShow ornamentShow_;
  FrameMarks marks_;
};

}  // namespace sproutle::scene

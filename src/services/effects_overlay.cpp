#include "services/effects_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include <cairo.h>

#include "scene/motifs.h"

namespace sproutle::services {

namespace {

constexpr int kSpriteSize = 48;
constexpr double kSpriteMotifSize = 20;
constexpr int kSmallestPicture = 8;
// How far (px) any pixel of a particle's picture may lag behind its turn; the picture reaches at most
// half its size from its centre, and a small one turns further before any pixel moves that far.
constexpr double kTurnTolerancePx = 0.5;
constexpr double kMaxParticles = 46;
constexpr double kAreaPerParticle = 26000;  // square logical px
constexpr const char* kGoldLight = "#ffe48a";
constexpr const char* kGoldAccent = "#e0a225";

// How one kind of effect looks and moves. Colours name "L" and "A" (light and accent, or their gold
// stand-ins), a palette field, or a colour text.
struct KindLook {
  std::string_view kind;
  std::vector<std::string_view> motifs;
  std::vector<std::string_view> colours;
  double rFrom, rSpan;  // r = rFrom + rSpan * random
  bool rises;           // comes in from the bottom and drifts up
  double vxSpread;      // vx = (random - 0.5) * vxSpread
  double fixedVy;       // a fixed fall speed, or 0 for 18 to 48 px/s
  double opacity;
  bool rocks;  // turns to and fro rather than spinning
};

const std::vector<KindLook>& kindTable() {
  static const std::vector<KindLook> table{
      {"snow", {"snowflake"}, {"L", "A"}, 4, 7, false, 18, 0, 0.8, false},
      {"petals", {"blossom"}, {"L", "A"}, 6, 7, false, 18, 0, 0.8, false},
      {"leaves", {"leaf"}, {"base", "accent", "#e8b030"}, 6, 7, false, 18, 0, 0.8, false},
      {"bats", {"bat", "pumpkin"}, {"#1a1024", "base"}, 8, 8, false, 60, 10, 0.8, true},
      {"lanterns", {"lantern", "star"}, {"L", "A"}, 9, 8, true, 18, 0, 0.75, true},
      {"stars", {"star", "crescent"}, {"L", "A"}, 6, 7, false, 18, 0, 0.8, false},
      {"confetti", {"confetti", "firework"}, {"accent", "glow", "base", "#7ee0a8"}, 6, 7, false, 18, 0, 0.8, false},
      {"sunbeams", {"sun"}, {"L", "A"}, 10, 14, true, 18, 0, 0.22, false},
  };
  return table;
}

// Any kind outside the table.
const KindLook kOtherKind{"", {"sun"}, {"L", "A"}, 6, 7, false, 18, 0, 0.8, false};

const KindLook& lookOf(const std::string& kind) {
  for (const auto& look : kindTable())
    if (look.kind == kind) return look;
  return kOtherKind;
}

std::string colourOf(std::string_view name, const scene::Palette& palette, const std::string& light,
                     const std::string& accent) {
  if (name == "L") return light;
  if (name == "A") return accent;
  if (name == "base") return palette.base;
  if (name == "accent") return palette.accent;
  if (name == "glow") return palette.glow;
  return std::string(name);
}

double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Paints `picture` scaled to size x size and turned by `angle` about its centre (cx, cy), with plain
// bilinear filtering and no clip: the smoothing filters and rotated clips of an ordinary image
// drawing cost more than the rest of a frame.
void paintTurned(cairo_t* cr, const host::Image& picture, double cx, double cy, double size, double angle,
                 double opacity) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, size / picture.width(), size / picture.height());
  cairo_translate(cr, -picture.width() / 2.0, -picture.height() / 2.0);
  cairo_set_source_surface(cr, picture.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

}  // namespace

EffectsOverlay::EffectsOverlay(host::Platform& platform, kit::Layers& layers, int z)
    : platform_(platform), layers_(layers), z_(z), reduce_(platform.reducedMotion()) {
  const host::WindowSize window = platform.windowSize();
  size(window.width, window.height);
}

EffectsOverlay::~EffectsOverlay() {
  stop();
  layers_.hide(z_);
}

int EffectsOverlay::count() const { return static_cast<int>(ps_.size()); }

void EffectsOverlay::set(const std::string& kind, const scene::Palette& palette, const std::string&, bool gold) {
  kind_ = reduce_ ? "none" : kind;
  gold_ = gold;
  ps_.clear();
  turned_.clear();
  stop();
  clearSurface();
  if (kind_ == "none") {
    sprites_.clear();
    layers_.hide(z_);
    return;
  }
  layers_.showPainter(
      z_, [this](host::Canvas& canvas, double) { compose(canvas); }, kit::InputRule::None,
      [this](std::vector<kit::Rect>& areas) { reportChanges(areas); });
  makeSprites(palette);
  const double f = kind_ == "sunbeams" ? 0.4 : 1;
  const int n = static_cast<int>(roundHalfUp(std::min(kMaxParticles, W_ * H_ / kAreaPerParticle) * f));
  for (int i = 0; i < n; ++i) ps_.push_back(spawn(true));
  turned_.assign(ps_.size(), Turned{});
  last_ = platform_.monotonicMs();
  listener_ = platform_.addFrameListener([this](double t) { frame(t); });
}

// For each motif, a sprite in each colour; colour 2 is always the accent (or its gold).
void EffectsOverlay::makeSprites(const scene::Palette& palette) {
  const KindLook& look = lookOf(kind_);
  const std::string light = gold_ ? kGoldLight : palette.light;
  const std::string accent = gold_ ? kGoldAccent : palette.accent;
  sprites_.clear();
  for (std::string_view motif : look.motifs) {
    for (std::string_view colour : look.colours) {
      host::Image sprite(kSpriteSize, kSpriteSize);
      host::Canvas canvas(sprite);
      scene::drawMotif(canvas, std::string(motif), kSpriteSize / 2.0, kSpriteSize / 2.0, kSpriteMotifSize,
                       colourOf(colour, palette, light, accent), accent);
      sprites_.push_back(std::move(sprite));
    }
  }
  shrunk_.clear();
  for (const host::Image& sprite : sprites_) {
    std::vector<host::Image> sizes;
    const host::Image* from = &sprite;
    for (int side = (kSpriteSize * 3 + 3) / 4; side >= kSmallestPicture; side = (side * 3 + 3) / 4) {
      host::Image smaller(side, side);
      host::Canvas canvas(smaller);
      paintTurned(canvas.raw(), *from, side / 2.0, side / 2.0, side, 0, 1);
      sizes.push_back(std::move(smaller));
      from = &sizes.back();
    }
    shrunk_.push_back(std::move(sizes));
  }
}

// The smallest picture of sprite k that is at least `size` across (or the smallest there is).
const host::Image& EffectsOverlay::pictureFor(int k, double size) const {
  const host::Image* best = &sprites_[k];
  for (const host::Image& smaller : shrunk_[k]) {
    if (smaller.width() < size) break;
    best = &smaller;
  }
  return *best;
}

EffectsOverlay::Particle EffectsOverlay::spawn(bool first) {
  const KindLook& look = lookOf(kind_);
  const auto random = [this] { return platform_.random(); };
  Particle p;
  p.r = look.rFrom + look.rSpan * random();
  p.x = random() * W_;
  if (first) {
    p.y = random() * H_;
  } else {
    p.y = look.rises ? H_ + 20 : -20;
  }
  p.vx = (random() - 0.5) * look.vxSpread;
  if (look.fixedVy > 0) {
    p.vy = look.fixedVy;
  } else {
    p.vy = 18 + 30 * random();
    if (look.rises) p.vy = -p.vy;
  }
  p.rot = 6 * random();
  p.vr = (random() - 0.5) * 1.5;
  p.k = static_cast<int>(std::floor(random() * static_cast<double>(sprites_.size())));
  p.ph = 6 * random();
  return p;
}

void EffectsOverlay::frame(double t) {
  const double dt = std::min(0.05, (t - last_) / 1000);
  last_ = t;
  if (hidden_) return;
  const KindLook& look = lookOf(kind_);
  dirty_.clear();
  for (std::size_t i = 0; i < ps_.size(); ++i) {
    Particle& p = ps_[i];
    p.ph += dt;
    p.x += (p.vx + 12 * std::sin(1.3 * p.ph)) * dt;
    p.y += p.vy * dt;
    p.rot += p.vr * dt;
    if (p.y > H_ + 30 || p.y < -40 || p.x < -40 || p.x > W_ + 40) {
      p = spawn(false);
      unplaceParticle(i);
      continue;
    }
    placeParticle(i, look.rocks ? 0.2 * std::sin(p.ph) : p.rot, look.opacity);
  }
  if (whole_) dirty_.push_back({0, 0, surface_.width(), surface_.height()});
  repaintChanged();
}

void EffectsOverlay::placeParticle(std::size_t i, double angle, double opacity) {
  const Particle& p = ps_[i];
  Turned& turned = turned_[i];
  const double size = 2 * p.r;
  if (turned.k != p.k || turned.size != size || turned.opacity != opacity ||
      std::fabs(angle - turned.angle) * size / 2 > kTurnTolerancePx) {
    // Whatever the turn, the picture stays within size / sqrt(2) of its centre.
    const int side = static_cast<int>(std::ceil(size * std::numbers::sqrt2)) + 2;
    if (turned.image.width() == side) {
      turned.image.clear();
    } else {
      turned.image = host::Image(side, side);
    }
    host::Canvas canvas(turned.image);
    // Faded as it is turned: placing it is then a plain blend.
    paintTurned(canvas.raw(), pictureFor(p.k, size), side / 2.0, side / 2.0, size, angle, opacity);
    turned.k = p.k;
    turned.size = size;
    turned.angle = angle;
    turned.opacity = opacity;
    turned.fresh = true;
  }
  // Placed on whole surface pixels: a picture moved by a fraction of a pixel would be filtered pixel
  // by pixel, several times the cost of a plain copy.
  const int side = turned.image.width();
  const int left = static_cast<int>(std::lround(p.x - side / 2.0));
  const int top = static_cast<int>(std::lround(p.y - side / 2.0));
  if (turned.shown && !turned.fresh && turned.left == left && turned.top == top && turned.side == side) return;
  unplaceParticle(i);
  turned.shown = true;
  turned.fresh = false;
  turned.left = left;
  turned.top = top;
  turned.side = side;
  const Box box = onSurface(left, top, side);
  if (box.w > 0) dirty_.push_back(box);
}

void EffectsOverlay::unplaceParticle(std::size_t i) {
  Turned& turned = turned_[i];
  if (!turned.shown) return;
  turned.shown = false;
  const Box box = onSurface(turned.left, turned.top, turned.side);
  if (box.w > 0) dirty_.push_back(box);
}

EffectsOverlay::Box EffectsOverlay::onSurface(int left, int top, int side) const {
  Box box;
  box.x = std::max(0, left);
  box.y = std::max(0, top);
  box.w = std::min(surface_.width(), left + side) - box.x;
  box.h = std::min(surface_.height(), top + side) - box.y;
  if (box.w <= 0 || box.h <= 0) return {};
  return box;
}

// Only where particles left or arrived can the surface change: those boxes are wiped row by row,
// and every particle that reaches into them is drawn again there, in order. Drawn within whole
// pixels, a picture gives the same pixels there as drawn whole.
void EffectsOverlay::repaintChanged() {
  if (dirty_.empty()) return;
  wipe(dirty_);
  cairo_t* cr = canvas_->raw();
  drawn_.clear();
  for (const Turned& turned : turned_) {
    if (!turned.shown) continue;
    const Box box = onSurface(turned.left, turned.top, turned.side);
    if (box.w <= 0) continue;
    drawn_.push_back(box);
    bool any = false;
    cairo_new_path(cr);
    for (const Box& d : dirty_) {
      const int x0 = std::max(box.x, d.x), y0 = std::max(box.y, d.y);
      const int x1 = std::min(box.x + box.w, d.x + d.w), y1 = std::min(box.y + box.h, d.y + d.h);
      if (x1 <= x0 || y1 <= y0) continue;
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      any = true;
    }
    if (!any) continue;
    cairo_set_source_surface(cr, turned.image.surface(), turned.left, turned.top);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);  // lets go of the last picture
  changed_.insert(changed_.end(), dirty_.begin(), dirty_.end());
  noteForDevice(dirty_);
}

void EffectsOverlay::noteForDevice(const std::vector<Box>& boxes) {
  deviceFresh_ = false;
  if (deviceWhole_) return;
  // Many frames unshown: scaling everything up once costs less than keeping every box.
  constexpr std::size_t kMostKept = 512;
  if (deviceDirty_.size() + boxes.size() > kMostKept) {
    deviceWhole_ = true;
    deviceDirty_.clear();
    return;
  }
  deviceDirty_.insert(deviceDirty_.end(), boxes.begin(), boxes.end());
}

void EffectsOverlay::reportChanges(std::vector<kit::Rect>& areas) {
  // Scaled up, a surface pixel smooths into the device pixels up to one surface pixel around it.
  const double reach = layers_.scale() == 1 ? 0 : 1;
  for (const Box& box : changed_) {
    areas.push_back({box.x - reach, box.y - reach, box.w + 2 * reach, box.h + 2 * reach});
  }
  changed_.clear();
}

void EffectsOverlay::size(double width, double height) {
  W_ = width;
  H_ = height;
  canvas_.reset();
  surface_ = host::Image(std::max(1, static_cast<int>(roundHalfUp(width))), std::max(1, static_cast<int>(roundHalfUp(height))));
  canvas_ = std::make_unique<host::Canvas>(surface_);
  changed_.insert(changed_.end(), drawn_.begin(), drawn_.end());
  drawn_.clear();
  // The new surface is blank: every particle is drawn anew at the next frame.
  for (Turned& turned : turned_) turned.shown = false;
  deviceFresh_ = false;
  deviceWhole_ = true;
  deviceDirty_.clear();
}

void EffectsOverlay::onHidden() { hidden_ = true; }

void EffectsOverlay::onVisible() {
  hidden_ = false;
  last_ = platform_.monotonicMs();
}

void EffectsOverlay::stop() {
  if (!listener_) return;
  platform_.removeFrameListener(*listener_);
  listener_.reset();
}

void EffectsOverlay::wipe(const std::vector<Box>& boxes) {
  cairo_surface_flush(surface_.surface());
  unsigned char* pixels = surface_.data();
  const int stride = surface_.stride();
  for (const Box& box : boxes) {
    for (int y = box.y; y < box.y + box.h; ++y) std::memset(pixels + y * stride + box.x * 4, 0, box.w * 4);
  }
  surface_.markDirty();
}

// Only what the last frame drew can be anything but transparent: those boxes are wiped.
void EffectsOverlay::clearSurface() {
  if (drawn_.empty()) return;
  wipe(drawn_);
  changed_.insert(changed_.end(), drawn_.begin(), drawn_.end());
  noteForDevice(drawn_);
  drawn_.clear();
}

// The surface is at logical resolution. Once a frame, the boxes the last frame drew are scaled up
// into a copy at the device's resolution, the same way however the window is drawn (at scale 1 the
// surface is that copy); the layer then lays that copy over the frame pixel for pixel, only within
// those boxes (everything else is transparent). Each box is cut to the area being drawn and filled
// as whole pixels, without a clip: a frame drawn again band by band gets exactly the pixels of one
// drawn whole.
void EffectsOverlay::compose(host::Canvas& canvas) {
  if (drawn_.empty()) return;
  const host::Matrix m = canvas.getTransform();
  const host::Image& picture = scaleUp(m.a);
  host::CanvasSaver saved(canvas);
  canvas.resetTransform();
  cairo_t* cr = canvas.raw();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  const int left = static_cast<int>(std::floor(x1)), top = static_cast<int>(std::floor(y1));
  const int right = static_cast<int>(std::ceil(x2)), bottom = static_cast<int>(std::ceil(y2));
  cairo_new_path(cr);
  bool any = false;
  for (const Box& box : deviceDrawn_) {
    const int bx0 = std::max(box.x, left), by0 = std::max(box.y, top);
    const int bx1 = std::min(box.x + box.w, right), by1 = std::min(box.y + box.h, bottom);
    if (bx1 <= bx0 || by1 <= by0) continue;
    cairo_rectangle(cr, bx0, by0, bx1 - bx0, by1 - by0);
    any = true;
  }
  if (!any) return;
  cairo_set_source_surface(cr, picture.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  const double alpha = canvas.globalAlpha();
  if (alpha >= 1) {
    cairo_fill(cr);
  } else {
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_new_path(cr);
}

const host::Image& EffectsOverlay::scaleUp(double scale) {
  if (scale == 1) {
    // The surface itself is at the device's resolution.
    if (device_.valid()) {
      deviceCanvas_.reset();
      device_ = host::Image();
      deviceScale_ = 0;
      deviceFresh_ = false;
    }
    deviceWhole_ = true;
    deviceDirty_.clear();
    if (!deviceFresh_) {
      deviceFresh_ = true;
      deviceDrawn_.clear();
      for (const Box& box : drawn_) deviceDrawn_.push_back(box);
    }
    return surface_;
  }
  const int w = std::max(1, static_cast<int>(std::lround(W_ * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(H_ * scale)));
  if (device_.width() != w || device_.height() != h || deviceScale_ != scale) {
    deviceCanvas_.reset();
    device_ = host::Image(w, h);
    deviceCanvas_ = std::make_unique<host::Canvas>(device_);
    deviceScale_ = scale;
    deviceFresh_ = false;
    deviceWhole_ = true;
  }
  if (deviceFresh_) return device_;
  deviceFresh_ = true;
  // A box of the surface in device pixels, `grow` surface pixels wider on every side.
  const auto scaled = [&](const Box& box, int grow) {
    const int x0 = std::max(0, static_cast<int>(std::floor((box.x - grow) * scale)));
    const int y0 = std::max(0, static_cast<int>(std::floor((box.y - grow) * scale)));
    const int x1 = std::min(w, static_cast<int>(std::ceil((box.x + box.w + grow) * scale)));
    const int y1 = std::min(h, static_cast<int>(std::ceil((box.y + box.h + grow) * scale)));
    return x1 > x0 && y1 > y0 ? Box{x0, y0, x1 - x0, y1 - y0} : Box{};
  };
  deviceDrawn_.clear();
  for (const Box& box : drawn_) {
    const Box on = scaled(box, 0);
    if (on.w > 0) deviceDrawn_.push_back(on);
  }
  // Every device pixel within the drawn boxes holds the surface scaled up. Scaled up, a surface
  // pixel smooths into the device pixels up to one surface pixel around it: only those around the
  // boxes that changed are scaled up again, each box on its own and written over (not blended),
  // so that a pixel comes out the same whichever boxes it is scaled up with.
  cairo_t* cr = deviceCanvas_->raw();
  const auto refresh = [&](const Box& on) {
    if (on.w <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, on.x, on.y, on.w, on.h);
    cairo_clip(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface_.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  if (deviceWhole_) {
    device_.clear();
    for (const Box& on : deviceDrawn_) refresh(on);
  } else {
    for (const Box& box : deviceDirty_) refresh(scaled(box, 1));
  }
  deviceWhole_ = false;
  deviceDirty_.clear();
  return device_;
}

}  // namespace sproutle::services

/*
 * Draws in the manner of a web canvas on top of Cairo: colour texts, gradients, image surfaces,
 * and a context with path, transform, paint and text calls. The settings live in a State beside
 * the Cairo context, and both are saved and restored together. Paints and stroke settings reach
 * Cairo when something is drawn, while the path and clip live in Cairo alone. Fills and strokes
 * run through paintSource, and one-off drawings first set the current path aside. Text is laid out
 * once, cached per thread, and drawn back through the canvas.
 */
#include "host/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "host/picture_memory.h"
#include "host/text.h"

namespace sproutle::host {

// ---------------------------------------------------------------------------------------------
// Colour texts

namespace {

// Narrows the view and copies nothing, so the result lives no longer than the caller's text. A
// text of nothing but spaces comes back empty.
std::string_view trim(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the digits without their '#'. Lengths 3, 6 and 8 are colours; any other length, such as 4,
// gives nullopt, as does a character that hexDigit answers with -1.
std::optional<Color> parseHex(std::string_view digits) {
  int values[8];
  // Must come before the loop, which would otherwise write past the eight values.
  if (digits.size() > std::size(values)) return std::nullopt;
  for (size_t i = 0; i < digits.size(); ++i) {
    values[i] = hexDigit(digits[i]);
    if (values[i] < 0) return std::nullopt;
  }
  // Two digits make one channel: "1a" is 1 × 16 + 10 = 26, so 26 / 255.
  auto pair = [&](int i) { return (values[i] * 16 + values[i + 1]) / 255.0; };
  switch (digits.size()) {
    case 3:
      // Times 17 doubles a digit: 8 becomes 136, which is hex 88, and f becomes 255.
      return Color{values[0] * 17 / 255.0, values[1] * 17 / 255.0, values[2] * 17 / 255.0, 1};
    case 6:
      return Color{pair(0), pair(2), pair(4), 1};
    case 8:
      return Color{pair(0), pair(2), pair(4), pair(6)};
    default:
      return std::nullopt;
  }
}

// Folds the text to lower case but not the prefix, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// "rgb(r,g,b)" or "rgba(r,g,b,a)": channels 0..255 and opacity 0..1, clamped like a web canvas does.
std::optional<Color> parseFunction(std::string_view text) {
  size_t count;
  // The longer name is tested first. "rgba(" also starts with "rgb", and taking that branch would
  // leave an "a" where the opening bracket has to be.
  if (startsWithNoCase(text, "rgba")) {
    count = 4;
    text.remove_prefix(4);
  } else if (startsWithNoCase(text, "rgb")) {
    count = 3;
    text.remove_prefix(3);
  } else {
    return std::nullopt;
  }
  text = trim(text);
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
  text = text.substr(1, text.size() - 2);

  double values[4];
  for (size_t i = 0; i < count; ++i) {
    size_t end = text.find(',');
    bool last = i + 1 == count;
    // A comma must follow each item except the last. "rgb(1,2)" fails at its second item for want
    // of a comma, and "rgb(1,2,3,4)" at its third for having one.
    if (last != (end == std::string_view::npos)) return std::nullopt;
    std::string_view item = trim(text.substr(0, end));
    if (item.empty()) return std::nullopt;
    // The number has to use up the whole item, so "50%" is refused for its leftover sign.
    // from_chars also accepts "inf" and "nan", which is why the value is tested for being finite.
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), values[i]);
    if (ec != std::errc() || ptr != item.data() + item.size() || !std::isfinite(values[i])) {
      return std::nullopt;
    }
    if (!last) text.remove_prefix(end + 1);
  }
  auto channel = [](double v) { return std::clamp(v, 0.0, 255.0) / 255.0; };
  double alpha = count == 4 ? std::clamp(values[3], 0.0, 1.0) : 1.0;
  return Color{channel(values[0]), channel(values[1]), channel(values[2]), alpha};
}

}  // namespace

// Surrounding spaces are allowed. A text without '#' has to be in function form, so a colour name
// such as "red" gives nullopt.
std::optional<Color> parseColor(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '#') return parseHex(text.substr(1));
  return parseFunction(text);
}

Color colorOr(std::string_view text, Color fallback) { return parseColor(text).value_or(fallback); }

// ---------------------------------------------------------------------------------------------
// Gradients and images

namespace {

// Takes over the reference that Cairo's create call returns; the last shared_ptr to go gives it
// back.
std::shared_ptr<cairo_pattern_t> adoptPattern(cairo_pattern_t* pattern) {
  return std::shared_ptr<cairo_pattern_t>(pattern, cairo_pattern_destroy);
}

}  // namespace

Gradient Gradient::linear(double x0, double y0, double x1, double y1) {
  Gradient gradient;
  gradient.pattern_ = adoptPattern(cairo_pattern_create_linear(x0, y0, x1, y1));
  return gradient;
}

Gradient Gradient::radial(double x0, double y0, double r0, double x1, double y1, double r1) {
  Gradient gradient;
  if (r0 < 0 || r1 < 0) return gradient;  // no such circle: the gradient paints nothing
  gradient.pattern_ = adoptPattern(cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1));
  return gradient;
}

// Does nothing on a gradient without a pattern or for an offset that is not finite. Other offsets
// are pulled into range, so 1.3 becomes a stop at 1. Returns the gradient itself so that stops can
// be chained.
Gradient& Gradient::addStop(double offset, Color color) {
  if (pattern_ && std::isfinite(offset)) {
    cairo_pattern_add_color_stop_rgba(pattern_.get(), std::clamp(offset, 0.0, 1.0), color.r, color.g,
                                      color.b, color.a);
  }
  return *this;
}

namespace {

// Cairo tells user data apart by the address of the key, so its contents do not matter, but it has
// to be one object that stays put.
const cairo_user_data_key_t pictureBlockKey{};

// A large picture in a mapping of its own (see picture_memory.h); none when it is small or the
// mapping is refused.
cairo_surface_t* largePicture(int width, int height) {
  // Cairo picks the row length and answers -1 for a width it cannot handle, which the next test
  // catches.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0 || height <= 0) return nullptr;
  // Both factors are widened before multiplying, since the product of two ints could overflow for
  // a large picture.
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  if (bytes < kLargePictureBytes) return nullptr;
  PictureBlock block = mapPicture(bytes);
  if (!block.data) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(block.data, CAIRO_FORMAT_ARGB32, width, height, stride);
  // The block's description goes on the heap because Cairo's callback needs it when the surface
  // dies, long after this function has returned.
  auto* owned = new PictureBlock(block);
  // Once the user data is attached, the surface owns the mapping and releases it through the
  // callback. On either failure the callback is not attached, so the mapping is released by hand,
  // after the surface that points into it is gone.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &pictureBlockKey, owned, [](void* p) {
        auto* held = static_cast<PictureBlock*>(p);
        releasePicture(*held);
        delete held;
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    releasePicture(*owned);
    delete owned;
    return nullptr;
  }
  return surface;
}

}  // namespace

// Negative sizes count as 0. If no surface can be made, the image ends up 0 by 0 with no surface,
// a state the other methods test for before touching pixels.
Image::Image(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {
  // A static initialiser, so the heap setup runs once in the program, before the first picture is
  // allocated, even when several threads make images.
  static const bool heapReady = (keepSmallPicturesOnTheHeap(), true);
  (void)heapReady;
  cairo_surface_t* surface = largePicture(width_, height_);
  // Small pictures, and large ones whose mapping was refused, get their memory from Cairo.
  if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    width_ = height_ = 0;
    return;
  }
  surface_ = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}

// Returns plain colour, while ARGB32 stores channels already multiplied by alpha. Outside the
// image, or without a surface, the answer is transparent black.
Color Image::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color{0, 0, 0, 0};
  cairo_surface_flush(surface_.get());
  const unsigned char* row = cairo_image_surface_get_data(surface_.get()) + y * stride();
  // Cairo stores a pixel as one 32-bit number in the machine's byte order, so it is read whole and
  // taken apart by shifts rather than byte by byte.
  uint32_t argb;
  std::memcpy(&argb, row + x * 4, 4);
  double a = (argb >> 24) & 0xff;
  // Besides being transparent, alpha 0 would divide by zero below.
  if (a == 0) return Color{0, 0, 0, 0};
  // Divides the alpha back out: a stored 64 under alpha 128 is 0.5. The cap holds a channel stored
  // above its alpha at 1.
  auto channel = [&](int shift) { return std::min(1.0, ((argb >> shift) & 0xff) / a); };
  return Color{channel(16), channel(8), channel(0), a / 255.0};
}

const unsigned char* Image::data() const {
  if (!surface_) return nullptr;
  // Finishes Cairo's pending drawing, so the bytes are up to date before they are read directly.
  cairo_surface_flush(surface_.get());
  return cairo_image_surface_get_data(surface_.get());
}

// After writing through this pointer the caller has to call markDirty, or Cairo may go on using
// what it remembers of the old pixels.
unsigned char* Image::data() {
  if (!surface_) return nullptr;
  cairo_surface_flush(surface_.get());
  return cairo_image_surface_get_data(surface_.get());
}

int Image::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_.get()) : 0; }

void Image::markDirty() {
  if (surface_) cairo_surface_mark_dirty(surface_.get());
}

void Image::clear() {
  if (!surface_) return;
  cairo_surface_flush(surface_.get());
  // All-zero bytes are transparent black in this format. The fill covers whole rows including
  // padding, with the flush before it and the dirty mark after it that direct writes need.
  std::memset(cairo_image_surface_get_data(surface_.get()), 0, static_cast<size_t>(stride()) * height_);
  cairo_surface_mark_dirty(surface_.get());
}

bool Image::writePng(const std::string& path) const {
  return surface_ && cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Canvas

namespace {

// Family names live as long as the program (a handful of them), so a canvas state holds a pointer
// to one instead of a copy.
const std::string* keptFamily(const std::string& family) {
  // The set is shared by all threads, hence the lock. Its elements keep their address when it
  // grows, so the returned pointer stays valid, and equal names give equal pointers.
  static std::mutex mutex;
  static std::unordered_set<std::string> families;
  std::lock_guard lock(mutex);
  return &*families.insert(family).first;
}

// Canvases come and go every frame (a picture drawn into a cache), so the state blocks of finished
// canvases are kept for the next ones instead of being allocated again.
class SpareStates {
 public:
  static constexpr std::size_t kKept = 64;
  ~SpareStates() {
    for (std::size_t i = 0; i < count_; ++i) ::operator delete(blocks_[i]);
  }
  // Ignores the size when a spare is at hand. That holds because State is the one type allocated
  // here, so the blocks are all equally big.
  void* take(std::size_t size) { return count_ > 0 ? blocks_[--count_] : ::operator new(size); }
  void give(void* block) {
    if (count_ < kKept) {
      blocks_[count_++] = block;
    } else {
      ::operator delete(block);
    }
  }

 private:
  void* blocks_[kKept];
  // The first count_ entries are the spares, used as a stack: the block given back last is taken
  // first.
  std::size_t count_ = 0;
};

// One list per thread, so taking and giving need no lock. A block goes to the list of the thread
// that frees it.
thread_local SpareStates spareStates;

}  // namespace

// What save() keeps and restore() brings back. Its members are all of fixed size, so saving and
// restoring never allocate.
struct Canvas::State {
  static constexpr std::size_t kMaxDash = 16;  // entries of a dash pattern (longer ones are cut)
  Paint fill = Color{0, 0, 0, 1};
  Paint stroke = Color{0, 0, 0, 1};
  double lineWidth = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 10;
  std::array<double, kMaxDash> dash{};
  std::size_t dashCount = 0;
  double dashOffset = 0;
  double globalAlpha = 1;
  double fontSize = 16;
  int fontWeight = 600;
  const std::string* fontFamily = keptFamily(Font{}.family);  // one of the kept family names
  TextAlign textAlign = TextAlign::Left;
  TextBaseline textBaseline = TextBaseline::Alphabetic;
  Matrix transform;

  // The make_unique in the Canvas constructor, and the matching delete, go through this pair and
  // so reuse spare blocks.
  static void* operator new(std::size_t size) { return spareStates.take(size); }
  static void operator delete(void* block) { spareStates.give(block); }
};

namespace {

constexpr double kTau = 2 * std::numbers::pi;

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Both types hold the matrix column by column: x' = a·x + c·y + e and y' = b·x + d·y + f.
cairo_matrix_t toCairo(const Matrix& m) { return cairo_matrix_t{m.a, m.b, m.c, m.d, m.e, m.f}; }

Matrix multiply(const Matrix& outer, const Matrix& inner) {  // outer × inner: inner applies first
  return Matrix{outer.a * inner.a + outer.c * inner.b,
                outer.b * inner.a + outer.d * inner.b,
                outer.a * inner.c + outer.c * inner.d,
                outer.b * inner.c + outer.d * inner.d,
                outer.a * inner.e + outer.c * inner.f + outer.e,
                outer.b * inner.e + outer.d * inner.f + outer.f};
}

// fmod keeps the sign of the value, so a negative remainder is moved up by one modulus: -π/2
// within 2π becomes 3π/2.
double positiveRemainder(double value, double modulus) {
  double r = std::fmod(value, modulus);
  return r < 0 ? r + modulus : r;
}

// The end angle of a web-canvas arc: a full turn when the sweep reaches 2π in the arc's direction,
// otherwise the end point reached by turning from a0 in that direction.
double arcEnd(double a0, double a1, bool counterClockwise) {
  // From 0 to -π/2 clockwise this ends at 3π/2, the long way round. From 0 to π/2
  // counter-clockwise the line below ends at -3π/2.
  if (!counterClockwise) return a1 - a0 >= kTau ? a0 + kTau : a0 + positiveRemainder(a1 - a0, kTau);
  return a0 - a1 >= kTau ? a0 - kTau : a0 - positiveRemainder(a0 - a1, kTau);
}

// The end from arcEnd already lies in the direction of travel, so Cairo has no whole turns to add.
// With a current point present, Cairo also draws a line from it to the start of the arc.
void addArc(cairo_t* cr, double x, double y, double r, double a0, double a1, bool counterClockwise) {
  double end = arcEnd(a0, a1, counterClockwise);
  if (counterClockwise) {
    cairo_arc_negative(cr, x, y, r, a0, end);
  } else {
    cairo_arc(cr, x, y, r, a0, end);
  }
}

// Keeps the canvas's current path out of the way of a one-off drawing (fillRect, drawImage, text).
class DetachedPath {
 public:
  // The path is copied in user coordinates, so it has to be put back under the same matrix.
  // Callers therefore create this before cairo_save, and it is destroyed after cairo_restore.
  // cairo_save does not keep the path by itself.
  explicit DetachedPath(cairo_t* cr) : cr_(cr) {
    if (cairo_has_current_point(cr_)) path_ = cairo_copy_path(cr_);
    cairo_new_path(cr_);
  }
  ~DetachedPath() {
    cairo_new_path(cr_);
    if (path_) {
      cairo_append_path(cr_, path_);
      cairo_path_destroy(path_);
    }
  }
  // A copy would put the path back and free it a second time.
  DetachedPath(const DetachedPath&) = delete;
  DetachedPath& operator=(const DetachedPath&) = delete;

 private:
  cairo_t* cr_;
  cairo_path_t* path_ = nullptr;
};

cairo_fill_rule_t toCairo(FillRule rule) {
  return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

}  // namespace

Canvas::Canvas(Image& target)
    : target_(&target), cr_(cairo_create(target.surface())), state_(std::make_unique<State>()) {
  cairo_set_line_width(cr_, 1);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, 10);
}

Canvas::~Canvas() { cairo_destroy(cr_); }

// State -----------------------------------------------------------------------------------------

void Canvas::save() {
  // Our stack and Cairo's grow and shrink together; restore() relies on their equal depth.
  stack_.push_back(*state_);
  cairo_save(cr_);
}

void Canvas::restore() {
  // A restore without a save is ignored. Passed on to Cairo, it would put the context in an error
  // state.
  if (stack_.empty()) return;
  *state_ = stack_.back();
  stack_.pop_back();
  cairo_restore(cr_);
  setMatrix(state_->transform);
}

void Canvas::setFillStyle(const Paint& paint) { state_->fill = paint; }
void Canvas::setStrokeStyle(const Paint& paint) { state_->stroke = paint; }

void Canvas::setLineWidth(double width) {
  // Zero, negative and non-finite widths leave the previous width in place.
  if (std::isfinite(width) && width > 0) state_->lineWidth = width;
}

void Canvas::setLineCap(LineCap cap) { state_->cap = cap; }
void Canvas::setLineJoin(LineJoin join) { state_->join = join; }

void Canvas::setLineDash(std::vector<double> dash, double offset) {
  // The whole list is checked before anything is stored, so one bad entry leaves the old dash
  // untouched.
  for (double d : dash) {
    if (!std::isfinite(d) || d < 0) return;  // a web canvas ignores such a dash
  }
  // An odd list stands for itself twice over.
  const std::size_t count = std::min(dash.size() % 2 == 1 ? 2 * dash.size() : dash.size(), State::kMaxDash);
  // The index wraps for odd lists: 5, 2, 1 is stored as 5, 2, 1, 5, 2, 1. An empty list gives
  // count 0, so the remainder is not taken and the line becomes solid.
  for (std::size_t i = 0; i < count; ++i) state_->dash[i] = dash[i % dash.size()];
  state_->dashCount = count;
  state_->dashOffset = std::isfinite(offset) ? offset : 0;
}

void Canvas::setGlobalAlpha(double alpha) {
  // A value outside 0 to 1 is ignored rather than clamped.
  if (std::isfinite(alpha) && alpha >= 0 && alpha <= 1) state_->globalAlpha = alpha;
}

void Canvas::setFont(const Font& font) {
  state_->fontSize = font.size;
  state_->fontWeight = font.weight;
  // Comparing first spares the lock and the lookup when the family stays the same.
  if (*state_->fontFamily != font.family) state_->fontFamily = keptFamily(font.family);
}
void Canvas::setTextAlign(TextAlign align) { state_->textAlign = align; }
void Canvas::setTextBaseline(TextBaseline baseline) { state_->textBaseline = baseline; }
double Canvas::lineWidth() const { return state_->lineWidth; }
double Canvas::globalAlpha() const { return state_->globalAlpha; }
const Paint& Canvas::fillStyle() const { return state_->fill; }
const Paint& Canvas::strokeStyle() const { return state_->stroke; }

// Transform -------------------------------------------------------------------------------------
// The transform lives in our state. Cairo refuses a singular matrix (and would stop drawing for
// good), so while the transform is singular — scale(0, y) mid-animation — Cairo keeps the last
// usable one and drawing is skipped, as nothing would show anyway.

bool Canvas::singular() const {
  const Matrix& m = state_->transform;
  double det = m.a * m.d - m.b * m.c;
  // Written as a negated "usable" test, so a determinant that overflowed to infinity or became NaN
  // counts as singular too. The offsets are checked as well, since multiplying finite matrices can
  // overflow them.
  return !(std::isfinite(det) && det != 0 && finite({m.e, m.f}));
}

void Canvas::setMatrix(const Matrix& m) {
  // Stored before the test, because singular() looks at the state. Later transforms thus build on
  // the true matrix even while Cairo holds an older one.
  state_->transform = m;
  if (singular()) return;
  cairo_matrix_t matrix = toCairo(m);
  cairo_set_matrix(cr_, &matrix);
}

void Canvas::translate(double x, double y) { transform(Matrix{1, 0, 0, 1, x, y}); }
void Canvas::scale(double sx, double sy) { transform(Matrix{sx, 0, 0, sy, 0, 0}); }

// A positive angle turns the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1),
// which is downwards on the image.
void Canvas::rotate(double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  transform(Matrix{c, s, -s, c, 0, 0});
}

void Canvas::transform(const Matrix& m) {
  if (!finite({m.a, m.b, m.c, m.d, m.e, m.f})) return;
  // The new step goes inside the current transform: after translate(10, 0), scale(2, 2) takes x =
  // 3 to 16, not 26.
  setMatrix(multiply(state_->transform, m));
}

void Canvas::setTransform(const Matrix& m) {
  if (!finite({m.a, m.b, m.c, m.d, m.e, m.f})) return;
  setMatrix(m);
}

void Canvas::resetTransform() { setMatrix(Matrix{}); }
Matrix Canvas::getTransform() const { return state_->transform; }

// Path ------------------------------------------------------------------------------------------

void Canvas::beginPath() { cairo_new_path(cr_); }

// Cairo transforms a point when it is added, so later transform changes do not move it. Points
// given while the transform is singular are dropped, as Cairo's matrix would put them in the wrong
// place.
void Canvas::moveTo(double x, double y) {
  if (singular() || !finite({x, y})) return;
  cairo_move_to(cr_, x, y);
}

void Canvas::lineTo(double x, double y) {
  if (singular() || !finite({x, y})) return;
  cairo_line_to(cr_, x, y);
}

void Canvas::quadTo(double cx, double cy, double x, double y) {
  if (singular() || !finite({cx, cy, x, y})) return;
  // Without a current point the curve starts at its control point.
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cx, cy);
  double x0, y0;
  cairo_get_current_point(cr_, &x0, &y0);
  // Cairo has just cubic curves. The same curve has its two control points two thirds of the way
  // from each end to the quadratic one: start 0, control 3 and end 6 give 2 and 4.
  cairo_curve_to(cr_, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                 y + 2.0 / 3 * (cy - y), x, y);
}

void Canvas::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  if (singular() || !finite({c1x, c1y, c2x, c2y, x, y})) return;
  // Without a current point Cairo starts the curve at its first control point.
  cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
}

void Canvas::arc(double x, double y, double r, double a0, double a1, bool counterClockwise) {
  if (singular() || !finite({x, y, r, a0, a1}) || r < 0) return;
  addArc(cr_, x, y, r, a0, a1, counterClockwise);
}

void Canvas::ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1,
                     bool counterClockwise) {
  if (singular() || !finite({x, y, rx, ry, rotation, a0, a1}) || rx < 0 || ry < 0) return;
  if (rx == 0 || ry == 0) {  // flat: only the line to its start point remains
    // Scaling by a zero radius would make Cairo's matrix singular, so the start point is computed
    // by hand: first the point on the unturned ellipse, then the rotation. With rx 4, ry 0 and
    // both angles 0 it is (x + 4, y).
    cairo_line_to(cr_, x + rx * std::cos(a0) * std::cos(rotation) - ry * std::sin(a0) * std::sin(rotation),
                  y + rx * std::cos(a0) * std::sin(rotation) + ry * std::sin(a0) * std::cos(rotation));
    return;
  }
  // A unit arc under a stretched matrix; the path keeps its shape after the matrix is put back, so
  // the line width of a later stroke is not stretched with it.
  cairo_matrix_t saved;
  cairo_get_matrix(cr_, &saved);
  // Read from the last call up: a point of the unit circle is stretched by the radii, turned, and
  // then moved to the centre. In another order the rotation would skew the ellipse or swing its
  // centre.
  cairo_translate(cr_, x, y);
  cairo_rotate(cr_, rotation);
  cairo_scale(cr_, rx, ry);
  addArc(cr_, 0, 0, 1, a0, a1, counterClockwise);
  cairo_set_matrix(cr_, &saved);
}

void Canvas::rect(double x, double y, double w, double h) {
  if (singular() || !finite({x, y, w, h})) return;
  cairo_rectangle(cr_, x, y, w, h);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius) {
  roundRect(x, y, w, h, {radius, radius, radius, radius});
}

void Canvas::roundRect(double x, double y, double w, double h, std::array<double, 4> radii) {
  if (singular() || !finite({x, y, w, h, radii[0], radii[1], radii[2], radii[3]})) return;
  // Negative radii become square corners.
  for (double& r : radii) r = std::max(0.0, r);
  enum { TopLeft, TopRight, BottomRight, BottomLeft };
  // A negative size draws the mirrored rectangle; its corners trade places.
  if (w < 0) {
    x += w;
    w = -w;
    std::swap(radii[TopLeft], radii[TopRight]);
    std::swap(radii[BottomLeft], radii[BottomRight]);
  }
  if (h < 0) {
    y += h;
    h = -h;
    std::swap(radii[TopLeft], radii[BottomLeft]);
    std::swap(radii[TopRight], radii[BottomRight]);
  }
  // Radii that do not fit along a side all shrink by the same factor.
  double factor = 1;
  // With a side of 10 and two radii of 8 the factor is 10 / 16 = 0.625, making both 5. The sum is
  // above the side, which is not negative here, so the division is never by zero.
  auto fit = [&](double side, double r1, double r2) {
    if (r1 + r2 > side) factor = std::min(factor, side / (r1 + r2));
  };
  fit(w, radii[TopLeft], radii[TopRight]);
  fit(w, radii[BottomLeft], radii[BottomRight]);
  fit(h, radii[TopLeft], radii[BottomLeft]);
  fit(h, radii[TopRight], radii[BottomRight]);
  // Waits for all four sides, so the tightest one sets the scale and the corners keep their
  // proportions.
  for (double& r : radii) r *= factor;

  constexpr double pi = std::numbers::pi;
  double tl = radii[TopLeft], tr = radii[TopRight], br = radii[BottomRight], bl = radii[BottomLeft];
  // Starts on the top edge past the first corner and goes clockwise. The straight sides need no
  // calls: Cairo joins the end of one arc to the start of the next, and a radius of 0 leaves a
  // sharp corner.
  cairo_move_to(cr_, x + tl, y);
  cairo_arc(cr_, x + w - tr, y + tr, tr, -pi / 2, 0);
  cairo_arc(cr_, x + w - br, y + h - br, br, 0, pi / 2);
  cairo_arc(cr_, x + bl, y + h - bl, bl, pi / 2, pi);
  cairo_arc(cr_, x + tl, y + tl, tl, pi, 3 * pi / 2);
  cairo_close_path(cr_);
}

void Canvas::closePath() { cairo_close_path(cr_); }

// Painting --------------------------------------------------------------------------------------

void Canvas::applyPaint(const Paint& paint) {
  if (const Color* color = std::get_if<Color>(&paint)) {
    cairo_set_source_rgba(cr_, color->r, color->g, color->b, color->a * state_->globalAlpha);
  } else if (cairo_pattern_t* pattern = std::get<Gradient>(paint).pattern();
             pattern && cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source(cr_, pattern);  // set now, so it lies in the user space of this fill
  } else {
    // A broken pattern would put the whole context in an error state and stop all drawing.
    cairo_set_source_rgba(cr_, 0, 0, 0, 0);
  }
}

void Canvas::applyStrokeState() {
  // Both tables are indexed by the enum's number, so their order has to follow that of LineCap and
  // LineJoin.
  static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                              CAIRO_LINE_CAP_SQUARE};
  static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                CAIRO_LINE_JOIN_BEVEL};
  cairo_set_line_width(cr_, state_->lineWidth);
  cairo_set_line_cap(cr_, caps[static_cast<int>(state_->cap)]);
  cairo_set_line_join(cr_, joins[static_cast<int>(state_->join)]);
  cairo_set_miter_limit(cr_, state_->miterLimit);
  // Cairo refuses a dash of nothing but zeros (and stops drawing altogether); it is a solid line.
  const double* dash = state_->dash.data();
  // An empty pattern counts as solid too, and a count of 0 switches dashing off in Cairo.
  bool solid = std::all_of(dash, dash + state_->dashCount, [](double d) { return d == 0; });
  cairo_set_dash(cr_, dash, solid ? 0 : static_cast<int>(state_->dashCount), state_->dashOffset);
}

// A gradient cannot carry the global opacity itself, so it is drawn into a group first.
void Canvas::paintSource(const Paint& paint, const std::function<void(cairo_t*)>& draw) {
  // Callers can leave the singular and opacity checks to this line; returning here keeps the
  // current path as it was.
  if (singular() || state_->globalAlpha <= 0) return;
  // Colours have the opacity multiplied in by applyPaint, and at full opacity a gradient needs
  // none, so both skip the cost of a group.
  bool throughGroup = std::holds_alternative<Gradient>(paint) && state_->globalAlpha < 1;
  if (throughGroup) cairo_push_group(cr_);
  // Has to follow the push: popping the group brings back the earlier graphics state, and the
  // source set inside is gone by then.
  applyPaint(paint);
  draw(cr_);
  if (throughGroup) {
    // The finished group becomes the source and is laid down once at the global opacity.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, state_->globalAlpha);
  }
}

void Canvas::paintWith(const Paint& paint, const std::function<void(cairo_t*)>& draw) {
  // Declared before the save so that its destructor runs after the restore, when the matrix is
  // back to what it was at the copy.
  DetachedPath detached(cr_);
  cairo_save(cr_);
  paintSource(paint, draw);
  cairo_restore(cr_);
}

// The path survives the fill, so a stroke() or clip() can follow on the same shape until
// beginPath() is called.
void Canvas::fill(FillRule rule) {
  cairo_set_fill_rule(cr_, toCairo(rule));
  paintSource(state_->fill, [](cairo_t* cr) { cairo_fill_preserve(cr); });
}

void Canvas::stroke() {
  // Set at each stroke, since the setters change just the State and not Cairo.
  applyStrokeState();
  paintSource(state_->stroke, [](cairo_t* cr) { cairo_stroke_preserve(cr); });
}

void Canvas::clip(FillRule rule) {
  if (singular()) return;
  cairo_set_fill_rule(cr_, toCairo(rule));
  // Cuts the present clip down further and cannot widen it; restore() brings the earlier one back.
  // The path stays.
  cairo_clip_preserve(cr_);
}

void Canvas::fillRect(double x, double y, double w, double h) {
  if (!finite({x, y, w, h})) return;
  paintWith(state_->fill, [&](cairo_t* cr) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  });
}

void Canvas::clearRect(double x, double y, double w, double h) {
  if (singular() || !finite({x, y, w, h})) return;
  DetachedPath detached(cr_);
  cairo_save(cr_);
  // This operator wipes pixels to transparent whatever the fill style or global opacity. The clip
  // still limits it.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::drawImage(const Image& image, double dx, double dy) {
  drawImage(image, 0, 0, image.width(), image.height(), dx, dy, image.width(), image.height());
}

void Canvas::drawImage(const Image& image, double dx, double dy, double dw, double dh) {
  drawImage(image, 0, 0, image.width(), image.height(), dx, dy, dw, dh);
}

void Canvas::drawImage(const Image& image, double sx, double sy, double sw, double sh, double dx,
                       double dy, double dw, double dh) {
  if (!image.valid() || singular() || state_->globalAlpha <= 0) return;
  if (!finite({sx, sy, sw, sh, dx, dy, dw, dh})) return;
  // Rectangles with a negative size are the same rectangles measured from the other corner.
  auto normalise = [](double& start, double& size) {
    if (size < 0) {
      start += size;
      size = -size;
    }
  };
  normalise(sx, sw);
  normalise(sy, sh);
  normalise(dx, dw);
  normalise(dy, dh);
  // Besides skipping empty drawings, this keeps the two divisions below from dividing by zero.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // A source rectangle reaching past the image shrinks to the image, and the destination with it.
  double scaleX = dw / sw, scaleY = dh / sh;
  // For an image 10 wide, a source from -5 with width 10, drawn at 0 with width 20, has scale 2.
  // It shrinks to 0 to 5, and the destination to 10 to 20, so the visible part stays where it was.
  double left = std::max(sx, 0.0), top = std::max(sy, 0.0);
  double right = std::min(sx + sw, static_cast<double>(image.width()));
  double bottom = std::min(sy + sh, static_cast<double>(image.height()));
  if (right <= left || bottom <= top) return;
  dx += (left - sx) * scaleX;
  dy += (top - sy) * scaleY;
  sx = left;
  sy = top;
  sw = right - left;
  sh = bottom - top;
  dw = sw * scaleX;
  dh = sh * scaleY;
  bool wholeImage = sx == 0 && sy == 0 && sw == image.width() && sh == image.height();
  // A part of the image is cut out as its own surface so that padding repeats its own edge pixels
  // rather than bleeding in its neighbours.
  cairo_surface_t* source = wholeImage ? cairo_surface_reference(image.surface())
                                       : cairo_surface_create_for_rectangle(image.surface(), sx, sy, sw, sh);
  DetachedPath detached(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, dx, dy);
  // From here one unit is one source pixel, so the rectangle 0, 0, sw, sh covers exactly the
  // destination.
  cairo_scale(cr_, dw / sw, dh / sh);
  cairo_set_source_surface(cr_, source, 0, 0);
  // Filter and extend belong to the pattern Cairo made for this source, so they can be set only
  // once the source is in place.
  cairo_pattern_t* pattern = cairo_get_source(cr_);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, 0, 0, sw, sh);
  // Padding repeats the edge pixels without end, so the clip is what confines the paint to the
  // destination.
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, state_->globalAlpha);
  cairo_restore(cr_);
  // Gives back our own reference, taken by either branch above; without it each drawing would leak
  // one.
  cairo_surface_destroy(source);
}

// Text ------------------------------------------------------------------------------------------

namespace {

// A label as looked up (the text borrowed) and as kept (the text owned).
struct LabelView {
  double size = 0;
  int weight = 0;
  const std::string* family = nullptr;  // kept family names compare by address
  std::string_view text;
  bool operator==(const LabelView&) const = default;
};

struct LabelKey {
  double size = 0;
  int weight = 0;
  const std::string* family = nullptr;
  std::string text;
  // The view borrows the key's text and is valid only while the key lives.
  LabelView view() const { return {size, weight, family, text}; }
};

struct LabelHash {
  using is_transparent = void;
  // Folds the fields into the text's hash one by one. The overload for LabelKey goes through here
  // too: a borrowed and an owned label with equal fields must hash alike, or lookups by view would
  // miss.
  std::size_t operator()(const LabelView& label) const {
    std::size_t h = std::hash<std::string_view>{}(label.text);
    for (std::size_t part : {std::hash<double>{}(label.size), std::hash<int>{}(label.weight),
                             std::hash<const void*>{}(label.family)}) {
      h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
  }
  std::size_t operator()(const LabelKey& label) const { return (*this)(label.view()); }
};

struct LabelEqual {
  using is_transparent = void;
  // Brings either kind of label to a view, so one comparison serves each pairing of kept and
  // looked-up labels.
  static LabelView viewOf(const LabelView& label) { return label; }
  static LabelView viewOf(const LabelKey& label) { return label.view(); }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const { return viewOf(a) == viewOf(b); }
};

// Labels are drawn again every frame with the same text and font, so the layouts of this thread's
// recent labels are kept; the cache starts afresh when it grows past a screenful of labels. Looking
// a label up allocates nothing.
const TextLayout& cachedLayout(std::string_view text, double size, int weight, const std::string* family) {
  thread_local std::unordered_map<LabelKey, TextLayout, LabelHash, LabelEqual> cache;
  if (auto found = cache.find(LabelView{size, weight, family, text}); found != cache.end()) return found->second;
  // Clearing ends the life of earlier layouts, so a returned reference must not be held across
  // another call. The drawing methods fetch a layout and use it at once.
  if (cache.size() >= 256) cache.clear();
  TextStyle style;
  style.size = size;
  style.weight = weight;
  style.family = *family;
  // Here the text is copied, since the caller's view may be gone by the next lookup.
  return cache.try_emplace(LabelKey{size, weight, family, std::string(text)}, std::string(text), style).first->second;
}

}  // namespace

// Where the layout's top-left corner goes so that (x, y) is its anchor under the align and baseline.
static std::pair<double, double> textOrigin(const TextSize& size, TextAlign align, TextBaseline baseline,
                                            double x, double y) {
  // For a layout 40 wide and 20 high with its baseline at 15, anchored at (100, 50), Center with
  // Middle gives (80, 40), and Center with Alphabetic gives (80, 35).
  switch (align) {
    case TextAlign::Left: break;
    case TextAlign::Center: x -= size.width / 2; break;
    case TextAlign::Right: x -= size.width; break;
  }
  switch (baseline) {
    case TextBaseline::Alphabetic: y -= size.baseline; break;
    case TextBaseline::Top: break;
    case TextBaseline::Middle: y -= size.height / 2; break;
    case TextBaseline::Bottom: y -= size.height; break;
  }
  return {x, y};
}

void Canvas::fillText(std::string_view text, double x, double y) {
  if (!finite({x, y}) || text.empty()) return;
  const TextLayout& layout = cachedLayout(text, state_->fontSize, state_->fontWeight, state_->fontFamily);
  auto [left, top] = textOrigin(layout.size(), state_->textAlign, state_->textBaseline, x, y);
  // The layout gets the canvas and the fill paint, not a bare Cairo context.
  layout.fill(*this, left, top, state_->fill);
}

void Canvas::strokeText(std::string_view text, double x, double y) {
  if (!finite({x, y}) || text.empty()) return;
  const TextLayout& layout = cachedLayout(text, state_->fontSize, state_->fontWeight, state_->fontFamily);
  auto [left, top] = textOrigin(layout.size(), state_->textAlign, state_->textBaseline, x, y);
  // The line width is handed over with the paint, as applyStrokeState has not been called here.
  layout.stroke(*this, left, top, state_->stroke, state_->lineWidth);
}

double Canvas::measureText(std::string_view text) {
  if (text.empty()) return 0;
  // Uses the same cached layout as drawing does, so measuring a label and then drawing it lays it
  // out once. The width is in untransformed units.
  return cachedLayout(text, state_->fontSize, state_->fontWeight, state_->fontFamily).size().width;
}

}  // namespace sproutle::host

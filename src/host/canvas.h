#pragma once
// A thin wrapper over a Cairo context with canvas-like state: separate fill and stroke styles,
// line width (default 1), cap (default butt), join (default miter), dash, global opacity and the
// transform, all saved and restored together. What a drawing leaves set stays set.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace sproutle::host {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;  // each 0..1
  bool operator==(const Color&) const = default;
};

// "#rgb", "#rrggbb", "#rrggbbaa", "rgba(r,g,b,a)" (r,g,b 0..255, a 0..1) and "rgb(r,g,b)".
std::optional<Color> parseColor(std::string_view text);
// Parses or answers `fallback` (opaque black by default).
Color colorOr(std::string_view text, Color fallback = {});

// A linear or two-circle radial gradient; shared, immutable once its stops are added.
class Gradient {
 public:
  static Gradient linear(double x0, double y0, double x1, double y1);
  static Gradient radial(double x0, double y0, double r0, double x1, double y1, double r1);
  Gradient& addStop(double offset, Color color);
  Gradient& addStop(double offset, std::string_view color) { return addStop(offset, colorOr(color)); }
  cairo_pattern_t* pattern() const { return pattern_.get(); }

 private:
  std::shared_ptr<cairo_pattern_t> pattern_;
};

using Paint = std::variant<Color, Gradient>;

// An ARGB32 (premultiplied) image in device pixels: the frame, an off-screen sprite or an icon.
class Image {
 public:
  Image() = default;
  Image(int width, int height);  // cleared to transparent
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return surface_ != nullptr; }
  cairo_surface_t* surface() const { return surface_.get(); }
  // Unpremultiplied colour of one pixel (transparent outside the image).
  Color pixel(int x, int y) const;
  const unsigned char* data() const;  // rows of `stride()` bytes, native-endian ARGB32
  unsigned char* data();
  int stride() const;
  void markDirty();  // after writing through data()
  void clear();
  bool writePng(const std::string& path) const;

 private:
  std::shared_ptr<cairo_surface_t> surface_;
  int width_ = 0, height_ = 0;
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class FillRule { NonZero, EvenOdd };
enum class TextAlign { Left, Center, Right };
enum class TextBaseline { Alphabetic, Top, Middle, Bottom };

struct Font {
  double size = 16;  // pixels
  int weight = 600;  // 600 normal text, 700 bold
  std::string family = "Fredoka";
};

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + c y + e, y' = b x + d y + f
};

class Canvas {
 public:
  explicit Canvas(Image& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Image& target() { return *target_; }

  // State.
  void save();
  void restore();
  void setFillStyle(const Paint& paint);
  void setFillStyle(std::string_view color) { setFillStyle(Paint{colorOr(color)}); }
  void setStrokeStyle(const Paint& paint);
  void setStrokeStyle(std::string_view color) { setStrokeStyle(Paint{colorOr(color)}); }
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setLineDash(std::vector<double> dash, double offset = 0);
  void setGlobalAlpha(double alpha);
  void setFont(const Font& font);
  void setTextAlign(TextAlign align);
  void setTextBaseline(TextBaseline baseline);
  double lineWidth() const;
  double globalAlpha() const;
  const Paint& fillStyle() const;
  const Paint& strokeStyle() const;

  // Transform (applies to paths and images drawn afterwards).
  void translate(double x, double y);
  void scale(double sx, double sy);
  void rotate(double radians);
  void transform(const Matrix& m);
  void setTransform(const Matrix& m);
  void resetTransform();
  Matrix getTransform() const;

  // Path.
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void quadTo(double cx, double cy, double x, double y);
  void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void arc(double x, double y, double r, double a0, double a1, bool counterClockwise = false);
  void ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1,
               bool counterClockwise = false);
  void rect(double x, double y, double w, double h);
  void roundRect(double x, double y, double w, double h, double radius);
  // Radii for the top-left, top-right, bottom-right and bottom-left corners.
  void roundRect(double x, double y, double w, double h, std::array<double, 4> radii);
  void closePath();

  // Painting.
  void fill(FillRule rule = FillRule::NonZero);
  void stroke();
  void clip(FillRule rule = FillRule::NonZero);
  void fillRect(double x, double y, double w, double h);
  void clearRect(double x, double y, double w, double h);
  void drawImage(const Image& image, double dx, double dy);
  void drawImage(const Image& image, double dx, double dy, double dw, double dh);
  void drawImage(const Image& image, double sx, double sy, double sw, double sh, double dx, double dy,
                 double dw, double dh);

  // Single-line text in the current font, aligned by the current align and baseline.
  void fillText(std::string_view text, double x, double y);
  void strokeText(std::string_view text, double x, double y);
  double measureText(std::string_view text);

  // Runs `draw` with the source set to `paint` at the current opacity and the canvas's own path set
  // aside: whatever `draw` paints with the source lands like a fill (text and custom shapes use it).
  // Skipped while the transform is singular.
  void paintWith(const Paint& paint, const std::function<void(cairo_t*)>& draw);
  // Sets the current line width, cap, join, miter limit and dash on the raw context.
  void applyStrokeState();

  cairo_t* raw() { return cr_; }

 private:
  struct State;
  void applyPaint(const Paint& paint);
  void paintSource(const Paint& paint, const std::function<void(cairo_t*)>& draw);
  void setMatrix(const Matrix& m);
  bool singular() const;
  Image* target_;
  cairo_t* cr_;
  std::vector<State> stack_;
  std::unique_ptr<State> state_;
};

// Restores the canvas state when it leaves scope.
class CanvasSaver {
 public:
  explicit CanvasSaver(Canvas& canvas) : canvas_(canvas) { canvas_.save(); }
  ~CanvasSaver() { canvas_.restore(); }
  CanvasSaver(const CanvasSaver&) = delete;
  CanvasSaver& operator=(const CanvasSaver&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace sproutle::host

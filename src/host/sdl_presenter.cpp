/*
 * Puts finished frames into an SDL window along one of two paths: copied into the window's own
 * surface, or uploaded to a texture that SDL's renderer draws. openPresenter picks the path from a
 * forced choice or from signs that drawing would run on the CPU anyway. Both presenters clip the
 * changed region with bandsInside, and widen it to the whole frame when their target holds no
 * earlier pixels. The pacer at the end works out when the next frame is due, apart from the
 * presenters.
 */
#include "host/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace sproutle::host {

namespace {

// More separate bands than this cost more in calls than they save in pixels.
constexpr int kMostBands = 32;

// Clamping comes first so that a value outside 0 to 1 cannot wrap in the cast. 0.5 gives 127.5,
// which rounds to 128.
Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// The parts of the changed region that lie inside a `width` x `height` window, as bands.
std::vector<SDL_Rect> bandsInside(const PixelRegion* changed, int width, int height) {
  std::vector<SDL_Rect> out;
  // A null region means that the whole frame changed, unlike an empty region, which yields no
  // bands.
  if (!changed) {
    if (width > 0 && height > 0) out.push_back({0, 0, width, height});
    return out;
  }
  std::vector<PixelRect> bands;
  changed->bands(kMostBands, bands);
  for (const PixelRect& band : bands) {
    const int x0 = std::max(band.x, 0), y0 = std::max(band.y, 0);
    const int x1 = std::min(band.x + band.w, width), y1 = std::min(band.y + band.h, height);
    // A band from x = -10 that is 30 wide becomes 0 to 20. One wholly outside ends with x1 <= x0
    // and is dropped, so callers get only rectangles they can copy without further checks.
    if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return out;
}

// The renderer's GL string ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty when it draws without GL.
std::string glRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  const std::string name = info.name;
  // Matches the prefix only, so "opengles2" passes as well. Other renderers have no GL context to
  // ask for a string.
  if (name.rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : std::string{};
}

// Copies the frame into the window's own pixels and sends the changed bands to the display.
class SurfacePresenter final : public SdlPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  bool open(std::string& error) {
    if (!surface()) {
      error = std::string("cannot use the window's surface: ") + SDL_GetError();
      return false;
    }
    return true;
  }

  PresentPath path() const override { return PresentPath::Surface; }
  bool waitsForDisplay() const override { return false; }
  void outputSize(int& width, int& height) const override { SDL_GetWindowSizeInPixels(window_, &width, &height); }

  void clear(Color color) override {
    SDL_Surface* target = surface();
    if (!target) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, channel(color.r), channel(color.g), channel(color.b)));
    SDL_UpdateWindowSurface(window_);
  }

  void present(const Image& frame, const PixelRegion* changed) override {
    SDL_Surface* target = surface();
    if (!target || !frame.valid()) return;
    // A new window surface holds nothing of the frames before.
    if (fresh_) changed = nullptr;
    const int width = std::min(target->w, frame.width()), height = std::min(target->h, frame.height());
    const std::vector<SDL_Rect> bands = bandsInside(changed, width, height);
    if (bands.empty()) return;
    const auto* pixels = frame.data();
    // Both formats keep colour in the same bytes of a 32-bit pixel as the frame does, so rows can
    // be copied unchanged. Other layouts go through SDL_ConvertPixels.
    const bool sameLayout = target->format->format == SDL_PIXELFORMAT_RGB888 ||
                            target->format->format == SDL_PIXELFORMAT_ARGB8888;
    auto* out = static_cast<Uint8*>(target->pixels);
    for (const SDL_Rect& band : bands) {
      const Uint8* from = pixels + band.y * frame.stride() + band.x * 4;
      Uint8* to = out + band.y * target->pitch + band.x * target->format->BytesPerPixel;
      if (sameLayout) {
        // Copied row by row because the surface's pitch and the frame's stride may differ.
        for (int row = 0; row < band.h; ++row) {
          std::memcpy(to + row * target->pitch, from + row * frame.stride(), static_cast<std::size_t>(band.w) * 4);
        }
      } else {
        SDL_ConvertPixels(band.w, band.h, SDL_PIXELFORMAT_ARGB8888, from, frame.stride(), target->format->format, to,
                          target->pitch);
      }
    }
    if (fresh_ || !changed) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, bands.data(), static_cast<int>(bands.size()));
    }
    fresh_ = false;
  }

  // Sends the surface's present pixels again without needing the frame. While fresh_ is set no
  // frame has been copied in, so there is nothing to repeat.
  void showAgain() override {
    if (surface_ && !fresh_) SDL_UpdateWindowSurface(window_);
  }

  // SDL owns the window surface and invalidates it on a size change, so the pointer is dropped,
  // not freed. The next surface() call fetches the new one.
  void resized() override {
    surface_ = nullptr;
    fresh_ = true;
  }

 private:
  // Fetches the surface on first use and after resized(). A failed fetch leaves null, so the next
  // call tries again.
  SDL_Surface* surface() {
    if (!surface_) {
      surface_ = SDL_GetWindowSurface(window_);
      fresh_ = true;
    }
    return surface_;
  }

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  bool fresh_ = true;
};

// Uploads the changed bands into a streaming texture and shows it with SDL's renderer.
class GpuPresenter final : public SdlPresenter {
 public:
  // Takes over the renderer, which the destructor destroys. A software renderer is not counted as
  // waiting for the display, even if it reports vsync.
  explicit GpuPresenter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    }
  }
  ~GpuPresenter() override {
    // The texture belongs to the renderer, so it has to go first; destroying the renderer frees
    // its textures too.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  PresentPath path() const override { return PresentPath::Gpu; }
  bool waitsForDisplay() const override { return vsync_; }
  void outputSize(int& width, int& height) const override { SDL_GetRendererOutputSize(renderer_, &width, &height); }

  void clear(Color color) override {
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }

  void present(const Image& frame, const PixelRegion* changed) override {
    if (!frame.valid()) return;
    if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                   frame.height());
      // After a failed creation the size is zero and texture_ null, so the next present tries
      // again.
      textureWidth_ = texture_ ? frame.width() : 0;
      textureHeight_ = texture_ ? frame.height() : 0;
      if (!texture_) return;
      // The frame replaces what is beneath it; its alpha is not blended.
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      changed = nullptr;  // a new texture holds nothing yet
    }
    const std::vector<SDL_Rect> bands = bandsInside(changed, frame.width(), frame.height());
    if (bands.empty()) return;
    for (const SDL_Rect& band : bands) {
      SDL_UpdateTexture(texture_, &band, frame.data() + band.y * frame.stride() + band.x * 4, frame.stride());
    }
    showAgain();
  }

  // Draws the whole texture even when one band changed, since the back buffer's content is not
  // kept after a present. Null rectangles stretch the texture over the whole output if the sizes
  // differ.
  void showAgain() override {
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void resized() override {}

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool vsync_ = false;
};

std::unique_ptr<SdlPresenter> openSurface(SDL_Window* window, std::string& error) {
  // Off, SDL copies into the window itself instead of through a texture of its renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // open() asks for the window's surface, so the hint must be set before it.
  auto presenter = std::make_unique<SurfacePresenter>(window);
  if (!presenter->open(error)) return nullptr;
  return presenter;
}

}  // namespace

std::optional<PresentPath> forcedPresentPath(const char* setting) {
  if (!setting) return std::nullopt;
  const std::string_view value = setting;
  if (value == "surface") return PresentPath::Surface;
  if (value == "gpu") return PresentPath::Gpu;
  return std::nullopt;
}

bool softwareRasterizer(std::string_view rendererName, std::string_view glRenderer) {
  if (rendererName == "software") return true;
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

bool surelyDrawsOnCpu(const std::function<const char*(const char*)>& setting, bool gpu) {
  auto is = [&](const char* name, std::initializer_list<std::string_view> values) {
    const char* value = setting(name);
    if (!value) return false;
    for (std::string_view v : values) {
      if (v == value) return true;
    }
    return false;
  };
  const char* alwaysSoftware = setting("LIBGL_ALWAYS_SOFTWARE");
  // A value such as "1" counts as on; empty, "0" and "false" do not.
  if (alwaysSoftware && *alwaysSoftware && std::string_view(alwaysSoftware) != "0" &&
      std::string_view(alwaysSoftware) != "false") {
    return true;
  }
  return is("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swrast"}) || is("SDL_RENDER_DRIVER", {"software"}) || !gpu;
}

bool machineHasGpu() {
#ifdef __linux__
  std::error_code failed;
  // With the error code, a missing directory gives an empty loop instead of an exception.
  // "renderD128" counts as a GPU, "card0" does not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// A forced path is used or fails; it does not switch to the other. Without one, a refused path
// leads to the next. Since `error` may keep the message of an earlier refusal, success shows in
// the returned pointer, not in an empty `error`.
std::unique_ptr<SdlPresenter> openPresenter(SDL_Window* window, std::optional<PresentPath> forced, std::string& error) {
  if (forced == PresentPath::Surface) return openSurface(window, error);
  if (!forced && surelyDrawsOnCpu([](const char* name) { return SDL_getenv(name); }, machineHasGpu())) {
    if (auto surface = openSurface(window, error)) return surface;
  }

  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    if (!forced) return openSurface(window, error);
    error = std::string("cannot create the drawing surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const std::string name = info.name ? info.name : "";
  // The GL string can be read only once a renderer exists, so this check follows creation.
  if (!forced && softwareRasterizer(name, glRendererOf(renderer))) {
    // SDL does not allow a renderer and a window surface on the same window, so the renderer goes
    // before the surface is requested.
    SDL_DestroyRenderer(renderer);
    std::string surfaceError;
    if (auto surface = openSurface(window, surfaceError)) return surface;
    // The window's surface is refused after all: the renderer still shows frames.
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
      error = surfaceError;
      return nullptr;
    }
  }
  return std::make_unique<GpuPresenter>(renderer);
}

// Counts from the previous due time, not from now, so small delays do not add up. With a period of
// 16, next(100) gives 116 and next(117) gives 132, not 133. After a long stall, next(200) finds
// 148 already past and gives 216. A negative dueMs_ means no rhythm has begun.
double FramePacer::next(double nowMs) {
  dueMs_ = dueMs_ < 0 ? nowMs + periodMs_ : dueMs_ + periodMs_;
  if (dueMs_ <= nowMs) dueMs_ = nowMs + periodMs_;  // more than a period late: count again from now
  return dueMs_;
}

// A rate of 0 or less counts as unknown and is taken as 60 Hz, about 16.7 ms; 144 Hz gives about
// 6.9 ms.
double refreshPeriodMs(int refreshRateHz) { return refreshRateHz > 0 ? 1000.0 / refreshRateHz : 1000.0 / 60.0; }

}  // namespace sproutle::host

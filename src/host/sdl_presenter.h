#pragma once
// How finished frames reach the real window. With a real GPU, SDL's accelerated renderer uploads
// the frame and shows it in step with the display. With a software rasterizer (Mesa's llvmpipe or
// softpipe, or SDL's own software renderer) that costs far more than the drawing itself, so the
// frame is copied straight into the window's surface instead, only in the bands that changed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/canvas.h"
#include "host/pixel_region.h"

struct SDL_Window;

namespace sproutle::host {

enum class PresentPath { Surface, Gpu };

// SPROUTLE_PRESENT: "surface" or "gpu" forces a path; anything else leaves the choice to the machine.
std::optional<PresentPath> forcedPresentPath(const char* setting);
// Whether SDL's renderer `rendererName` ("opengl", "software", ...), drawing through the GL
// renderer string `glRenderer` (empty when it has none), rasterizes on the CPU.
bool softwareRasterizer(std::string_view rendererName, std::string_view glRenderer);

// What can be known without loading a GL driver (which costs hundreds of milliseconds when it is
// Mesa's llvmpipe): GL would surely draw on the CPU when the user asked for that
// (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER=llvmpipe|softpipe, SDL_RENDER_DRIVER=software) or when the
// machine has no GPU to draw with. `setting` reads an environment variable (null when unset).
bool surelyDrawsOnCpu(const std::function<const char*(const char*)>& setting, bool machineHasGpu);
// Whether the machine has a GPU render node (/dev/dri/renderD*). True where that cannot be told.
bool machineHasGpu();

class SdlPresenter {
 public:
  virtual ~SdlPresenter() = default;
  virtual PresentPath path() const = 0;
  // Whether showing a frame waits for the display's refresh (vsync).
  virtual bool waitsForDisplay() const = 0;
  // The window's size in device pixels.
  virtual void outputSize(int& width, int& height) const = 0;
  // Fills the window with one colour (before the first frame).
  virtual void clear(Color color) = 0;
  // Shows `frame`; only the pixels in `changed` differ from the frame shown before (all of them
  // when `changed` is null).
  virtual void present(const Image& frame, const PixelRegion* changed) = 0;
  // Shows the last frame again (the window was uncovered).
  virtual void showAgain() = 0;
  // The window changed size: its pixels must be sent whole next time.
  virtual void resized() = 0;
};

// Opens the presenter that suits the machine, or the one `forced` names. Null with `error` set
// when neither can be opened.
std::unique_ptr<SdlPresenter> openPresenter(SDL_Window* window, std::optional<PresentPath> forced, std::string& error);

// The moments frames are drawn at when nothing waits for the display: one refresh period apart,
// counted from a fixed start so that late wake-ups do not add up; a frame more than one period late
// starts the count again from now rather than rushing to catch up.
class FramePacer {
 public:
  explicit FramePacer(double periodMs = 1000.0 / 60.0) : periodMs_(periodMs) {}
  void setPeriod(double periodMs) { periodMs_ = periodMs > 0 ? periodMs : 1000.0 / 60.0; }
  double period() const { return periodMs_; }
  // A frame ran at `nowMs`: when the next one is due.
  double next(double nowMs);
  // Starts the count again: the next frame is due at once.
  void restart() { dueMs_ = -1; }
  double due() const { return dueMs_ < 0 ? 0 : dueMs_; }

 private:
  double periodMs_;
  double dueMs_ = -1;
};

// The display's refresh period in ms from its refresh rate in Hz; 60 Hz when unknown.
double refreshPeriodMs(int refreshRateHz);

}  // namespace sproutle::host

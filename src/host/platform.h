#pragma once
// Every host service the game layers use, behind one interface. Two implementations: the SDL
// platform (a real window) and the headless platform (virtual time, an offscreen surface).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/audio.h"
#include "host/canvas.h"
#include "host/local_time.h"
#include "host/pixel_region.h"
#include "host/store.h"

namespace sproutle::host {

struct WindowSize {
  double width = 560, height = 900;  // logical pixels
  double scale = 1;                  // device pixels per logical pixel
  bool operator==(const WindowSize&) const = default;
};

// What the window tells the game. All calls arrive on the interface thread.
class PlatformEvents {
 public:
  virtual ~PlatformEvents() = default;
  virtual void onPointerDown(double /*x*/, double /*y*/) {}
  virtual void onPointerUp(double /*x*/, double /*y*/) {}
  virtual void onPointerMove(double /*x*/, double /*y*/) {}
  virtual void onWheel(double /*x*/, double /*y*/, double /*deltaY*/) {}  // logical pixels, down > 0
  virtual void onKeyDown(const std::string& /*key*/) {}                 // "Escape", "Enter", "Backspace", ...
  virtual void onTextInput(const std::string& /*utf8*/) {}
  virtual void onResize(const WindowSize& /*size*/) {}
  virtual void onHidden() {}
  virtual void onVisible() {}
  virtual void onFocus() {}
  virtual void onClosing() {}
};

using TimerId = std::uint64_t;

// The pointer's look over the window: the hand over what can be pressed, the arrow elsewhere.
enum class Cursor { Arrow, Hand };
using FrameFn = std::function<void(double timestampMs)>;

// True for the link schemes the program may hand to the browser: http, https, mailto and tel.
bool isOpenableLink(std::string_view url);
// Whole number with "," every three digits ("en-US"): 1234567 -> "1,234,567".
std::string groupEnUS(long long value);

class Platform {
 public:
  virtual ~Platform() = default;

  // Clocks.
  virtual double monotonicMs() const = 0;  // same base as frame timestamps
  virtual double wallClockMs() const = 0;  // since 1970-01-01 UTC
  LocalTime localNow() const { return localTimeOf(wallClockMs()); }

  // Timers and frames; callbacks run on the interface thread.
  virtual TimerId setTimeout(double ms, std::function<void()> fn) = 0;
  virtual TimerId setInterval(double ms, std::function<void()> fn) = 0;
  virtual void clearTimer(TimerId id) = 0;
  // Called once per display refresh while the window is shown, until removed.
  virtual TimerId addFrameListener(FrameFn fn) = 0;
  virtual void removeFrameListener(TimerId id) = 0;

  // Window and input.
  virtual WindowSize windowSize() const = 0;
  virtual void setEvents(PlatformEvents* events) = 0;
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  virtual void setCursor(Cursor /*cursor*/) {}
  // Shows a finished frame of windowSize() * scale device pixels.
  virtual void present(const Image& frame) = 0;
  // The same, where only the pixels in `changed` differ from the frame presented before: a
  // platform may send just those. Without its own way, the whole frame is shown.
  virtual void present(const Image& frame, const PixelRegion& changed) {
    (void)changed;
    present(frame);
  }

  // Services.
  virtual Store& store() = 0;
  virtual AudioOutput* audio() = 0;  // null when the platform has no audio output
  virtual bool writeClipboard(const std::string& text) = 0;
  // Hands http, https, mailto and tel links to the browser; refuses every other scheme.
  bool openLink(const std::string& url) { return isOpenableLink(url) && openUrl(url); }
  virtual void randomBytes(std::uint8_t* out, std::size_t count) = 0;  // cryptographically strong
  virtual double random() = 0;                                          // uniform in [0, 1)
  virtual std::string groupLocale(long long value) const = 0;            // the user's digit grouping
  std::string groupEnUSNumber(long long value) const { return groupEnUS(value); }
  virtual bool reducedMotion() const = 0;

 protected:
  virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace sproutle::host

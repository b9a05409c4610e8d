#pragma once
// The platform with a real window, through SDL: the window of the game, frames paced by the
// display, timers on the interface thread, input, clipboard, links, the audio device.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "host/digit_grouping.h"
#include "host/driven_window.h"
#include "host/frame_listeners.h"
#include "host/platform.h"
#include "host/sdl_audio.h"
#include "host/sdl_presenter.h"
#include "host/task_mailbox.h"
#include "host/timer_queue.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace sproutle::host {

struct SdlWindowOptions {
  double width = 560, height = 900;    // logical pixels at start
  std::optional<double> wallStartMs;   // pretend the wall clock started here (developers' --now)
  // Work done on another thread while the window system starts (the first frame can be drawn
  // meanwhile); it has finished when create() returns. It runs in the locale the program had when
  // create() was called, and must not change the environment.
  std::function<void()> alongside;
};

class SdlPlatform : public Platform, public DrivenWindow {
 public:
  static constexpr double kMinWidth = 360, kMinHeight = 520;
  static constexpr const char* kBackground = "#131824";

  // Opens the window, showing the background colour. Null with `error` set when it cannot.
  // The store is borrowed and must outlive the platform.
  static std::unique_ptr<SdlPlatform> create(Store& store, const SdlWindowOptions& options, std::string& error);
  // The size the window is asked to open at, before it is open: the window's size when no display
  // density or window manager changes it.
  static WindowSize askedSize(const SdlWindowOptions& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Runs the event loop until the window closes.
  void run();
  // Runs `task` on the interface thread soon. Safe from any thread, also after the window closed
  // (then the task is dropped).
  std::shared_ptr<TaskMailbox> mailbox() const { return mailbox_; }

  // Platform.
  double monotonicMs() const override;
  double wallClockMs() const override;
  TimerId setTimeout(double ms, std::function<void()> fn) override;
  TimerId setInterval(double ms, std::function<void()> fn) override;
  void clearTimer(TimerId id) override { timers_.cancel(id); }
  TimerId addFrameListener(FrameFn fn) override;
  void removeFrameListener(TimerId id) override { frames_.remove(id); }
  WindowSize windowSize() const override { return size_; }
  void setEvents(PlatformEvents* events) override { events_ = events; }
  void startTextInput() override;
  void stopTextInput() override;
  void setCursor(Cursor cursor) override;
  void present(const Image& frame) override;
  void present(const Image& frame, const PixelRegion& changed) override;
  Store& store() override { return store_; }
  AudioOutput* audio() override { return &audio_; }
  bool writeClipboard(const std::string& text) override;
  void randomBytes(std::uint8_t* out, std::size_t count) override;
  double random() override;
  std::string groupLocale(long long value) const override { return groupDigits(value, grouping_); }
  bool reducedMotion() const override { return reducedMotion_; }

  // DrivenWindow: advance waits real time while the loop runs; input is delivered as if it came
  // from the window.
  int advance(double ms) override;
  void pointerDown(double x, double y) override;
  void pointerUp(double x, double y) override;
  void pointerMove(double x, double y) override;
  void wheel(double x, double y, double deltaY) override;
  void keyDown(const std::string& key) override;
  void textInput(const std::string& utf8) override;
  void hide() override;
  void show() override;
  void focus() override;
  void close() override;
  bool closed() const override { return closed_; }
  void resize(double width, double height, double scale) override;
  std::string writeScreenshot(const std::string& path) const override;
  double firstFrameWallMs() const override { return firstFrameWallMs_; }

  // How frames reach the window on this machine.
  PresentPath presentPath() const { return presenter_->path(); }

 protected:
  bool openUrl(const std::string& url) override;

 private:
  explicit SdlPlatform(Store& store);
  std::string open(const SdlWindowOptions& options);
  std::string openWindow(const SdlWindowOptions& options);
  // Runs events, timers and frames until `untilMs` (monotonic) or until the window closes.
  int pump(double untilMs);
  bool runFrameIfDue();
  int waitTimeoutMs(double untilMs) const;
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  void setVisible(bool visible);
  void readSize();
  void noteFirstFrame();

  Store& store_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlPresenter> presenter_;
  SDL_Cursor* handCursor_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  Cursor cursor_ = Cursor::Arrow;
  FramePacer pacer_;
  double nextFrameAt_ = 0;
  bool presentedThisFrame_ = false;
  std::uint32_t wakeEvent_ = 0;
  std::shared_ptr<TaskMailbox> mailbox_;

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double wallOffsetMs_ = 0;
  TimerQueue timers_;
  FrameListeners frames_;
  TimerId nextId_ = 1;
  PlatformEvents* events_ = nullptr;
  WindowSize size_;
  bool visible_ = true;
  bool closed_ = false;
  bool textInput_ = false;
  bool reducedMotion_ = false;
  DigitGrouping grouping_;
  std::mt19937_64 random_;
  SdlAudioOutput audio_;
  Image lastFrame_;
  double firstFrameWallMs_ = 0;
};

}  // namespace sproutle::host

#pragma once
// The platform without a window: an offscreen frame of a given logical size and scale, no audio
// device, and virtual clocks that move only when advance() is called. Frames run every 1000/60 ms
// while the window counts as shown; timers run in due order. Tests of the game run on it.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/digit_grouping.h"
#include "host/driven_window.h"
#include "host/frame_listeners.h"
#include "host/platform.h"
#include "host/task_mailbox.h"
#include "host/timer_queue.h"

namespace sproutle::host {

struct HeadlessOptions {
  double width = 560, height = 900;  // logical pixels
  double scale = 1;
  double wallStartMs = 1767225600000;  // 2026-01-01T00:00:00Z
  std::uint64_t seed = 1;              // random numbers and random bytes are repeatable
};

class HeadlessPlatform : public Platform, public DrivenWindow {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  // The store is borrowed and must outlive the platform.
  explicit HeadlessPlatform(Store& store, HeadlessOptions options = {});
  ~HeadlessPlatform() override { mailbox_->shut(); }

  // Platform.
  double monotonicMs() const override { return monotonicMs_; }
  double wallClockMs() const override { return wallStartMs_ + monotonicMs_; }
  TimerId setTimeout(double ms, std::function<void()> fn) override;
  TimerId setInterval(double ms, std::function<void()> fn) override;
  void clearTimer(TimerId id) override { timers_.cancel(id); }
  TimerId addFrameListener(FrameFn fn) override;
  void removeFrameListener(TimerId id) override { frames_.remove(id); }
  WindowSize windowSize() const override { return size_; }
  void setEvents(PlatformEvents* events) override { events_ = events; }
  void startTextInput() override { textInput_ = true; }
  void stopTextInput() override { textInput_ = false; }
  void setCursor(Cursor cursor) override { cursor_ = cursor; }
  void present(const Image& frame) override;
  void present(const Image& frame, const PixelRegion& changed) override;
  Store& store() override { return store_; }
  AudioOutput* audio() override { return nullptr; }
  bool writeClipboard(const std::string& text) override;
  void randomBytes(std::uint8_t* out, std::size_t count) override;
  double random() override;
  std::string groupLocale(long long value) const override { return groupDigits(value, grouping_); }
  bool reducedMotion() const override { return reducedMotion_; }

  // DrivenWindow.
  int advance(double ms) override;
  void pointerDown(double x, double y) override;
  void pointerUp(double x, double y) override;
  void pointerMove(double x, double y) override;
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

  // Work posted from other threads (network completions) runs during advance(), before each step.
  std::shared_ptr<TaskMailbox> mailbox() const { return mailbox_; }

  void wheel(double x, double y, double deltaY) override;

  // For tests.
  Cursor cursor() const { return cursor_; }
  bool shown() const { return shown_; }
  bool textInputActive() const { return textInput_; }
  const Image& lastFrame() const { return lastFrame_; }
  // How many frames were presented, and how many device pixels the last one said had changed.
  int presentCount() const { return presents_; }
  long long lastChangedArea() const { return lastChangedArea_; }
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  const std::string& clipboard() const { return clipboard_; }
  void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  void setDigitGrouping(DigitGrouping grouping) { grouping_ = std::move(grouping); }

 protected:
  bool openUrl(const std::string& url) override;

 private:
  double frameTime(std::uint64_t index) const { return static_cast<double>(index) * 1000.0 / 60.0; }
  void moveClocksTo(double monotonicMs);
  std::uint64_t firstFrameAfter(double monotonicMs) const;

  Store& store_;
  WindowSize size_;
  double monotonicMs_ = 0;
  double wallStartMs_;
  TimerQueue timers_;
  FrameListeners frames_;
  TimerId nextId_ = 1;
  std::uint64_t nextFrame_ = 1;
  PlatformEvents* events_ = nullptr;
  bool shown_ = true;
  bool closed_ = false;
  bool advancing_ = false;
  bool textInput_ = false;
  bool reducedMotion_ = false;
  Cursor cursor_ = Cursor::Arrow;
  DigitGrouping grouping_ = enUSGrouping();
  std::mt19937_64 random_;
  Image lastFrame_;
  int presents_ = 0;
  double firstFrameWallMs_ = 0;
  long long lastChangedArea_ = 0;
  std::shared_ptr<TaskMailbox> mailbox_ = std::make_shared<TaskMailbox>([] {});
  std::vector<std::string> openedLinks_;
  std::string clipboard_;
};

}  // namespace sproutle::host

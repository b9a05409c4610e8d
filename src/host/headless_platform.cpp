/*
 * Runs the game without a window, on a clock that stands still between calls of advance(). That
 * call steps from one due timer or frame to the next, sets the clock to the step's moment and then
 * runs its callbacks, so they read the time they were due at. Input and lifetime calls go straight
 * to the registered events object and are dropped without one or after close(). Presented frames,
 * opened links and clipboard text are only kept in memory for later reading.
 */
#include "host/headless_platform.h"

#include <algorithm>
#include <cmath>

namespace sproutle::host {

HeadlessPlatform::HeadlessPlatform(Store& store, HeadlessOptions options)
    : store_(store),
      size_{options.width, options.height, options.scale},
      wallStartMs_(options.wallStartMs),
      random_(options.seed) {}

TimerId HeadlessPlatform::setTimeout(double ms, std::function<void()> fn) {
  TimerId id = nextId_++;
  timers_.add(id, monotonicMs_ + std::max(0.0, ms), 0, std::move(fn));
  return id;
}

TimerId HeadlessPlatform::setInterval(double ms, std::function<void()> fn) {
  // Timers and frame listeners draw from the same counter, so an id is not shared between the two
  // kinds.
  TimerId id = nextId_++;
  // At least 1 ms: a repeat of 0 would stay due at the same moment and advance() would not get
  // past it.
  double interval = std::max(1.0, ms);
  timers_.add(id, monotonicMs_ + interval, interval, std::move(fn));
  return id;
}

TimerId HeadlessPlatform::addFrameListener(FrameFn fn) {
  TimerId id = nextId_++;
  frames_.add(id, std::move(fn));
  return id;
}

void HeadlessPlatform::moveClocksTo(double monotonicMs) { monotonicMs_ = monotonicMs; }

// Index of the first frame strictly later than the given time. For 50 ms the estimate is 3, but
// frame 3 falls exactly on 50, so the loop moves on to 4 (66.67 ms).
std::uint64_t HeadlessPlatform::firstFrameAfter(double monotonicMs) const {
  std::uint64_t index = static_cast<std::uint64_t>(std::floor(monotonicMs * 60.0 / 1000.0));
  while (frameTime(index) <= monotonicMs) ++index;
  return index;
}

int HeadlessPlatform::advance(double ms) {
  if (advancing_ || closed_) return 0;  // a callback cannot move time from inside a step
  advancing_ = true;
  // From 0, advance(50) runs frames 1, 2 and 3, the last one exactly at the target. A negative
  // step counts as 0 and still runs what is due now.
  double target = monotonicMs_ + std::max(0.0, ms);
  int frames = 0;
  while (!closed_) {
    mailbox_->runAll();  // network completions that arrived meanwhile, before the next step
    std::optional<double> timerDue = timers_.nextDue();
    bool timerInWindow = timerDue && *timerDue <= target;
    bool frameInWindow = shown_ && frameTime(nextFrame_) <= target;
    if (!timerInWindow && !frameInWindow) break;
    // A timer and a frame due at the same moment: the timer first.
    if (timerInWindow && (!frameInWindow || *timerDue <= frameTime(nextFrame_))) {
      moveClocksTo(std::max(monotonicMs_, *timerDue));
      timers_.fireNext(monotonicMs_);
    } else {
      // The index moves on before the callbacks run, because a callback that hides and shows the
      // window sets nextFrame_ anew.
      moveClocksTo(frameTime(nextFrame_++));
      ++frames;
      frames_.fire(monotonicMs_);
    }
  }
  moveClocksTo(target);
  advancing_ = false;
  return frames;
}

void HeadlessPlatform::pointerDown(double x, double y) {
  if (events_ && !closed_) events_->onPointerDown(x, y);
}

void HeadlessPlatform::pointerUp(double x, double y) {
  if (events_ && !closed_) events_->onPointerUp(x, y);
}

void HeadlessPlatform::pointerMove(double x, double y) {
  if (events_ && !closed_) events_->onPointerMove(x, y);
}

void HeadlessPlatform::wheel(double x, double y, double deltaY) {
  if (events_ && !closed_) events_->onWheel(x, y, deltaY);
}

void HeadlessPlatform::keyDown(const std::string& key) {
  if (events_ && !closed_) events_->onKeyDown(key);
}

void HeadlessPlatform::textInput(const std::string& utf8) {
  if (events_ && !closed_ && textInput_) events_->onTextInput(utf8);
}

void HeadlessPlatform::hide() {
  if (!shown_ || closed_) return;
  shown_ = false;
  if (events_) events_->onHidden();
}

void HeadlessPlatform::show() {
  if (shown_ || closed_) return;
  shown_ = true;
  // Frames missed while hidden are skipped, not caught up.
  nextFrame_ = firstFrameAfter(monotonicMs_);
  if (events_) events_->onVisible();
}

void HeadlessPlatform::focus() {
  if (events_ && !closed_) events_->onFocus();
}

void HeadlessPlatform::close() {
  if (closed_) return;
  if (events_) events_->onClosing();
  closed_ = true;
}

void HeadlessPlatform::resize(double width, double height, double scale) {
  if (closed_) return;
  size_ = {width, height, scale > 0 ? scale : size_.scale};
  if (events_) events_->onResize(size_);
}

void HeadlessPlatform::present(const Image& frame) {
  lastFrame_ = frame;
  // Widened before multiplying, so that a large frame does not overflow int.
  lastChangedArea_ = static_cast<long long>(frame.width()) * frame.height();
  if (presents_++ == 0) firstFrameWallMs_ = wallClockMs();
}

void HeadlessPlatform::present(const Image& frame, const PixelRegion& changed) {
  // The whole frame is kept; the region only feeds the reported area.
  lastFrame_ = frame;
  lastChangedArea_ = changed.area();
  if (presents_++ == 0) firstFrameWallMs_ = wallClockMs();
}

std::string HeadlessPlatform::writeScreenshot(const std::string& path) const {
  if (!lastFrame_.valid()) return "no frame has been presented yet";
  return lastFrame_.writePng(path) ? std::string{} : "cannot write " + path;
}

bool HeadlessPlatform::writeClipboard(const std::string& text) {
  clipboard_ = text;
  return true;
}

bool HeadlessPlatform::openUrl(const std::string& url) {
  openedLinks_.push_back(url);
  return true;
}

void HeadlessPlatform::randomBytes(std::uint8_t* out, std::size_t count) {
  // One draw per byte, from the same generator as random(): the order of calls to both decides the
  // values.
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(random_() >> 56);
}

// The top 53 bits fill a double's precision exactly, giving 0 up to but not including 1.
double HeadlessPlatform::random() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

}  // namespace sproutle::host

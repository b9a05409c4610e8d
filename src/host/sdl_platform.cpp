#include "host/sdl_platform.h"

#include <SDL.h>

#ifndef _WIN32
#include <locale.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/identity.h"
#include "host/os_random.h"
#include "host/program_icon.h"
#include "host/reduced_motion.h"
#include "host/sdl_keys.h"

namespace sproutle::host {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
// One notch of a wheel scrolls this many logical pixels.
constexpr double kWheelStepPx = 48;
// The loop wakes at least this often even when nothing is due.
constexpr int kLongestWaitMs = 1000;

constexpr int kIconPixels = 64;

// The program's icon as SDL wants it: straight alpha (Cairo images are premultiplied), RGBA bytes.
std::vector<Uint8> iconPixels() {
  Image icon = drawProgramIcon(kIconPixels);
  std::vector<Uint8> pixels(static_cast<std::size_t>(kIconPixels) * kIconPixels * 4);
  if (!icon.valid()) return {};
  for (int y = 0; y < kIconPixels; ++y) {
    for (int x = 0; x < kIconPixels; ++x) {
      Color c = icon.pixel(x, y);
      Uint8* p = pixels.data() + (static_cast<std::size_t>(y) * kIconPixels + x) * 4;
      p[0] = static_cast<Uint8>(std::lround(c.r * 255));
      p[1] = static_cast<Uint8>(std::lround(c.g * 255));
      p[2] = static_cast<Uint8>(std::lround(c.b * 255));
      p[3] = static_cast<Uint8>(std::lround(c.a * 255));
    }
  }
  return pixels;
}

void setWindowIcon(SDL_Window* window, std::vector<Uint8>& pixels) {
  if (pixels.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconPixels, kIconPixels, 32,
                                                            kIconPixels * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

std::uint64_t randomSeed() {
  std::uint64_t seed = 0;
  if (!fillRandomBytes(reinterpret_cast<std::uint8_t*>(&seed), sizeof seed)) {
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return seed;
}

// Without a display SDL falls back to drivers that show nothing: the game would play unseen.
bool realDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && SDL_strcasestr(asked, driver) != nullptr;
}

// A closing terminal or a logout hangs up: close the window, and so save, as SDL does on SIGINT
// and SIGTERM. The handler only raises a flag; the event loop closes.
volatile std::sig_atomic_t hungUp = 0;

void catchHangUp() {
#ifdef SIGHUP
  struct sigaction action {};
  action.sa_handler = [](int) { hungUp = 1; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
#endif
}

// SDL looks for the session's message bus as it starts (for input methods). Without one, the bus
// library would start a bus of its own (dbus-launch), which costs a process start and outlives us:
// while the window opens, the address names no bus, so it finds none at once.
class NoBusWhileOpening {
 public:
  NoBusWhileOpening() {
#ifndef _WIN32
    hidden_ = !hasSessionBus();
    if (hidden_) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
  }
  ~NoBusWhileOpening() {
#ifndef _WIN32
    if (hidden_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
#endif
  }
  NoBusWhileOpening(const NoBusWhileOpening&) = delete;
  NoBusWhileOpening& operator=(const NoBusWhileOpening&) = delete;

 private:
  bool hidden_ = false;
};

// Work done on another thread while the window opens, finished when this goes out of scope. As it
// opens the input method, SDL sets the process's locale to the user's for a moment: the work keeps
// the locale the program had, so that the numbers it reads and writes mean the same.
class WorkAlongside {
 public:
  explicit WorkAlongside(std::function<void()> work) {
    if (!work) return;
#ifndef _WIN32
    locale_t kept = duplocale(LC_GLOBAL_LOCALE);
#else
    void* kept = nullptr;
#endif
    try {
      thread_ = std::thread([work, kept] {
#ifndef _WIN32
        if (kept) uselocale(kept);
#endif
        work();
#ifndef _WIN32
        if (kept) {
          uselocale(LC_GLOBAL_LOCALE);
          freelocale(kept);
        }
#endif
      });
    } catch (const std::system_error&) {
#ifndef _WIN32
      if (kept) freelocale(kept);
#endif
      work();  // no thread to be had: done here, before the window system starts
    }
  }
  ~WorkAlongside() {
    if (thread_.joinable()) thread_.join();
  }
  WorkAlongside(const WorkAlongside&) = delete;
  WorkAlongside& operator=(const WorkAlongside&) = delete;

 private:
  std::thread thread_;
};

double systemWallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

SdlPlatform::SdlPlatform(Store& store)
    : store_(store),
      reducedMotion_(systemPrefersReducedMotion()),
      grouping_(userDigitGrouping()),
      random_(randomSeed()) {}

std::unique_ptr<SdlPlatform> SdlPlatform::create(Store& store, const SdlWindowOptions& options, std::string& error) {
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(store));
  error = platform->open(options);
  if (!error.empty()) return nullptr;
  return platform;
}

WindowSize SdlPlatform::askedSize(const SdlWindowOptions& options) {
  return {static_cast<double>(std::lround(std::max(options.width, kMinWidth))),
          static_cast<double>(std::lround(std::max(options.height, kMinHeight))), 1.0};
}

std::string SdlPlatform::open(const SdlWindowOptions& options) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, kProductName);
  std::vector<Uint8> icon;  // drawn alongside as well
  std::string error;
  {
    NoBusWhileOpening noBus;
    WorkAlongside alongside([&icon, &options] {
      icon = iconPixels();
      if (options.alongside) options.alongside();
    });
    error = openWindow(options);
  }  // the work is finished before the bus is named again
  if (error.empty()) setWindowIcon(window_, icon);
  return error;
}

std::string SdlPlatform::openWindow(const SdlWindowOptions& options) {
  std::string error;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return SDL_GetError();
  if (!realDisplay()) return "no display";
  catchHangUp();

  const WindowSize asked = askedSize(options);
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(asked.width),
                             static_cast<int>(asked.height),
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return std::string("cannot create the window: ") + SDL_GetError();
  SDL_SetWindowMinimumSize(window_, static_cast<int>(kMinWidth), static_cast<int>(kMinHeight));

  presenter_ = openPresenter(window_, forcedPresentPath(SDL_getenv("SPROUTLE_PRESENT")), error);
  if (!presenter_) return error;
  SDL_DisplayMode mode{};
  pacer_.setPeriod(refreshPeriodMs(SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0));

  // The background colour shows before the game's first frame.
  presenter_->clear(colorOr(kBackground));
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_StopTextInput();  // SDL starts with text entry on; only the key field turns it on

  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return "no room for the program's own events";
  std::uint32_t wakeType = wakeEvent_;
  mailbox_ = std::make_shared<TaskMailbox>([wakeType] {
    SDL_Event wake{};
    wake.type = wakeType;
    SDL_PushEvent(&wake);
  });

  if (options.wallStartMs) wallOffsetMs_ = *options.wallStartMs - systemWallMs();
  readSize();
  return {};
}

SdlPlatform::~SdlPlatform() {
  if (mailbox_) mailbox_->shut();
  audio_.close();
  presenter_.reset();
  if (handCursor_) SDL_FreeCursor(handCursor_);
  if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

double SdlPlatform::monotonicMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

double SdlPlatform::wallClockMs() const { return systemWallMs() + wallOffsetMs_; }

TimerId SdlPlatform::setTimeout(double ms, std::function<void()> fn) {
  TimerId id = nextId_++;
  timers_.add(id, monotonicMs() + std::max(0.0, ms), 0, std::move(fn));
  return id;
}

TimerId SdlPlatform::setInterval(double ms, std::function<void()> fn) {
  TimerId id = nextId_++;
  double interval = std::max(1.0, ms);
  timers_.add(id, monotonicMs() + interval, interval, std::move(fn));
  return id;
}

TimerId SdlPlatform::addFrameListener(FrameFn fn) {
  TimerId id = nextId_++;
  frames_.add(id, std::move(fn));
  return id;
}

void SdlPlatform::run() { pump(kForever); }

int SdlPlatform::advance(double ms) { return closed_ ? 0 : pump(monotonicMs() + std::max(0.0, ms)); }

int SdlPlatform::pump(double untilMs) {
  int frames = 0;
  while (!closed_ && monotonicMs() < untilMs) {
    if (hungUp) {
      close();
      break;
    }
    mailbox_->runAll();
    while (!closed_ && timers_.fireNext(monotonicMs())) {
    }
    if (!closed_ && runFrameIfDue()) ++frames;
    if (closed_) break;

    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitTimeoutMs(untilMs))) {
      handle(event);
      while (!closed_ && SDL_PollEvent(&event)) handle(event);
    }
  }
  return frames;
}

bool SdlPlatform::runFrameIfDue() {
  double now = monotonicMs();
  if (!visible_ || frames_.empty() || now < nextFrameAt_) return false;
  presentedThisFrame_ = false;
  frames_.fire(now);
  // A frame shown in step with the display already waited for it: then half a refresh at least,
  // in case the driver claims vsync but does not wait. Otherwise the pacer keeps the rhythm.
  const double paced = pacer_.next(now);
  nextFrameAt_ = presentedThisFrame_ && presenter_->waitsForDisplay() ? now + pacer_.period() / 2 : paced;
  if (presentedThisFrame_ && presenter_->waitsForDisplay()) pacer_.restart();
  return true;
}

int SdlPlatform::waitTimeoutMs(double untilMs) const {
  double deadline = untilMs;
  if (auto due = timers_.nextDue()) deadline = std::min(deadline, *due);
  if (visible_ && !frames_.empty()) deadline = std::min(deadline, nextFrameAt_);
  double wait = deadline - monotonicMs();
  if (!(wait < kLongestWaitMs)) return kLongestWaitMs;
  return std::max(0, static_cast<int>(std::ceil(wait)));
}

void SdlPlatform::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close();
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) pointerDown(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) pointerUp(event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      pointerMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      double notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      wheel(event.wheel.mouseX, event.wheel.mouseY, -notches * kWheelStepPx);
      break;
    }
    case SDL_KEYDOWN:
      keyDown(keyName(event.key.keysym.sym, event.key.keysym.mod));
      break;
    case SDL_TEXTINPUT:
      textInput(event.text.text);
      break;
    default:
      if (event.type == wakeEvent_) mailbox_->runAll();
      break;
  }
}

void SdlPlatform::handleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      setVisible(true);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      setVisible(false);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (lastFrame_.valid()) presenter_->showAgain();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focus();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      presenter_->resized();
      readSize();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      close();
      break;
    default:
      break;
  }
}

void SdlPlatform::setVisible(bool visible) {
  if (visible == visible_ || closed_) return;
  visible_ = visible;
  nextFrameAt_ = 0;
  pacer_.restart();
  if (!events_) return;
  if (visible) {
    events_->onVisible();
  } else {
    events_->onHidden();
  }
}

void SdlPlatform::readSize() {
  int width = 0, height = 0, pixelsWide = 0, pixelsHigh = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width < kMinWidth || height < kMinHeight) {
    // Without a window manager nothing else holds the minimum size.
    width = std::max(width, static_cast<int>(kMinWidth));
    height = std::max(height, static_cast<int>(kMinHeight));
    SDL_SetWindowSize(window_, width, height);
  }
  presenter_->outputSize(pixelsWide, pixelsHigh);
  if (width <= 0 || height <= 0) return;
  double scale = pixelsWide > 0 ? static_cast<double>(pixelsWide) / width : 1.0;
  WindowSize size{static_cast<double>(width), static_cast<double>(height), scale};
  if (size == size_) return;
  size_ = size;
  if (events_ && !closed_) events_->onResize(size_);
}

void SdlPlatform::present(const Image& frame) {
  if (!frame.valid() || closed_) return;
  presenter_->present(frame, nullptr);
  noteFirstFrame();
  lastFrame_ = frame;
  presentedThisFrame_ = true;
}

void SdlPlatform::present(const Image& frame, const PixelRegion& changed) {
  if (!frame.valid() || closed_) return;
  presenter_->present(frame, &changed);
  noteFirstFrame();
  lastFrame_ = frame;
  presentedThisFrame_ = true;
}

void SdlPlatform::noteFirstFrame() {
  if (firstFrameWallMs_ > 0) return;
  // The system clock, not the game's (which --now may pin): it is compared with outside clocks.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  firstFrameWallMs_ = std::chrono::duration<double, std::milli>(now).count();
}

void SdlPlatform::startTextInput() {
  textInput_ = true;
  SDL_StartTextInput();
}

void SdlPlatform::stopTextInput() {
  textInput_ = false;
  SDL_StopTextInput();
}

bool SdlPlatform::writeClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool SdlPlatform::openUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void SdlPlatform::randomBytes(std::uint8_t* out, std::size_t count) {
  if (fillRandomBytes(out, count)) return;
  // The system refused: better a key from the seeded generator than none at all.
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(random_() >> 56);
}

double SdlPlatform::random() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

void SdlPlatform::pointerDown(double x, double y) {
  if (events_ && !closed_) events_->onPointerDown(x, y);
}

void SdlPlatform::pointerUp(double x, double y) {
  if (events_ && !closed_) events_->onPointerUp(x, y);
}

void SdlPlatform::pointerMove(double x, double y) {
  if (events_ && !closed_) events_->onPointerMove(x, y);
}

void SdlPlatform::wheel(double x, double y, double deltaY) {
  if (events_ && !closed_) events_->onWheel(x, y, deltaY);
}

void SdlPlatform::setCursor(Cursor cursor) {
  if (cursor == cursor_) return;
  SDL_Cursor*& shape = cursor == Cursor::Hand ? handCursor_ : arrowCursor_;
  if (!shape) shape = SDL_CreateSystemCursor(cursor == Cursor::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  if (!shape) return;
  SDL_SetCursor(shape);
  cursor_ = cursor;
}

void SdlPlatform::keyDown(const std::string& key) {
  if (events_ && !closed_) events_->onKeyDown(key);
}

void SdlPlatform::textInput(const std::string& utf8) {
  if (events_ && !closed_ && textInput_) events_->onTextInput(utf8);
}

void SdlPlatform::hide() {
  SDL_MinimizeWindow(window_);
  setVisible(false);
}

void SdlPlatform::show() {
  SDL_RestoreWindow(window_);
  setVisible(true);
}

void SdlPlatform::focus() {
  if (events_ && !closed_) events_->onFocus();
}

void SdlPlatform::close() {
  if (closed_) return;
  if (events_) events_->onClosing();
  closed_ = true;
}

void SdlPlatform::resize(double width, double height, double /*scale*/) {
  if (closed_) return;
  SDL_SetWindowSize(window_, static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
  readSize();
}

std::string SdlPlatform::writeScreenshot(const std::string& path) const {
  if (!lastFrame_.valid()) return "no frame has been presented yet";
  return lastFrame_.writePng(path) ? std::string{} : "cannot write " + path;
}

}  // namespace sproutle::host

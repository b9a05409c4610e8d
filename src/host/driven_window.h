#pragma once
// What an automation driver (or a test) can do to the window from outside: move time, send input
// and lifetime events, resize, and take a screenshot. Both platforms offer it.
#include <string>

namespace sproutle::host {

class DrivenWindow {
 public:
  virtual ~DrivenWindow() = default;
  // Lets `ms` milliseconds pass (virtual time headless, real time with a window), running frames and
  // timers in due order. Answers the number of frames that ran.
  virtual int advance(double ms) = 0;
  virtual void pointerDown(double x, double y) = 0;
  virtual void pointerUp(double x, double y) = 0;
  virtual void pointerMove(double x, double y) = 0;
  // A wheel turn over (x, y): `deltaY` logical pixels, down > 0.
  virtual void wheel(double x, double y, double deltaY) = 0;
  virtual void keyDown(const std::string& key) = 0;
  virtual void textInput(const std::string& utf8) = 0;
  virtual void hide() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  // The game's closing handler runs; afterwards closed() is true and nothing more runs.
  virtual void close() = 0;
  virtual bool closed() const = 0;
  // Logical size; a scale <= 0 keeps the current one. A real window ignores the scale, which
  // comes from its display.
  virtual void resize(double width, double height, double scale) = 0;
  // Writes the last presented frame, in device pixels, as PNG. Empty on success, else why not.
  virtual std::string writeScreenshot(const std::string& path) const = 0;
  // When the first frame reached the window, in ms since the Unix epoch by the system clock (the
  // virtual wall clock headless); 0 before any frame.
  virtual double firstFrameWallMs() const = 0;
};

}  // namespace sproutle::host

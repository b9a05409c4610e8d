#pragma once
// The update check as the services controller runs it once per start: ask the updater, and when a
// newer version is offered, cover the window with the notice, download, verify and hand off.
#include <functional>
#include <string>

namespace sproutle::update {

struct UpdateFlowHooks {
  std::function<void(const std::string& text)> showNotice;  // "Updating sproutle to version 0.2.5…"
  std::function<void()> removeNotice;                       // a failure after the notice was shown
  // The outcome: "current", "installing" or "error: <message>".
  std::function<void(const std::string& status)> finished;
  std::function<void()> exitProgram;  // the installer has started
};

class UpdateFlow {
 public:
  virtual ~UpdateFlow() = default;
  // Runs in the background; hooks run on the interface thread.
  virtual void start(const std::string& title, UpdateFlowHooks hooks) = 0;
};

}  // namespace sproutle::update

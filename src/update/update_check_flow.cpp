/*
 * Turns the updater's answers into hook calls: start() asks for a newer version, offered() shows
 * the notice and installs it, and finish() reports the outcome. A hook that is not set is skipped.
 */
#include "update/update_check_flow.h"

namespace sproutle::update {

void UpdateCheckFlow::start(const std::string& title, UpdateFlowHooks hooks) {
  if (started_) return;
  started_ = true;
  hooks_ = std::move(hooks);
  // The callback captures `this`, so it tests this weak token before touching any member of a flow
  // that may be gone.
  std::weak_ptr<char> alive = alive_;
  updater_.check([this, alive, title](const CheckResult& result) {
    if (alive.expired()) return;
    if (!result.error.empty()) return finish("error: " + result.error);
    if (!result.update) return finish("current");
    offered(title, *result.update);
  });
}

void UpdateCheckFlow::offered(const std::string& title, const Update& update) {
  // Where no installer can start, nothing is downloaded and the window is never covered.
  if (std::string why = updater_.whyCannotInstall(); !why.empty()) return finish("error: " + why);
  if (hooks_.showNotice) hooks_.showNotice("Updating " + title + " to version " + update.version + "\u2026");
  std::weak_ptr<char> alive = alive_;
  updater_.downloadAndInstall(update, [this, alive](const std::string& error) {
    if (alive.expired()) return;
    if (!error.empty()) {
      if (hooks_.removeNotice) hooks_.removeNotice();
      return finish("error: " + error);
    }
    // Reported before exiting, while the program still runs; the notice stays up, as only a
    // failure removes it.
    finish("installing");
    if (hooks_.exitProgram) hooks_.exitProgram();
  });
}

void UpdateCheckFlow::finish(const std::string& status) {
  if (hooks_.finished) hooks_.finished(status);
}

}  // namespace sproutle::update

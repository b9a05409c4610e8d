#pragma once
// The update check as it runs once per start: ask the updater; when a newer version is offered
// and this system can install it, cover the window with the notice and install.
#include <memory>

#include "update/update_flow.h"
#include "update/updater.h"

namespace sproutle::update {

class UpdateCheckFlow : public UpdateFlow {
 public:
  explicit UpdateCheckFlow(Updater& updater) : updater_(updater) {}
  // Only the first call checks; there is no second check in a run.
  void start(const std::string& title, UpdateFlowHooks hooks) override;

 private:
  void offered(const std::string& title, const Update& update);
  void finish(const std::string& status);

  Updater& updater_;
  UpdateFlowHooks hooks_;
  bool started_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace sproutle::update

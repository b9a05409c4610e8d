#pragma once
// The update check of one run, put together: the hand-off of this system, the background worker,
// the updater and the check flow the services controller starts. Taken down in the safe order:
// the flow and the updater first, then the worker (which waits for its work), then the hand-off.
#include <functional>
#include <memory>

#include "host/http.h"
#include "update/background.h"
#include "update/installer_handoff.h"
#include "update/update_check_flow.h"
#include "update/updater.h"

namespace sproutle::update {

class ProgramUpdates {
 public:
  // `post` hands a task to the interface thread. The client must outlive this object.
  ProgramUpdates(host::HttpClient& http, std::function<bool(std::function<void()>)> post,
                 std::unique_ptr<InstallerHandoff> handoff, UpdaterSettings settings)
      : handoff_(std::move(handoff)),
        background_(std::move(post)),
        updater_(http, background_, *handoff_, std::move(settings)),
        flow_(updater_) {}

  UpdateFlow& flow() { return flow_; }

 private:
  std::unique_ptr<InstallerHandoff> handoff_;
  ThreadBackground background_;
  Updater updater_;
  UpdateCheckFlow flow_;
};

}  // namespace sproutle::update

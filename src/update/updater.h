#pragma once
// The host updater: asks the update service whether a newer version exists, and installs one:
// download, check the minisign signature, unpack, hand the installer over to the system.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/http.h"
#include "update/background.h"
#include "update/installer_handoff.h"
#include "update/manifest.h"
#include "update/minisign.h"
#include "update/semver.h"
#include "update/update_settings.h"

namespace sproutle::update {

struct Update {
  std::string version;
  std::string notes;
  std::string pubDate;
  PackageEntry package;
};

struct CheckResult {
  std::optional<Update> update;  // empty: no newer version (or a failure)
  std::string error;             // why the check failed; empty when it did not
};

class Updater {
 public:
  // Borrows the client, the background runner and the hand-off; they must outlive the updater,
  // and the background runner (which waits for its work) must go before the hand-off.
  // `tempRoot` is where installers are unpacked (the system's temporary folder when empty).
  Updater(host::HttpClient& http, Background& background, InstallerHandoff& handoff, UpdaterSettings settings,
          std::string tempRoot = "");

  // GET of the update endpoint; `done` runs once on the interface thread.
  void check(std::function<void(const CheckResult&)> done);

  // Empty when an update could be installed here; otherwise why not. Nothing needs downloading
  // to know it.
  std::string whyCannotInstall() const;

  // Downloads, verifies, unpacks and starts the installer. `done` runs once on the interface
  // thread: with an empty text when the installer has started, otherwise with the failure.
  void downloadAndInstall(const Update& update, std::function<void(const std::string& error)> done);

 private:
  CheckResult readReply(const host::HttpResponse& response) const;

  host::HttpClient& http_;
  Background& background_;
  InstallerHandoff& handoff_;
  UpdaterSettings settings_;
  std::string tempRoot_;
  MinisignVerifier verifier_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // completions after destruction do nothing
};

}  // namespace sproutle::update

/*
 * Checks for a newer version and installs it, in two separate requests. check() fetches the
 * manifest and readReply() compares its version with the running one; downloadAndInstall() fetches
 * the package, then has install() verify, unpack and start it on the background runner. Failures
 * travel as text, empty meaning none. Completions hold a weak copy of `alive_` and stay silent
 * once the updater is destroyed.
 */
#include "update/updater.h"

#include <filesystem>

namespace sproutle::update {
namespace {

// Off the interface thread; everything it uses is its own copy but the hand-off. Empty answer
// once the installer has started.
std::string install(const std::string& package, const Update& update, const MinisignVerifier& verifier,
                    InstallerHandoff& handoff, const std::string& tempRoot,
                    const std::vector<std::string>& programArguments) {
  // The signature covers the package as downloaded, so it is checked first: bytes that fail never
  // reach the unpacker or the hand-off.
  if (std::string error = verifier.verify(package, update.package.signature); !error.empty()) return error;
  UnpackedInstaller installer = unpackPackage(package, update.package.url, tempRoot);
  if (!installer.error.empty()) return installer.error;
  std::string error = handoff.start(installer, programArguments);
  // The folder is removed only when the start failed; after a success the installer still needs
  // its files. The error_code overload keeps a failed clean-up from throwing and hiding the start
  // error.
  if (!error.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(installer.folder, ignored);
  }
  return error;
}

}  // namespace

// `verifier_` reads the key from the member, because the parameter has been moved from by then.
// This relies on `settings_` being declared before `verifier_`.
Updater::Updater(host::HttpClient& http, Background& background, InstallerHandoff& handoff, UpdaterSettings settings,
                 std::string tempRoot)
    : http_(http),
      background_(background),
      handoff_(handoff),
      settings_(std::move(settings)),
      tempRoot_(std::move(tempRoot)),
      verifier_(settings_.publicKey) {}

void Updater::check(std::function<void(const CheckResult&)> done) {
  if (settings_.endpoint.empty()) {
    done({std::nullopt, "no update service is set"});
    return;
  }
  host::HttpRequest request;
  request.url = settings_.endpoint;
  request.headers = {{"Accept", "application/json"}, {"User-Agent", updaterUserAgent(settings_.ownVersion)}};
  std::weak_ptr<char> alive = alive_;
  http_.send(std::move(request), [this, alive, done = std::move(done)](const host::HttpResponse& response) {
    if (alive.expired()) return;
    done(readReply(response));
  });
}

CheckResult Updater::readReply(const host::HttpResponse& response) const {
  if (response.status == 0) return {std::nullopt, "the update service did not answer: " + response.error};
  // No content means no update: both the update and the error stay empty.
  if (response.status == 204) return {};
  if (response.status < 200 || response.status > 299)
    return {std::nullopt, "the update service answered with status " + std::to_string(response.status)};
  ManifestReading reading = readManifest(response.body);
  if (!reading.manifest) return {std::nullopt, reading.error};
  const Manifest& manifest = *reading.manifest;

  std::optional<SemVer> own = parseSemVer(settings_.ownVersion);
  if (!own) return {std::nullopt, "this program's version \"" + settings_.ownVersion + "\" is not a semantic version"};
  // An equal or older offer counts as current: with 0.2.5 running, 0.2.5 and 0.2.5-beta.1 are both
  // passed over. The package entry is looked at only afterwards, so a manifest without one is an
  // error only when its version is newer.
  if (comparePrecedence(manifest.semver, *own) <= 0) return {};
  if (!manifest.entry)
    return {std::nullopt, "the update to " + manifest.version + " has no package for " + kPlatformKeys.back()};
  return {Update{manifest.version, manifest.notes, manifest.pubDate, *manifest.entry}, ""};
}

std::string Updater::whyCannotInstall() const {
  if (!handoff_.canStartInstaller()) return handoff_.whyNot();
  return verifier_.keyError();
}

void Updater::downloadAndInstall(const Update& update, std::function<void(const std::string& error)> done) {
  // Asked again here so that a direct call also fails before any download; `done` then runs before
  // this method returns.
  if (std::string why = whyCannotInstall(); !why.empty()) {
    done(why);
    return;
  }
  host::HttpRequest request;
  request.url = update.package.url;
  request.headers = {{"Accept", "application/octet-stream"}, {"User-Agent", updaterUserAgent(settings_.ownVersion)}};
  std::weak_ptr<char> alive = alive_;
  http_.send(std::move(request), [this, alive, update, done = std::move(done)](const host::HttpResponse& response) {
    if (alive.expired()) return;
    if (response.status == 0) return done("the download failed: " + response.error);
    if (response.status < 200 || response.status > 299)
      return done("the download failed with status " + std::to_string(response.status));
    // The work outlives this callback and perhaps the updater, so it takes copies, with the
    // package bytes and the result shared by pointer. Only the hand-off is borrowed. Destroying
    // the updater silences `done` but does not stop work already given to the runner.
    auto result = std::make_shared<std::string>();
    auto package = std::make_shared<std::string>(response.body);
    background_.run(
        [result, package, update, verifier = verifier_, handoff = &handoff_, tempRoot = tempRoot_,
         arguments = settings_.programArguments] {
          *result = install(*package, update, verifier, *handoff, tempRoot, arguments);
        },
                    [alive, result, done] {
                      if (!alive.expired()) done(*result);
                    });
  });
}

}  // namespace sproutle::update

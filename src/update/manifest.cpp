/*
 * Turns the text of an update manifest into a Manifest, or into one message saying what is wrong
 * with it. readManifest checks version, notes, date and package entry in that order and stops at
 * the first fault. The helpers report through a shared `error` string, which has to be looked at
 * after a call, because an empty optional alone may just mean that the field is absent.
 */
#include "update/manifest.h"

#include <nlohmann/json.hpp>

#include "update/rfc3339.h"
#include "update/update_settings.h"

namespace sproutle::update {
namespace {

using nlohmann::json;

ManifestReading failure(std::string why) { return {std::nullopt, "the update manifest " + std::move(why)}; }

// A text field: absent is fine (nullopt, no error); present must be text.
std::optional<std::string> textField(const json& object, const char* name, std::string& error) {
  auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  // A JSON null counts as present, so `"notes": null` is an error and not a missing field.
  if (!it->is_string()) {
    error = std::string("has a `") + name + "` that is not text";
    return std::nullopt;
  }
  return it->get<std::string>();
}

// `where` names the object in messages: "" for the top level, "windows-x86_64 " for an entry.
std::optional<PackageEntry> packageEntry(const json& object, const std::string& where, std::string& error) {
  std::optional<std::string> url = textField(object, "url", error);
  if (!error.empty()) return std::nullopt;
  std::optional<std::string> signature = textField(object, "signature", error);
  if (!error.empty()) return std::nullopt;
  if (!url) error = "has no " + where + "`url`";
  else if (!signature) error = "has no " + where + "`signature`";
  if (!error.empty()) return std::nullopt;
  return PackageEntry{*url, *signature};
}

}  // namespace

ManifestReading readManifest(std::string_view text) {
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return failure("is not JSON");
  if (!root.is_object()) return failure("is not a JSON object");

  Manifest manifest;
  std::string error;
  std::optional<std::string> version = textField(root, "version", error);
  if (!error.empty()) return failure(error);
  // `name` stands in only for an absent `version`; a `version` that is not text has already
  // failed.
  if (!version) version = textField(root, "name", error);
  if (!error.empty()) return failure(error);
  if (!version) return failure("has no `version`");
  std::optional<SemVer> semver = parseSemVer(*version);
  if (!semver) return failure("offers \"" + *version + "\", which is not a semantic version");
  manifest.version = *version;
  manifest.semver = *semver;

  manifest.notes = textField(root, "notes", error).value_or("");
  if (!error.empty()) return failure(error);
  manifest.pubDate = textField(root, "pub_date", error).value_or("");
  if (!error.empty()) return failure(error);
  // Asks for the key and not for a non-empty pubDate, so a missing `pub_date` passes while
  // `"pub_date": ""` is refused.
  if (root.contains("pub_date") && !isRfc3339DateTime(manifest.pubDate))
    return failure("has a `pub_date` that is not an RFC 3339 date-time: \"" + manifest.pubDate + "\"");

  auto platforms = root.find("platforms");
  if (platforms == root.end()) {
    manifest.entry = packageEntry(root, "", error);
    if (!error.empty()) return failure(error);
    return {std::move(manifest), ""};
  }
  if (!platforms->is_object()) return failure("has `platforms` that is not an object");
  // The order of kPlatformKeys is the order of preference. The first key present settles it: a
  // faulty entry there fails the manifest, and later keys are not tried.
  for (const char* key : kPlatformKeys) {
    auto entry = platforms->find(key);
    if (entry == platforms->end()) continue;
    if (!entry->is_object()) return failure(std::string("has a `") + key + "` entry that is not an object");
    manifest.entry = packageEntry(*entry, std::string(key) + " ", error);
    if (!error.empty()) return failure(error);
    break;
  }
  return {std::move(manifest), ""};
}

}  // namespace sproutle::update

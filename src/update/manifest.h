#pragma once
// The update manifest the service serves: the version offered, optional notes and publication
// time, and where the package and its signature are, per platform or once for all.
#include <optional>
#include <string>
#include <string_view>

#include "update/semver.h"

namespace sproutle::update {

struct PackageEntry {
  std::string url;        // the package's address
  std::string signature;  // base64 text of the package's minisign signature file
};

struct Manifest {
  std::string version;  // as written
  SemVer semver;
  std::string notes;
  std::string pubDate;  // RFC 3339, or empty
  // The entry for this program: from `platforms` under the first key of kPlatformKeys present,
  // or the top-level `url` and `signature` when there is no `platforms` object. Empty when
  // `platforms` has no entry for this program.
  std::optional<PackageEntry> entry;
};

struct ManifestReading {
  std::optional<Manifest> manifest;
  std::string error;  // why the text is not a manifest, when `manifest` is empty
};

ManifestReading readManifest(std::string_view text);

}  // namespace sproutle::update

#pragma once
// Semantic versions (2.0.0): "1.2.3", "1.0.0-beta.11", "1.0.0+build.5". Build metadata is kept but
// never takes part in ordering; a pre-release orders before its release.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sproutle::update {

struct SemVer {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> preRelease;  // dot-separated identifiers; empty for a release
  std::vector<std::string> build;       // ignored by comparisons
};

// Empty when `text` is not a valid semantic version (no leading "v", no missing parts, no
// leading zeros in numbers, no empty identifiers).
std::optional<SemVer> parseSemVer(std::string_view text);

// Precedence: numbers first, then a release above its pre-releases, then the pre-release
// identifiers one by one (numeric below alphanumeric, numbers by value, text by ASCII order,
// a shorter list below a longer one that it begins).
std::strong_ordering comparePrecedence(const SemVer& a, const SemVer& b);

}  // namespace sproutle::update

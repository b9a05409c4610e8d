/*
 * Parses semantic versions strictly and orders them by precedence. parseSemVer peels the text from
 * the right, first build, then pre-release, then the three numbers, and gives nothing if any part
 * is malformed. comparePrecedence relies on that strictness: comparing numeric identifiers by
 * length works because leading zeros were refused.
 */
#include "update/semver.h"

#include <algorithm>
#include <charconv>

namespace sproutle::update {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentifierChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
bool allDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isDigit); }

// "0" passes and "01" does not. A number too large for the type, such as 18446744073709551616 with
// 64 bits, makes from_chars fail and is refused, not wrapped.
std::optional<unsigned long long> numberPart(std::string_view s) {
  if (!allDigits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long long value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Empty pieces are kept so that callers can refuse them: "1..2" gives "1", "" and "2", and an
// empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Pre-release identifiers may not be empty, and numeric ones may not have leading zeros; build
// identifiers only may not be empty.
std::optional<std::vector<std::string>> identifiers(std::string_view s, bool preRelease) {
  std::vector<std::string> out;
  for (std::string_view id : split(s, '.')) {
    if (id.empty() || !std::all_of(id.begin(), id.end(), isIdentifierChar)) return std::nullopt;
    // Applies to purely numeric identifiers: "01" is refused, "0" and "01a" are fine.
    if (preRelease && allDigits(id) && id.size() > 1 && id[0] == '0') return std::nullopt;
    out.emplace_back(id);
  }
  return out;
}

std::strong_ordering compareIdentifier(const std::string& a, const std::string& b) {
  bool aNumber = allDigits(a), bNumber = allDigits(b);
  // Compared as text, so identifiers of any length work without overflow: "9" is below "10" by
  // length, "12" below "15" by characters.
  if (aNumber && bNumber) {
    if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros: longer is larger
    return a.compare(b) <=> 0;
  }
  // A numeric identifier ranks below one with letters: "1" comes before "alpha".
  if (aNumber != bNumber) return aNumber ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<SemVer> parseSemVer(std::string_view text) {
  SemVer version;
  std::string_view core = text;
  // Build comes off first because it may contain '-', which would otherwise look like the start of
  // a pre-release. "1.2.3-rc.1+b-7" gives build "b-7", then pre-release "rc", "1", then core
  // "1.2.3".
  if (size_t plus = core.find('+'); plus != std::string_view::npos) {
    auto build = identifiers(core.substr(plus + 1), false);
    if (!build) return std::nullopt;
    version.build = *build;
    core = core.substr(0, plus);
  }
  if (size_t dash = core.find('-'); dash != std::string_view::npos) {
    auto pre = identifiers(core.substr(dash + 1), true);
    if (!pre) return std::nullopt;
    version.preRelease = *pre;
    core = core.substr(0, dash);
  }
  std::vector<std::string_view> numbers = split(core, '.');
  if (numbers.size() != 3) return std::nullopt;
  auto major = numberPart(numbers[0]), minor = numberPart(numbers[1]), patch = numberPart(numbers[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

// Build identifiers take no part: 1.0.0+a and 1.0.0+b are equal here.
std::strong_ordering comparePrecedence(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  bool aRelease = a.preRelease.empty(), bRelease = b.preRelease.empty();
  if (aRelease || bRelease) return aRelease <=> bRelease;  // a release is above its pre-releases
  size_t common = std::min(a.preRelease.size(), b.preRelease.size());
  for (size_t i = 0; i < common; ++i) {
    if (auto c = compareIdentifier(a.preRelease[i], b.preRelease[i]); c != 0) return c;
  }
  // With the shared identifiers equal, the longer list is higher: "rc" is below "rc.1".
  return a.preRelease.size() <=> b.preRelease.size();
}

}  // namespace sproutle::update

/*
 * Pins down how the text of an update manifest becomes a version, notes, a date and the download
 * entry for this program. A reading carries either a manifest or an error, and a valid manifest
 * may still have no entry when it serves only other platforms. Tables of broken bodies and of good
 * and bad date-times fix where the parser draws its lines. The last test covers the address the
 * manifest is fetched from and the user agent sent along.
 */
#include "update/manifest.h"

#include <gtest/gtest.h>

#include "update/rfc3339.h"
#include "update/update_settings.h"

namespace sproutle::update {
namespace {

// Both Windows entries are present, and the plain one comes first in the text, so the choice must
// follow the key's name and not the order.
TEST(Manifest, TheNsisEntryIsUsedBeforeThePlainWindowsOne) {
  ManifestReading reading = readManifest(R"({
    "version": "0.2.5", "notes": "Faster fairies", "pub_date": "2026-12-01T10:00:00Z",
    "platforms": {
      "linux-x86_64": {"url": "https://example.test/linux.AppImage", "signature": "bGludXg="},
      "windows-x86_64": {"url": "https://example.test/plain.zip", "signature": "cGxhaW4="},
      "windows-x86_64-nsis": {"url": "https://example.test/setup.exe", "signature": "bnNpcw=="}
    }})");
  // The reader's own error is printed on failure, and the assertion ends the test before an empty
  // optional is dereferenced.
  ASSERT_TRUE(reading.manifest) << reading.error;
  EXPECT_EQ(reading.manifest->version, "0.2.5");
  EXPECT_EQ(reading.manifest->notes, "Faster fairies");
  EXPECT_EQ(reading.manifest->pubDate, "2026-12-01T10:00:00Z");
  ASSERT_TRUE(reading.manifest->entry);
  EXPECT_EQ(reading.manifest->entry->url, "https://example.test/setup.exe");
  EXPECT_EQ(reading.manifest->entry->signature, "bnNpcw==");
}

// The -nsis key is preferred but not required.
TEST(Manifest, ThePlainWindowsEntryServesWhenThereIsNoNsisOne) {
  ManifestReading reading = readManifest(R"({"version": "0.2.5", "platforms": {
      "windows-x86_64": {"url": "https://example.test/plain.zip", "signature": "cGxhaW4="}}})");
  ASSERT_TRUE(reading.manifest) << reading.error;
  ASSERT_TRUE(reading.manifest->entry);
  EXPECT_EQ(reading.manifest->entry->url, "https://example.test/plain.zip");
}

TEST(Manifest, PlatformsWithoutAnEntryForThisProgramLeaveNone) {
  ManifestReading reading = readManifest(R"({"version": "0.2.5", "platforms": {
      "darwin-aarch64": {"url": "https://example.test/mac.tar.gz", "signature": "bWFj"}}})");
  ASSERT_TRUE(reading.manifest) << reading.error;
  // This is not an error: the manifest is sound and its version known, but there is nothing here
  // for this program to download.
  EXPECT_FALSE(reading.manifest->entry);
}

// Without a platforms object, the url and signature at the top level form the entry.
TEST(Manifest, TopLevelUrlAndSignatureServeEveryPlatform) {
  ManifestReading reading =
      readManifest(R"({"name": "0.3.0-beta.1", "url": "https://example.test/all.zip", "signature": "YWxs"})");
  ASSERT_TRUE(reading.manifest) << reading.error;
  EXPECT_EQ(reading.manifest->version, "0.3.0-beta.1");  // `name` stands in for `version`
  // The pre-release part is split at its dots, and the numeric piece is kept as text.
  EXPECT_EQ(reading.manifest->semver.preRelease, (std::vector<std::string>{"beta", "1"}));
  ASSERT_TRUE(reading.manifest->entry);
  EXPECT_EQ(reading.manifest->entry->url, "https://example.test/all.zip");
  EXPECT_EQ(reading.manifest->entry->signature, "YWxs");
  // A missing pub_date reads as empty text. One that is present but empty is refused, as the table
  // of broken manifests shows.
  EXPECT_EQ(reading.manifest->pubDate, "");
}

// The name here is no semantic version, so the reading would fail if it were taken first or
// checked as well.
TEST(Manifest, VersionIsPreferredToName) {
  ManifestReading reading =
      readManifest(R"({"version": "0.2.6", "name": "sproutle 0.2.6", "url": "https://e.test/a.exe", "signature": "YQ=="})");
  ASSERT_TRUE(reading.manifest) << reading.error;
  EXPECT_EQ(reading.manifest->version, "0.2.6");
}

TEST(Manifest, BrokenManifestsAreRefusedWithTheirReason) {
  struct Case {
    const char* body;
    const char* reason;  // a part of the message
  };
  // The cases run from text that does not parse, through a wrong top-level type, to single fields
  // that are missing, of the wrong type or malformed. A semantic version needs all three numbers
  // and no leading "v", so "0.2" and "v0.2.5" both fail. A null signature counts as present with
  // the wrong type, not as missing. Optional fields such as notes and pub_date are still checked
  // when given.
  for (Case c : {
           Case{"", "is not JSON"},
           Case{"{\"version\": \"0.2.5\",", "is not JSON"},
           Case{"[1, 2]", "not a JSON object"},
           Case{R"({"url": "https://e.test/a.exe", "signature": "YQ=="})", "has no `version`"},
           Case{R"({"version": 5, "url": "https://e.test/a.exe", "signature": "YQ=="})", "`version` that is not text"},
           Case{R"({"version": "0.2", "url": "https://e.test/a.exe", "signature": "YQ=="})", "not a semantic version"},
           Case{R"({"name": "v0.2.5", "url": "https://e.test/a.exe", "signature": "YQ=="})", "not a semantic version"},
           Case{R"({"version": "0.2.5", "signature": "YQ=="})", "has no `url`"},
           Case{R"({"version": "0.2.5", "url": "https://e.test/a.exe"})", "has no `signature`"},
           Case{R"({"version": "0.2.5", "url": "https://e.test/a.exe", "signature": null})", "`signature` that is not text"},
           Case{R"({"version": "0.2.5", "platforms": []})", "`platforms` that is not an object"},
           Case{R"({"version": "0.2.5", "platforms": {"windows-x86_64-nsis": "https://e.test/a.exe"}})",
                "`windows-x86_64-nsis` entry that is not an object"},
           Case{R"({"version": "0.2.5", "platforms": {"windows-x86_64": {"url": "https://e.test/a.exe"}}})",
                "has no windows-x86_64 `signature`"},
           Case{R"({"version": "0.2.5", "notes": ["a"], "url": "https://e.test/a.exe", "signature": "YQ=="})",
                "`notes` that is not text"},
           Case{R"({"version": "0.2.5", "pub_date": "yesterday", "url": "https://e.test/a.exe", "signature": "YQ=="})",
                "`pub_date` that is not an RFC 3339 date-time"},
           Case{R"({"version": "0.2.5", "pub_date": "", "url": "https://e.test/a.exe", "signature": "YQ=="})",
                "`pub_date` that is not an RFC 3339 date-time"},
       }) {
    ManifestReading reading = readManifest(c.body);
    EXPECT_FALSE(reading.manifest) << c.body;
    // Only a part of the message is compared, so the wording around it may change.
    EXPECT_NE(reading.error.find(c.reason), std::string::npos) << c.body << "\n  gave: " << reading.error;
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(reading.error.rfind("the update manifest ", 0), 0u) << reading.error;
  }
}

TEST(Rfc3339, DateTimes) {
  // The edges that must pass: lower-case t and z, fractions of a second, an offset of up to 23:59,
  // a leap day in 2024 and second 60 for a leap second.
  for (const char* good : {"2026-12-16T17:45:00Z", "2026-12-16t17:45:00z", "2026-12-16T17:45:00.123456+01:00",
                           "2024-02-29T00:00:00-23:59", "2016-12-31T23:59:60Z", "0001-01-01T00:00:00Z"}) {
    EXPECT_TRUE(isRfc3339DateTime(good)) << good;
  }
  // Days are checked against month and year: 2025 is no leap year, and neither is 2100, which
  // divides by 100 but not by 400. The zone is required, its offset needs a colon, and a fraction
  // needs at least one digit. Nothing may follow the zone.
  for (const char* bad : {"", "2026-12-16", "2026-12-16T17:45Z", "2026-12-16 17:45:00Z", "2026-12-16T17:45:00",
                          "2026-13-01T00:00:00Z", "2026-00-01T00:00:00Z", "2025-02-29T00:00:00Z",
                          "2100-02-29T00:00:00Z", "2026-04-31T00:00:00Z", "2026-12-16T24:00:00Z",
                          "2026-12-16T23:60:00Z", "2026-12-16T23:59:61Z", "2026-12-16T17:45:00.Z",
                          "2026-12-16T17:45:00+0100", "2026-12-16T17:45:00+24:00", "2026-12-16T17:45:00Zjunk",
                          "26-12-16T17:45:00Z", "2026-1-16T17:45:00Z", "Wed, 16 Dec 2026 17:45:00 GMT"}) {
    EXPECT_FALSE(isRfc3339DateTime(bad)) << bad;
  }
}

TEST(UpdateSettings, EndpointAndUserAgent) {
  EXPECT_EQ(updateEndpoint("https://play.example.test"), "https://play.example.test/updates/sproutle/windows.json");
  // A slash at the end of the site must not be doubled when the path is added.
  EXPECT_EQ(updateEndpoint("https://127.0.0.1:8443/"), "https://127.0.0.1:8443/updates/sproutle/windows.json");
  // With no site there is no endpoint, rather than a path without a host.
  EXPECT_EQ(updateEndpoint(""), "");
  EXPECT_EQ(updaterUserAgent("0.2.4"), "sproutle-updater/0.2.4");
}

}  // namespace
}  // namespace sproutle::update

/*
 * Pins down how versions are parsed and ordered, since that order decides whether an offered
 * update counts as newer. Valid text goes through the version helper into comparePrecedence, while
 * the last test calls parseSemVer directly to see what it refuses.
 */
#include "update/semver.h"

#include <gtest/gtest.h>

#include <vector>

namespace sproutle::update {
namespace {

// Bad text fails the test but still yields a default version, because a gtest ASSERT cannot be
// used in a function that returns a value.
SemVer version(const char* text) {
  std::optional<SemVer> parsed = parseSemVer(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(SemVer{});
}

TEST(SemVer, OfferedVersionsAgainstTheRunningOne) {
  struct Case {
    const char* offered;
    bool newer;
  };
  // 0.2.4-rc.1 sorts below the release it leads to, 0.3.0-beta.1 is newer through its minor
  // number, and 0.10.0 wins because 10 is above 2.
  for (Case c : {Case{"0.2.4", false}, Case{"0.2.5", true}, Case{"0.3.0-beta.1", true}, Case{"0.2.4-rc.1", false},
                 Case{"0.2.3", false}, Case{"1.0.0", true}, Case{"0.2.4+build.7", false}, Case{"0.10.0", true}}) {
    EXPECT_EQ(comparePrecedence(version(c.offered), version("0.2.4")) > 0, c.newer) << c.offered;
  }
}

TEST(SemVer, PrecedenceChainOfPreReleases) {
  std::vector<SemVer> chain;
  for (const char* text : {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                           "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1", "1.1.0", "2.0.0"})
    chain.push_back(version(text));
  for (size_t i = 0; i < chain.size(); ++i) {
    for (size_t j = 0; j < chain.size(); ++j) {
      // All 121 ordered pairs are compared, so equality and the reversed order are checked too.
      EXPECT_EQ(comparePrecedence(chain[i], chain[j]), i <=> j) << i << " against " << j;
    }
  }
}

TEST(SemVer, BuildMetadataTakesNoPartInOrder) {
  EXPECT_EQ(comparePrecedence(version("1.0.0+20130313144700"), version("1.0.0")), std::strong_ordering::equal);
  EXPECT_EQ(comparePrecedence(version("1.0.0-beta+exp.sha.5114f85"), version("1.0.0-beta")),
            std::strong_ordering::equal);
  EXPECT_EQ(version("1.0.0-x.7.z.92+a.b").build, (std::vector<std::string>{"a", "b"}));
}

TEST(SemVer, NumbersCompareByValueNotByText) {
  EXPECT_TRUE(comparePrecedence(version("1.9.0"), version("1.10.0")) < 0);
  EXPECT_TRUE(comparePrecedence(version("1.0.0-rc.9"), version("1.0.0-rc.10")) < 0);
  EXPECT_TRUE(comparePrecedence(version("1.0.0-999"), version("1.0.0-a")) < 0);  // numeric below alphanumeric
  // The larger number is 2^64 - 1; as doubles both would round to the same value. One more is
  // refused below.
  EXPECT_TRUE(comparePrecedence(version("18446744073709551615.0.0"), version("18446744073709551614.0.0")) > 0);
}

TEST(SemVer, InvalidVersionsAreRefused) {
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.03", "1.2.3-", "1.2.3+",
                           "1.2.3-01", "1.2.3-alpha..1", "1.2.3-al_pha", "1.2.3+bu!ld", " 1.2.3", "1.2.3 ", "-1.2.3",
                           "1.2.x", "18446744073709551616.0.0", "1..3"}) {
    EXPECT_FALSE(parseSemVer(text)) << '"' << text << '"';
  }
  // A leading zero is allowed in 0a, which is not a number, and in build metadata such as 001.
  for (const char* text : {"0.0.0", "1.2.3-0", "1.2.3-0a", "1.2.3-alpha-1", "1.2.3+001", "1.2.3-rc.1+build-5"}) {
    EXPECT_TRUE(parseSemVer(text)) << text;
  }
}

}  // namespace
}  // namespace sproutle::update

/*
 * Parses command lines into Options and checks the accepted values, the exact messages for refused
 * ones, and the start times read as local time. A parse yields either options or an error text, so
 * the tests look at both sides of ParsedOptions. The service URL and the certificate file are
 * settled in a second step, where resolveServiceUrl and resolveCaFile combine the parsed options
 * with values from outside the command line.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace sproutle::app {
namespace {

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Local times are turned into milliseconds since the epoch, so the zone is pinned to make the
    // expected numbers hold on every machine. tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
};

TEST_F(OptionsTest, AcceptedCommandLines) {
  // value() throws if the parse was refused, so a failure here ends the test instead of reading an
  // empty optional.
  Options defaults = parseOptions({}).options.value();
  EXPECT_FALSE(defaults.headless);
  EXPECT_EQ(defaults.width, 560);
  EXPECT_EQ(defaults.height, 900);
  EXPECT_EQ(defaults.scale, 1);
  EXPECT_FALSE(defaults.nowMs.has_value());

  // A value may follow as its own argument or after an equals sign; both forms are mixed here on
  // purpose.
  Options all = parseOptions({"--headless", "--size", "360x520", "--scale=2", "--data-dir", "/tmp/d",
                              "--now", "2026-04-05T09:30:15.250", "--automation"})
                    .options.value();
  EXPECT_TRUE(all.headless);
  EXPECT_TRUE(all.automation);
  EXPECT_EQ(all.width, 360);
  EXPECT_EQ(all.height, 520);
  EXPECT_EQ(all.scale, 2);
  EXPECT_EQ(all.dataDir, "/tmp/d");
  EXPECT_EQ(all.nowMs, 1775381415250.0);

  EXPECT_TRUE(parseOptions({"--version"}).options->version);
  EXPECT_TRUE(parseOptions({"--help"}).options->help);
  EXPECT_TRUE(parseOptions({"-h"}).options->help);
  // The separator between width and height may be a capital X too.
  EXPECT_EQ(parseOptions({"--size=1120X1800"}).options->width, 1120);
  EXPECT_EQ(parseOptions({"--export-save", "out.json"}).options->exportSave, "out.json");
  EXPECT_EQ(parseOptions({"--import-save=in.json"}).options->importSave, "in.json");
  EXPECT_NE(usageText().find("--export-save FILE"), std::string::npos);
  EXPECT_NE(usageText().find("--import-save FILE"), std::string::npos);
}

TEST_F(OptionsTest, RefusedCommandLinesSayWhy) {
  // Scale is accepted only together with --headless, so the rows about bad scale values pass that
  // flag to reach the value check. In "0x900" the x is the separator, which makes the width 0, and
  // that is refused.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--fullscreen"}, "unknown option: --fullscreen"},
      {{"headless"}, "unknown option: headless"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "560"}, "bad value for --size: 560"},
      {{"--size", "0x900"}, "bad value for --size: 0x900"},
      {{"--size", "560x900px"}, "bad value for --size: 560x900px"},
      {{"--headless", "--scale", "0"}, "bad value for --scale: 0"},
      {{"--headless", "--scale", "two"}, "bad value for --scale: two"},
      {{"--scale", "2"}, "--scale needs --headless (a real window takes the display's scale)"},
      {{"--data-dir="}, "bad value for --data-dir: "},
      {{"--export-save"}, "--export-save needs a value"},
      {{"--export-save", "a", "--import-save", "b"}, "--export-save and --import-save cannot be used together"},
      {{"--now", "yesterday"}, "bad value for --now: yesterday"},
      {{"--now", "2026-13-01"}, "bad value for --now: 2026-13-01"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const auto& [args, message] : cases) {
    ParsedOptions parsed = parseOptions(args);
    EXPECT_FALSE(parsed.options.has_value()) << message;
    EXPECT_EQ(parsed.error, message);
  }
}

TEST_F(OptionsTest, LocalStartTimes) {
  // With the zone at UTC, 09:30 is 34,200,000 ms after midnight, the difference between the first
  // two rows. A fraction of .5 adds 500 ms.
  const std::pair<const char*, double> accepted[] = {
      {"2026-04-05", 1775347200000.0},
      {"2026-04-05T09:30", 1775381400000.0},
      {"2026-04-05 09:30:15", 1775381415000.0},
      {"2026-04-05T09:30:15.5", 1775381415500.0},
  };
  for (const auto& [text, ms] : accepted) EXPECT_EQ(parseLocalIsoTime(text), ms) << text;
  // In turn: month and day with one digit, an hour with one digit, hour 24, a point with no digits
  // after it, and a zone letter.
  for (const char* text : {"2026-4-5", "2026-04-05T9:30", "2026-04-05T24:00", "2026-04-05T09:30:15.", "2026-04-05Z"}) {
    EXPECT_FALSE(parseLocalIsoTime(text).has_value()) << text;
  }
}

// The command line wins over the environment, the environment (even empty) over the build's default.
TEST(ServiceOptions, ServiceUrlAndCertificateAuthorities) {
  // For the environment, nullptr means the variable is not set, while an empty string is a setting
  // of its own that turns the service address off. Trailing slashes are removed from an accepted
  // address.
  const struct {
    std::vector<std::string> args;
    const char* environment;
    const char* buildDefault;
    std::string url, error;
  } cases[] = {
      {{}, nullptr, "", "", ""},
      {{}, nullptr, "https://build.example", "https://build.example", ""},
      {{}, "https://env.example/", "https://build.example", "https://env.example", ""},
      {{}, "", "https://build.example", "", ""},
      {{"--service-url", "https://cli.example//"}, "https://env.example", "", "https://cli.example", ""},
      {{"--service-url="}, "https://env.example", "https://build.example", "", ""},
      {{"--service-url", "http://cli.example"}, nullptr, "", "", "the service URL must be an https address: http://cli.example"},
      {{}, "ftp://env.example", "", "", "the service URL must be an https address: ftp://env.example"},
  };
  for (const auto& c : cases) {
    const Options options = parseOptions(c.args).options.value();
    std::string error;
    // A refused address gives an empty URL together with the message. An address left empty by
    // choice gives no message, so the error has to be compared as well.
    EXPECT_EQ(resolveServiceUrl(options, c.environment, c.buildDefault, error), c.url);
    EXPECT_EQ(error, c.error);
  }
  // The option wins over the second argument, and with neither the result is empty.
  EXPECT_EQ(resolveCaFile(parseOptions({"--ca-file", "a.pem"}).options.value(), "b.pem"), "a.pem");
  EXPECT_EQ(resolveCaFile(parseOptions({}).options.value(), "b.pem"), "b.pem");
  EXPECT_EQ(resolveCaFile(parseOptions({}).options.value(), nullptr), "");
  // Unlike --service-url, this option cannot be given an empty value.
  EXPECT_EQ(parseOptions({"--ca-file="}).error, "bad value for --ca-file: ");
}

// The text is compared in full, so this line has to change with each new version number.
TEST(Version, IsTheProductsVersion) { EXPECT_EQ(versionText(), "sproutle 0.2.4"); }

}  // namespace
}  // namespace sproutle::app

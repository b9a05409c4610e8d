#pragma once
// The command line:
//   sproutle [--headless] [--size WxH] [--scale S] [--data-dir DIR] [--now ISO-8601-local]
//            [--automation] [--service-url URL] [--ca-file PEM] [--export-save FILE]
//            [--import-save FILE] [--version] [--help]
#include <optional>
#include <string>
#include <vector>

namespace sproutle::app {

struct Options {
  bool headless = false;
  double width = 560, height = 900;  // logical pixels
  double scale = 1;                  // device pixels per logical pixel (headless only)
  std::string dataDir;               // empty: the default data folder
  std::optional<double> nowMs;       // wall-clock start, ms since 1970 UTC
  bool automation = false;
  std::optional<std::string> serviceUrl;  // player services' base URL; none: environment or build default
  std::string caFile;                     // PEM bundle trusted for https; empty: environment or system
  std::string exportSave;  // a file to write the saved garden to, instead of playing
  std::string importSave;  // a file to take the saved garden from, instead of playing
  bool version = false;
  bool help = false;
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

// `args` excludes the program name. Accepts "--name value" and "--name=value".
ParsedOptions parseOptions(const std::vector<std::string>& args);

// "2026-04-05", "2026-04-05T09:30", "2026-04-05T09:30:15" or with ".250" seconds, in local time.
std::optional<double> parseLocalIsoTime(const std::string& text);

// The service base URL in force: --service-url, else SPROUTLE_SERVICE_URL from the environment
// (even when empty), else the build's default; without a trailing "/". An address that is not
// https is an error (answered in `error`, the URL then empty).
std::string resolveServiceUrl(const Options& options, const char* environment, const std::string& buildDefault,
                              std::string& error);
// --ca-file, else SPROUTLE_CA_FILE, else empty (the system's bundle).
std::string resolveCaFile(const Options& options, const char* environment);

std::string usageText();
std::string versionText();

}  // namespace sproutle::app

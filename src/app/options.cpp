/*
 * Turns the argument list into checked settings and settles where the service address and
 * certificate file come from. Parsing looks each name up in one of two tables, one for plain
 * switches and one for options with a value, and stops at the first argument it cannot accept.
 * Rules that involve two options wait until all arguments are read. The two resolving functions
 * then take the parsed options together with an environment value and apply the precedence between
 * them.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "host/identity.h"
#include "host/local_time.h"

namespace sproutle::app {
namespace {

std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so "1.5x" and an empty text fail. The finite test is
  // needed because from_chars also accepts "inf" and "nan".
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The exact length is part of the format: "4" is refused where two digits are expected, and a sign
// or space fails the digit test.
std::optional<int> parseDigits(std::string_view text, std::size_t count) {
  if (text.size() != count) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "WxH" with whole or fractional sizes.
bool parseSize(const std::string& text, Options& options) {
  // The first x splits the text: "560x900" gives 560 and 900, while "560x" leaves an empty height,
  // which does not parse. The options are touched only once both sides have passed, so a bad size
  // never sets just the width.
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto width = parseNumber(std::string_view(text).substr(0, x));
  auto height = parseNumber(std::string_view(text).substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1) return false;
  options.width = *width;
  options.height = *height;
  return true;
}

}  // namespace

std::optional<double> parseLocalIsoTime(const std::string& text) {
  std::string_view t = text;
  // The length test comes first because the dashes are looked up by position and the fixed slices
  // below need ten characters.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  auto year = parseDigits(t.substr(0, 4), 4);
  auto month = parseDigits(t.substr(5, 2), 2);
  auto day = parseDigits(t.substr(8, 2), 2);
  int hour = 0, minute = 0, second = 0;
  double fraction = 0;
  std::string_view rest = t.substr(10);
  if (!rest.empty()) {
    // The shortest time part is six characters, as in "T09:30", with its colon at index 3. Seconds
    // may follow only after the minutes, and a fraction only after the seconds.
    if ((rest[0] != 'T' && rest[0] != ' ') || rest.size() < 6 || rest[3] != ':') return std::nullopt;
    auto h = parseDigits(rest.substr(1, 2), 2);
    auto m = parseDigits(rest.substr(4, 2), 2);
    if (!h || !m) return std::nullopt;
    hour = *h;
    minute = *m;
    rest = rest.substr(6);
    if (!rest.empty()) {
      if (rest[0] != ':' || rest.size() < 3) return std::nullopt;
      auto s = parseDigits(rest.substr(1, 2), 2);
      if (!s) return std::nullopt;
      second = *s;
      rest = rest.substr(3);
      if (!rest.empty()) {
        if (rest[0] != '.' || rest.size() < 2) return std::nullopt;
        auto digits = parseDigits(rest.substr(1), rest.size() - 1);
        if (!digits || rest.size() > 10) return std::nullopt;
        // The digit count sets the divisor: ".250" has three digits, so 250 / 1000 gives 0.25 s,
        // which the return below adds as 250 ms. Leading zeros therefore count: ".025" gives 25
        // ms.
        fraction = *digits / std::pow(10.0, static_cast<double>(rest.size() - 1));
      }
    }
  }
  // The date parts are dereferenced only after the three presence tests, so those must stay first
  // in this condition.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31 || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  return host::wallMsOfLocal(*year, *month, *day, hour, minute, second) + fraction * 1000.0;
}

// Both tables point into the local options: the switches by address, the setters by reference.
// They are used only during this call, and the filled options are copied out at the end. A
// repeated option overwrites the earlier value, so the last one wins.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  Options options;
  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, bool*> flags = {
      {"--headless", &options.headless},
      {"--automation", &options.automation},
      {"--version", &options.version},
      {"--help", &options.help},
      {"-h", &options.help},
  };
  const std::map<std::string, Setter> valued = {
      {"--size", [&](const std::string& v) { return parseSize(v, options); }},
      {"--scale",
       [&](const std::string& v) {
         auto scale = parseNumber(v);
         if (!scale || *scale <= 0 || *scale > 8) return false;
         options.scale = *scale;
         return true;
       }},
      {"--data-dir",
       [&](const std::string& v) {
         options.dataDir = v;
         return !v.empty();
       }},
      {"--service-url",
       [&](const std::string& v) {
         // An empty text is accepted here, unlike for the paths: it counts as given and so
         // overrides the environment and the build's default.
         options.serviceUrl = v;
         return true;
       }},
      {"--ca-file",
       [&](const std::string& v) {
         options.caFile = v;
         return !v.empty();
       }},
      {"--export-save",
       [&](const std::string& v) {
         options.exportSave = v;
         return !v.empty();
       }},
      {"--import-save",
       [&](const std::string& v) {
         options.importSave = v;
         return !v.empty();
       }},
      {"--now",
       [&](const std::string& v) {
         options.nowMs = parseLocalIsoTime(v);
         return options.nowMs.has_value();
       }},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splitting at the first equals sign lets a value contain more of them: "--data-dir=/a=b"
    // gives "/a=b". A single-dash name is not split, so "-h=1" stays whole and ends as an unknown
    // option.
    if (std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (auto flag = flags.find(name); flag != flags.end()) {
      if (value) return {std::nullopt, name + " takes no value"};
      *flag->second = true;
      continue;
    }
    auto setter = valued.find(name);
    if (setter == valued.end()) return {std::nullopt, "unknown option: " + args[i]};
    if (!value) {
      if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
      // The next argument is taken as it stands, even if it begins with dashes: "--data-dir
      // --headless" names a folder "--headless" and switches nothing on. Advancing the index keeps
      // it from being read again as an option.
      value = args[++i];
    }
    if (!setter->second(*value)) return {std::nullopt, "bad value for " + name + ": " + *value};
  }
  if (!options.exportSave.empty() && !options.importSave.empty()) {
    return {std::nullopt, "--export-save and --import-save cannot be used together"};
  }
  // Tested after the loop so that --scale may come before --headless. An explicit scale of 1
  // equals the default and passes without it.
  if (options.scale != 1 && !options.headless) {
    return {std::nullopt, "--scale needs --headless (a real window takes the display's scale)"};
  }
  return {options, {}};
}

std::string resolveServiceUrl(const Options& options, const char* environment, const std::string& buildDefault,
                              std::string& error) {
  // Being set is what counts, not having content: an empty option still beats the environment, and
  // an empty environment value still beats the build's default. Only a null environment pointer
  // falls through.
  std::string url = options.serviceUrl ? *options.serviceUrl : environment ? environment : buildDefault;
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (!url.empty() && url.rfind("https://", 0) != 0) {
    error = "the service URL must be an https address: " + url;
    return {};
  }
  return url;
}

std::string resolveCaFile(const Options& options, const char* environment) {
  // Here an empty option means not given, so unlike the service address it cannot cancel the
  // environment's value.
  if (!options.caFile.empty()) return options.caFile;
  return environment ? environment : "";
}

std::string versionText() { return std::string(host::kProductName) + " " + host::kVersion; }

std::string usageText() {
  return "usage: sproutle [--headless] [--size WxH] [--scale S] [--data-dir DIR] [--now ISO-8601-local]\n"
         "                [--automation] [--service-url URL] [--ca-file PEM] [--export-save FILE]\n"
         "                [--import-save FILE] [--version] [--help]\n"
         "\n"
         "  --headless      no window: virtual time, an offscreen frame (for tests); without\n"
         "                  --automation it draws one frame and exits\n"
         "  --size WxH      window size in logical pixels (default 560x900)\n"
         "  --scale S       device pixels per logical pixel, with --headless (default 1)\n"
         "  --data-dir DIR  folder of the saved game (default $XDG_DATA_HOME/com.tavimo.sproutle)\n"
         "  --now TIME      local start time, e.g. 2026-04-05T09:30:00 (default: now)\n"
         "  --automation    read JSON commands, one per line, on standard input; answer on standard output\n"
         "  --service-url URL  base https address of the player services (gems sync, seasons,\n"
         "                  daily hello); also SPROUTLE_SERVICE_URL; empty: nothing is sent anywhere\n"
         "                  (default: the build's, set with cmake -DSPROUTLE_SERVICE_URL=...)\n"
         "  --ca-file PEM   certificate authorities to trust for https instead of the system's;\n"
         "                  also SPROUTLE_CA_FILE\n"
         "  --export-save FILE\n"
         "                  write the saved garden to FILE (its JSON text) and exit\n"
         "  --import-save FILE\n"
         "                  make FILE the saved garden and exit; a file that is not a readable\n"
         "                  saved garden changes nothing\n"
         "  --version       print the version\n"
         "  -h, --help      print this help\n";
}

}  // namespace sproutle::app

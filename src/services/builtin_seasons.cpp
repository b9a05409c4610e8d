/*
 * Holds a complete seasons file as JSON text inside the program, so season data is at hand without
 * reading or fetching anything. The text is parsed by parseSeasonsFile on first use, and both
 * functions keep their result in a local static, so later calls cost nothing and the returned
 * references stay good until the program's statics are destroyed.
 */
#include "services/seasons_file.h"

namespace sproutle::services {

namespace {
// Entries with `from` and `to` recur every year, and a start that sorts after its end, such as
// 12-30 to 01-06, runs over the new year. Entries with `dates` apply only in the listed windows,
// here in 2027 and 2028, and need new ones to appear in later years. Order matters where windows
// of the same kind overlap, because currentSeason takes the first match. Keep months and days at
// two digits, since they are compared as text.
constexpr const char* kBuiltInSeasons = R"json({
  "v": 1,
  "updated": "2026-11-28",
  "seasons": [
    {"id": "winter", "name": "Winter", "kind": "base", "from": "12-01", "to": "02-28",
     "motif": "snowflake", "particles": "snow", "tagline": "Snow is falling on tavimo",
     "palette": {"base": "#5b8fd6", "deep": "#1c2f5c", "light": "#e8f4ff", "accent": "#9fd8ff", "glow": "#ffffff"}},
    {"id": "spring", "name": "Spring", "kind": "base", "from": "03-01", "to": "05-31",
     "motif": "blossom", "particles": "petals", "tagline": "Blossoms everywhere",
     "palette": {"base": "#f28cb3", "deep": "#5a2a48", "light": "#fff0f6", "accent": "#8fd694", "glow": "#ffe3ef"}},
    {"id": "summer", "name": "Summer", "kind": "base", "from": "06-01", "to": "08-31",
     "motif": "sun", "particles": "sunbeams", "tagline": "Sunny days are here",
     "palette": {"base": "#ffbf3c", "deep": "#7a3a12", "light": "#fff6dc", "accent": "#2ec4c4", "glow": "#fff1a8"}},
    {"id": "autumn", "name": "Autumn", "kind": "base", "from": "09-01", "to": "11-30",
     "motif": "leaf", "particles": "leaves", "tagline": "Golden leaves are falling",
     "palette": {"base": "#e07a2e", "deep": "#4a2210", "light": "#fff0e0", "accent": "#c4402a", "glow": "#ffd08a"}},
    {"id": "newyear", "name": "New Year", "kind": "event", "from": "12-30", "to": "01-06",
     "motif": "firework", "particles": "confetti", "tagline": "Happy New Year!",
     "palette": {"base": "#6a5cff", "deep": "#120f3a", "light": "#f1efff", "accent": "#ffd166", "glow": "#ff7ad9"}},
    {"id": "halloween", "name": "Halloween", "kind": "event", "from": "10-20", "to": "11-02",
     "motif": "pumpkin", "particles": "bats", "tagline": "Spooky season is here",
     "palette": {"base": "#ff7a1a", "deep": "#1c0f2e", "light": "#ffe9d6", "accent": "#8a3cff", "glow": "#ffb347"}},
    {"id": "ramadan", "name": "Ramadan", "kind": "event",
     "dates": [["2027-02-08", "2027-03-08"], ["2028-01-28", "2028-02-25"]],
     "motif": "crescent", "particles": "stars", "tagline": "Ramadan Mubarak",
     "palette": {"base": "#2f6f8f", "deep": "#0b1a33", "light": "#eaf6ff", "accent": "#f3c86b", "glow": "#ffe8a3"}},
    {"id": "eid", "name": "Eid al-Fitr", "kind": "event",
     "dates": [["2027-03-09", "2027-03-14"], ["2028-02-26", "2028-03-02"]],
     "motif": "lantern", "particles": "lanterns", "tagline": "Eid Mubarak!",
     "palette": {"base": "#1f9e6e", "deep": "#0b2a20", "light": "#eafff5", "accent": "#f3c86b", "glow": "#fff1b8"}},
    {"id": "eidadha", "name": "Eid al-Adha", "kind": "event",
     "dates": [["2027-05-15", "2027-05-19"], ["2028-05-04", "2028-05-08"]],
     "motif": "star", "particles": "lanterns", "tagline": "Eid Mubarak!",
     "palette": {"base": "#2a8f7a", "deep": "#0a2622", "light": "#e9fffa", "accent": "#e8b84a", "glow": "#fff0c2"}}
  ]
})json";
}  // namespace

const std::string& builtInSeasonsText() {
  static const std::string text = kBuiltInSeasons;
  return text;
}

const SeasonsFile& builtInSeasonsFile() {
  // The result is dereferenced unchecked, so every edit to the text must leave it acceptable to
  // parseSeasonsFile; an empty result here would be undefined behaviour.
  static const SeasonsFile file = *parseSeasonsFile(builtInSeasonsText());
  return file;
}

}  // namespace sproutle::services

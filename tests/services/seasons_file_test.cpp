/*
 * Checks the seasons file from its text to the season in force: which files are valid, how colours
 * are repaired, which window covers a day, and which edition is used. Small files are built as
 * JSON by entry() and fileWith() and turned into a SeasonsFile by read(), then asked about a date.
 * The edition tests work on the text instead, with a store holding the cached copy, and compare
 * its date with that of the built-in file.
 */
#include "services/seasons_file.h"

#include <gtest/gtest.h>

#include "host/local_time.h"
#include "host/memory_store.h"
#include "services/calendar.h"
#include "services/scoped_time_zone.h"

namespace sproutle::services {
namespace {

using nlohmann::ordered_json;
using testing::ScopedTimeZone;

// Builds an entry that passes validation as long as the id does; the id also serves as name and
// tagline. The window's fields are merged into the entry, and anything but an object, such as
// nullptr, leaves it without a window.
ordered_json entry(const std::string& id, const std::string& kind, ordered_json window) {
  ordered_json e = {{"id", id}, {"name", id}, {"kind", kind}, {"motif", "star"}, {"particles", "stars"},
                    {"tagline", id}, {"palette", {{"base", "#112233"}}}};
  if (window.is_object()) e.update(window);
  return e;
}

ordered_json fileWith(ordered_json seasons, const std::string& updated = "2027-01-01") {
  return {{"v", 1}, {"updated", updated}, {"seasons", std::move(seasons)}};
}

// EXPECT does not stop the test, so value_or() supplies an empty file instead of reading an
// optional that holds nothing.
SeasonsFile read(const ordered_json& json) {
  auto file = seasonsFileFromJson(json);
  EXPECT_TRUE(file.has_value());
  return file.value_or(SeasonsFile{});
}

// The date is read in the process time zone, so tests that depend on the day set a ScopedTimeZone
// before calling this.
double noon(int year, int month, int day) { return host::wallMsOfLocal(year, month, day, 12); }

TEST(BuiltInSeasons, NineEntriesWithTheirWindowsWordsAndColours) {
  struct Row {
    const char *id, *name, *kind, *from, *to, *motif, *particles, *tagline;
    Palette palette;
  };
  // The order of the rows is the order of the file, since they are compared by index. An empty
  // from and to marks an entry that moves from year to year and lists its dates instead. Winter
  // and New Year have a from later in the year than their to, because they run across the turn of
  // the year.
  const Row rows[] = {
      {"winter", "Winter", "base", "12-01", "02-28", "snowflake", "snow", "Snow is falling on tavimo",
       {"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"}},
      {"spring", "Spring", "base", "03-01", "05-31", "blossom", "petals", "Blossoms everywhere",
       {"#f28cb3", "#5a2a48", "#fff0f6", "#8fd694", "#ffe3ef"}},
      {"summer", "Summer", "base", "06-01", "08-31", "sun", "sunbeams", "Sunny days are here",
       {"#ffbf3c", "#7a3a12", "#fff6dc", "#2ec4c4", "#fff1a8"}},
      {"autumn", "Autumn", "base", "09-01", "11-30", "leaf", "leaves", "Golden leaves are falling",
       {"#e07a2e", "#4a2210", "#fff0e0", "#c4402a", "#ffd08a"}},
      {"newyear", "New Year", "event", "12-30", "01-06", "firework", "confetti", "Happy New Year!",
       {"#6a5cff", "#120f3a", "#f1efff", "#ffd166", "#ff7ad9"}},
      {"halloween", "Halloween", "event", "10-20", "11-02", "pumpkin", "bats", "Spooky season is here",
       {"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347"}},
      {"ramadan", "Ramadan", "event", "", "", "crescent", "stars", "Ramadan Mubarak",
       {"#2f6f8f", "#0b1a33", "#eaf6ff", "#f3c86b", "#ffe8a3"}},
      {"eid", "Eid al-Fitr", "event", "", "", "lantern", "lanterns", "Eid Mubarak!",
       {"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"}},
      {"eidadha", "Eid al-Adha", "event", "", "", "star", "lanterns", "Eid Mubarak!",
       {"#2a8f7a", "#0a2622", "#e9fffa", "#e8b84a", "#fff0c2"}},
  };
  const SeasonsFile& file = builtInSeasonsFile();
  // The edition tests further down are built around this date, with 2026-11-27 as older and
  // 2026-11-28 as equal, so a new built-in edition means changing them too.
  EXPECT_EQ(file.updated, "2026-11-28");
  ASSERT_EQ(file.seasons.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& e = file.seasons[i];
    const auto& row = rows[i];
    SCOPED_TRACE(row.id);
    EXPECT_EQ(e.id, row.id);
    EXPECT_EQ(e.name, row.name);
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_EQ(e.from.value_or(""), row.from);
    EXPECT_EQ(e.to.value_or(""), row.to);
    // An entry has either a yearly window or a list of dates in the built-in file, not both.
    EXPECT_EQ(e.dates.has_value(), *row.from == '\0');
    EXPECT_EQ(e.motif, row.motif);
    EXPECT_EQ(e.particles, row.particles);
    EXPECT_EQ(e.tagline, row.tagline);
    EXPECT_EQ(e.palette, row.palette);
  }
  const std::vector<DateWindow> eidAlAdha = {{"2027-05-15", "2027-05-19"}, {"2028-05-04", "2028-05-08"}};
  EXPECT_EQ(file.seasons[8].dates, eidAlAdha);
  const std::vector<DateWindow> ramadan = {{"2027-02-08", "2027-03-08"}, {"2028-01-28", "2028-02-25"}};
  EXPECT_EQ(file.seasons[6].dates, ramadan);
  // Eid starts the day after Ramadan ends in both years: 2027-03-08 is followed by 2027-03-09, and
  // 2028-02-25 by 2028-02-26, so the two do not overlap.
  const std::vector<DateWindow> eid = {{"2027-03-09", "2027-03-14"}, {"2028-02-26", "2028-03-02"}};
  EXPECT_EQ(file.seasons[7].dates, eid);
}

TEST(SeasonsFileValidity, ChecksOnlyVersionListIdsNamesAndBaseColour) {
  const ordered_json good = entry("ab", "base", {{"from", "01-01"}, {"to", "01-02"}});
  // Changes one field in a copy of the good entry, so a rejected case can be put down to that
  // field alone.
  auto with = [&](const char* field, ordered_json value) {
    ordered_json e = good;
    e[field] = std::move(value);
    return fileWith({e});
  };
  ordered_json noName = good;
  // Removes the field itself, which with() cannot do because it can only set a value.
  noName.erase("name");
  ordered_json upperHex = good;
  upperHex["palette"]["base"] = "#ABCDEF";

  struct Case {
    const char* what;
    ordered_json file;
    bool valid;
  };
  // The id cases stand on both sides of the limits: 2 and 24 characters pass, 1 and 25 do not. An
  // unknown kind is valid here and is left out later, when a season is chosen.
  const Case cases[] = {
      {"good entry", fileWith({good}), true},
      {"empty list", fileWith(ordered_json::array()), true},
      {"upper-case colour", fileWith({upperHex}), true},
      {"unknown kind", with("kind", "festival"), true},
      {"24-character id", with("id", std::string(24, 'a')), true},
      {"id of digits and hyphens", with("id", "9-1"), true},
      {"not an object", ordered_json::array(), false},
      {"version 2", {{"v", 2}, {"seasons", ordered_json::array()}}, false},
      {"no version", {{"seasons", ordered_json::array()}}, false},
      {"seasons not a list", {{"v", 1}, {"seasons", ordered_json::object()}}, false},
      {"1-character id", with("id", "a"), false},
      {"25-character id", with("id", std::string(25, 'a')), false},
      {"capital in id", with("id", "Winter"), false},
      {"underscore in id", with("id", "new_year"), false},
      {"id not text", with("id", 12), false},
      {"name missing", fileWith({noName}), false},
      {"name not text", with("name", true), false},
      {"palette missing", with("palette", nullptr), false},
      {"base of five digits", with("palette", {{"base", "#12345"}}), false},
      {"base without hash", with("palette", {{"base", "1122334"}}), false},
      {"base not hexadecimal", with("palette", {{"base", "#11223g"}}), false},
      {"entry not an object", fileWith({"winter"}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidSeasonsFile(c.file), c.valid) << c.what;
  }
  EXPECT_FALSE(parseSeasonsFile("{not json").has_value());
}

// Validation looks at the base colour alone, so the others are repaired while reading: nine
// digits, a hundred digits and a number all become #112233. The glow has six digits and keeps its
// mixed case.
TEST(SeasonPalette, ColoursOtherThanSixDigitsTakeTheBaseColour) {
  ordered_json season = entry("odd-colours", "season", nullptr);
  season["palette"] = {{"base", "#112233"},
                       {"deep", "#123456789"},
                       {"light", "#" + std::string(100, 'a')},
                       {"accent", 7},
                       {"glow", "#AbCdEf"}};
  const SeasonsFile file = read(fileWith({season}));
  ASSERT_EQ(file.seasons.size(), 1u);
  EXPECT_EQ(file.seasons[0].palette, (Palette{"#112233", "#112233", "#112233", "#112233", "#AbCdEf"}));
}

TEST(SeasonWindows, DatesWinOverFromAndTo) {
  // The arrays are spelled out because nlohmann turns a braced list of pairs that begin with a
  // string into an object, which would make the first date a key.
  const auto file = read(fileWith({entry("fair", "event", {{"from", "01-01"}, {"to", "12-31"},
                                                           {"dates", ordered_json::array({ordered_json::array({"2027-05-01", "2027-05-03"})})}})}));
  const auto& fair = file.seasons[0];
  EXPECT_EQ(windowOf(fair, "2027-05-02"), (DateWindow{"2027-05-01", "2027-05-03"}));
  // 1 June lies between 01-01 and 12-31, so finding no window shows that from and to are not
  // consulted once dates are given.
  EXPECT_FALSE(windowOf(fair, "2027-06-01").has_value());
  EXPECT_FALSE(windowOf(fair, "2027-04-30").has_value());
}

TEST(SeasonWindows, NoWindowWithoutBothEnds) {
  const auto file = read(fileWith({entry("half", "base", {{"from", "01-01"}})}));
  EXPECT_FALSE(windowOf(file.seasons[0], "2027-01-01").has_value());
}

// On 15 May both events are running and the one listed first is chosen. By 22 May the first has
// ended on the 20th, so the second takes over. Seen from 1 May both start on the 10th, 9 days
// ahead, and the tie again goes to the first.
TEST(SeasonWindows, EarlierEntryWinsOverlapsAndTiesOfNextEvent) {
  ScopedTimeZone zone("UTC0");
  const auto file = read(fileWith({
      entry("early", "event", {{"from", "05-10"}, {"to", "05-20"}}),
      entry("late", "event", {{"from", "05-10"}, {"to", "05-25"}}),
      entry("all-year", "base", {{"from", "01-01"}, {"to", "12-31"}}),
  }));
  const auto season = currentSeason(file, noon(2027, 5, 15));
  ASSERT_TRUE(season.has_value());
  EXPECT_EQ(season->key, "early-2027");
  const auto later = currentSeason(file, noon(2027, 5, 22));
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->key, "late-2027");
  const auto next = nextEvent(file, noon(2027, 5, 1));
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->entry.id, "early");
  EXPECT_EQ(next->inDays, 9);
}

// One entry covers 1 May and the other starts the day after, so their kinds are the sole reason
// that neither is found.
TEST(SeasonWindows, UnknownKindIsNeverInForceNorNext) {
  ScopedTimeZone zone("UTC0");
  const auto file = read(fileWith({entry("party", "festival", {{"from", "01-01"}, {"to", "12-31"}}),
                                   entry("soon", "", {{"from", "05-02"}, {"to", "05-03"}})}));
  EXPECT_FALSE(currentSeason(file, noon(2027, 5, 1)).has_value());
  EXPECT_FALSE(nextEvent(file, noon(2027, 5, 1)).has_value());
}

TEST(SeasonWindows, EmptyFileHasNoSeasonAndNoNextEvent) {
  const auto file = read(fileWith(ordered_json::array()));
  EXPECT_FALSE(currentSeason(file, noon(2027, 5, 1)).has_value());
  EXPECT_FALSE(nextEvent(file, noon(2027, 5, 1)).has_value());
}

// The cached copies have no seasons while the built-in file has nine, so an empty list shows that
// the cache was chosen. An edition equal to the built-in one is enough at the start, unlike for a
// fetched file, which must be later.
TEST(SeasonsFileChoice, CachedCopyUsedFromTheBuiltInEditionOn) {
  struct Case {
    const char* what;
    std::optional<std::string> cached;
    bool usesCache;
  };
  const Case cases[] = {
      {"nothing cached", std::nullopt, false},
      {"equal edition", fileWith(ordered_json::array(), "2026-11-28").dump(), true},
      {"later edition", fileWith(ordered_json::array(), "2027-03-01").dump(), true},
      {"older edition", fileWith(ordered_json::array(), "2026-11-27").dump(), false},
      {"no edition", ordered_json({{"v", 1}, {"seasons", ordered_json::array()}}).dump(), false},
      {"not JSON", std::string("{\"v\":1,"), false},
      {"invalid file", ordered_json({{"v", 2}, {"updated", "2030-01-01"}, {"seasons", ordered_json::array()}}).dump(),
       false},
  };
  for (const auto& c : cases) {
    host::MemoryStore store;
    if (c.cached) store.write(kSeasonsStoreKey, *c.cached);
    const SeasonsFile chosen = chooseSeasonsFileAtStart(store);
    EXPECT_EQ(chosen.seasons.empty(), c.usesCache) << c.what;
  }
}

TEST(SeasonsFileChoice, FailingStoreMeansTheBuiltInFile) {
  host::MemoryStore store;
  // Written before the store is made to fail, and with an edition that would otherwise be chosen,
  // so the failure alone explains the nine built-in entries.
  store.write(kSeasonsStoreKey, fileWith(ordered_json::array(), "2027-03-01").dump());
  store.setFailing(true);
  EXPECT_EQ(chooseSeasonsFileAtStart(store).seasons.size(), 9u);
}

TEST(SeasonsFileRefresh, OnlyAStrictlyLaterValidEditionThatCouldBeStoredIsTaken) {
  const std::string equal = fileWith(ordered_json::array(), "2026-11-28").dump();
  const std::string later = fileWith(ordered_json::array(), "2026-12-05").dump();
  // Its edition is late enough, but the one-character id makes the file invalid.
  const std::string laterInvalid = fileWith({entry("x", "base", {})}, "2026-12-05").dump();

  host::MemoryStore store;
  EXPECT_FALSE(takeFetchedSeasonsFile(store, builtInSeasonsFile(), equal).has_value());
  EXPECT_FALSE(takeFetchedSeasonsFile(store, builtInSeasonsFile(), laterInvalid).has_value());
  EXPECT_FALSE(takeFetchedSeasonsFile(store, builtInSeasonsFile(), "<html>").has_value());
  // None of the rejected files may reach the store, where the next start would look for a cached
  // copy.
  EXPECT_TRUE(store.values().empty());

  store.setFailing(true);
  // The same text is accepted below once the store works, so a file that cannot be stored is not
  // put to use either.
  EXPECT_FALSE(takeFetchedSeasonsFile(store, builtInSeasonsFile(), later).has_value());
  store.setFailing(false);

  const auto taken = takeFetchedSeasonsFile(store, builtInSeasonsFile(), later);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->updated, "2026-12-05");
  // The fetched text is stored as it came, not written out again from the parsed file.
  EXPECT_EQ(store.values().at(kSeasonsStoreKey), later);
  // The comparison is now with the edition just taken, so fetching the same text twice changes
  // nothing the second time.
  EXPECT_FALSE(takeFetchedSeasonsFile(store, *taken, later).has_value());
}

}  // namespace
}  // namespace sproutle::services

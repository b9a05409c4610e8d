#pragma once
// The seasons file: the calendar of base seasons and events, each with its colours, motif and
// tagline. One copy is built into the program; a newer edition may be cached in the store.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/store.h"
#include "services/palette.h"

namespace sproutle::services {

inline constexpr const char* kSeasonsStoreKey = "tavimo.seasons";

struct DateWindow {
  std::string first;  // day key
  std::string last;   // day key
  bool operator==(const DateWindow&) const = default;
};

struct SeasonEntry {
  std::string id;
  std::string name;
  std::string kind;  // "base" or "event"; any other kind is never in force
  std::optional<std::string> from;  // MM-DD
  std::optional<std::string> to;    // MM-DD
  std::optional<std::vector<DateWindow>> dates;  // when present, from/to are not used
  std::string motif;
  std::string particles;
  std::string tagline;
  Palette palette;
};

struct SeasonsFile {
  int v = 1;
  std::optional<std::string> updated;  // missing or not text: never the newer edition
  std::vector<SeasonEntry> seasons;
  nlohmann::ordered_json json;  // the file as read
};

// Validity: an object with `v` 1, a `seasons` list, and entries with a proper id, a text name and
// a palette whose base is a #rrggbb colour. Nothing else is checked.
bool isValidSeasonsFile(const nlohmann::ordered_json& json);

// A valid file read into entries; none when the file is not valid.
std::optional<SeasonsFile> seasonsFileFromJson(const nlohmann::ordered_json& json);
// Text that parses as JSON and is a valid seasons file; none otherwise.
std::optional<SeasonsFile> parseSeasonsFile(const std::string& text);

// The copy built into the program (edition 2026-11-28, nine entries).
const SeasonsFile& builtInSeasonsFile();
const std::string& builtInSeasonsText();

// True when `candidate` is a strictly later edition than `inUse`.
bool isLaterEdition(const SeasonsFile& candidate, const SeasonsFile& inUse);

// The file to use at start: the cached copy when it is valid and not older than the built-in
// edition; the built-in file otherwise (also when the store fails).
SeasonsFile chooseSeasonsFileAtStart(host::Store& store);

// A body fetched from the service: when it is a valid file of a later edition than the one in use
// and it could be stored under "tavimo.seasons", the new file to use; none leaves everything as it was.
std::optional<SeasonsFile> takeFetchedSeasonsFile(host::Store& store, const SeasonsFile& inUse,
                                                  const std::string& body);

}  // namespace sproutle::services

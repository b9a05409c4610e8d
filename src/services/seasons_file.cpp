/*
 * Reads the seasons JSON and decides which edition is in use. Text is parsed, checked as a whole
 * and then turned into entries, so the conversion can rely on the checks already made. At start
 * the stored copy is weighed against the built-in one; a fetched body must later beat the file in
 * use and be stored before it is handed back. Editions are compared as text, which follows the
 * calendar as long as they are written year first with fixed widths.
 */
#include "services/seasons_file.h"

namespace sproutle::services {

using nlohmann::ordered_json;

namespace {

bool isSeasonId(const ordered_json& value) {
  if (!value.is_string()) return false;
  const auto& id = value.get_ref<const std::string&>();
  // The length is counted in bytes, 2 to 24: "winter-2" passes, while "w" and "Winter" do not.
  if (id.size() < 2 || id.size() > 24) return false;
  for (char c : id) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool isValidEntry(const ordered_json& entry) {
  if (!entry.is_object()) return false;
  // A missing id becomes a JSON null here, which isSeasonId refuses because it is not text.
  if (!isSeasonId(entry.value("id", ordered_json()))) return false;
  // The contains test has to come first: reading a missing key of a const object with [] is
  // undefined.
  if (!entry.contains("name") || !entry["name"].is_string()) return false;
  const auto palette = entry.value("palette", ordered_json());
  return palette.is_object() && isHexColour(palette.value("base", ordered_json()));
}

// A missing field and one of another type both become empty text, so a bad motif or tagline does
// not cost the entry.
std::string textField(const ordered_json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> optionalText(const ordered_json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A pair that is not two day-key texts can never contain a day, so it is left out.
std::vector<DateWindow> dateWindows(const ordered_json& dates) {
  std::vector<DateWindow> windows;
  if (!dates.is_array()) return windows;
  for (const auto& pair : dates) {
    // Values after the second are ignored, and one unusable pair does not drop the others.
    if (pair.is_array() && pair.size() >= 2 && pair[0].is_string() && pair[1].is_string()) {
      windows.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
    }
  }
  return windows;
}

SeasonEntry entryFromJson(const ordered_json& json) {
  SeasonEntry entry;
  entry.id = textField(json, "id");
  entry.name = textField(json, "name");
  entry.kind = textField(json, "kind");
  entry.from = optionalText(json, "from");
  entry.to = optionalText(json, "to");
  // The key's presence decides: dates that are not a list still give an empty list rather than
  // none, and from and to then stay unused.
  if (json.contains("dates")) entry.dates = dateWindows(json["dates"]);
  entry.motif = textField(json, "motif");
  entry.particles = textField(json, "particles");
  entry.tagline = textField(json, "tagline");
  entry.palette = paletteFromJson(json.value("palette", ordered_json()));
  return entry;
}

}  // namespace

bool isValidSeasonsFile(const ordered_json& json) {
  if (!json.is_object()) return false;
  auto v = json.find("v");
  // The comparison is numeric, so 1 and 1.0 pass while the text "1" does not.
  if (v == json.end() || !v->is_number() || v->get<double>() != 1) return false;
  auto seasons = json.find("seasons");
  if (seasons == json.end() || !seasons->is_array()) return false;
  // One bad entry refuses the whole file; an empty list of seasons passes.
  for (const auto& entry : *seasons) {
    if (!isValidEntry(entry)) return false;
  }
  return true;
}

std::optional<SeasonsFile> seasonsFileFromJson(const ordered_json& json) {
  if (!isValidSeasonsFile(json)) return std::nullopt;
  SeasonsFile file;
  file.updated = optionalText(json, "updated");
  for (const auto& entry : json.at("seasons")) file.seasons.push_back(entryFromJson(entry));
  file.json = json;
  return file;
}

std::optional<SeasonsFile> parseSeasonsFile(const std::string& text) {
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  auto json = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return std::nullopt;
  return seasonsFileFromJson(json);
}

bool isLaterEdition(const SeasonsFile& candidate, const SeasonsFile& inUse) {
  if (!candidate.updated) return false;
  if (!inUse.updated) return true;
  return *candidate.updated > *inUse.updated;
}

SeasonsFile chooseSeasonsFileAtStart(host::Store& store) {
  const SeasonsFile& builtIn = builtInSeasonsFile();
  const auto stored = store.read(kSeasonsStoreKey);
  if (!stored.ok || !stored.value) return builtIn;
  auto cached = parseSeasonsFile(*stored.value);
  // Equal editions keep the cached copy. The last comparison relies on the built-in file carrying
  // an edition.
  if (!cached || !cached->updated || *cached->updated < *builtIn.updated) return builtIn;
  return *cached;
}

std::optional<SeasonsFile> takeFetchedSeasonsFile(host::Store& store, const SeasonsFile& inUse,
                                                  const std::string& body) {
  auto fetched = parseSeasonsFile(body);
  if (!fetched || !isLaterEdition(*fetched, inUse)) return std::nullopt;
  // Storing comes first, so a failed write keeps the file in use instead of switching to an
  // edition the next start would not find.
  if (!store.write(kSeasonsStoreKey, body).ok) return std::nullopt;
  return fetched;
}

}  // namespace sproutle::services

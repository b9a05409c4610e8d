/*
 * Converts between a garden with its settings and the JSON text kept in the store. Reading parses
 * within a declared shape, insists on the version and a garden, and treats the remaining fields as
 * optional. Writing builds the same five fields, so a new field has to be added to the shape, the
 * reader and the writer together.
 */
#include "app/save_record.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "garden/json_text.h"

namespace sproutle::app {

namespace {

using Json = nlohmann::ordered_json;

// Only the fields a save record has are read; the garden's own bounds come with `gardenShape`.
const garden::JsonField settingsFields[] = {{"sound", nullptr}, {"music", nullptr}};
const garden::JsonShape settingsShape = garden::JsonShape::object(settingsFields);
const garden::JsonField recordFields[] = {{"v", nullptr},
                                          {"garden", &garden::gardenShape},
                                          {"lastSeen", nullptr},
                                          {"gift", nullptr},
                                          {"settings", &settingsShape}};
const garden::JsonShape recordShape = garden::JsonShape::object(recordFields);

// Compared as a double, so 1 and 1.0 both pass; the text "1" does not.
bool isVersionOne(const Json& v) { return v.is_number() && v.get<double>() == 1; }

// Null, false, zero and an empty text count as no garden. Each needs its own test because JSON
// values of different kinds do not compare equal. An empty object still passes.
bool holdsAGarden(const Json& record) {
  auto garden = record.find("garden");
  if (garden == record.end()) return false;
  const Json& g = *garden;
  if (g.is_null() || g == false) return false;
  if (g.is_number() && g.get<double>() == 0) return false;
  if (g.is_string() && g.get<std::string>().empty()) return false;
  return true;
}

// Only yes/no values overlay the defaults; anything else keeps the default.
ui::Settings settingsOf(const Json& record) {
  ui::Settings settings;
  auto stored = record.find("settings");
  if (stored == record.end() || !stored->is_object()) return settings;
  if (auto sound = stored->find("sound"); sound != stored->end() && sound->is_boolean()) settings.sound = *sound;
  if (auto music = stored->find("music"); music != stored->end() && music->is_boolean()) settings.music = *music;
  return settings;
}

}  // namespace

std::optional<SaveRecord> parseSaveRecord(std::string_view text) {
  const Json record = garden::parseBounded(text, recordShape);
  if (record.is_discarded() || !record.is_object()) return std::nullopt;
  auto version = record.find("v");
  // These tests are what make a record rejected as a whole; they also guarantee that the garden
  // key exists, which the constant lookup below requires.
  if (version == record.end() || !isVersionOne(*version) || !holdsAGarden(record)) return std::nullopt;

  SaveRecord loaded;
  loaded.garden = garden::gardenRecordFromJson(record["garden"]);
  // A missing or wrongly typed time or gift keeps its default instead of rejecting the record, so
  // a damaged side field does not cost the garden.
  if (auto lastSeen = record.find("lastSeen"); lastSeen != record.end() && lastSeen->is_number()) {
    const double ms = lastSeen->get<double>();
    if (std::isfinite(ms)) loaded.lastSeen = ms;
  }
  if (auto gift = record.find("gift"); gift != record.end() && gift->is_string()) loaded.gift = *gift;
  loaded.settings = settingsOf(record);
  return loaded;
}

std::string saveRecordText(garden::Garden& garden, double nowMs, const std::string& gift,
                           const ui::Settings& settings) {
  // The ordered JSON type keeps insertion order, so the text begins with the version.
  Json record = Json::object();
  record["v"] = 1;
  record["garden"] = garden::toJson(garden.state());
  record["lastSeen"] = garden::jsonNumber(nowMs);
  record["gift"] = gift;
  record["settings"] = Json{{"sound", settings.sound}, {"music", settings.music}};
  return garden::jsonText(record);
}

// Reads the main key only and does not look at backups. A failed read, a missing record and a
// rejected one all answer none.
std::optional<SaveRecord> loadSaveRecord(host::Store& store) {
  const host::StoreRead read = store.read(saveKey);
  if (!read.ok || !read.value) return std::nullopt;
  return parseSaveRecord(*read.value);
}

void writeSaveRecord(host::Store& store, garden::Garden& garden, double nowMs, const std::string& gift,
                     const ui::Settings& settings) {
  store.write(saveKey, saveRecordText(garden, nowMs, gift, settings));
}

}  // namespace sproutle::app

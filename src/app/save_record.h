#pragma once
// The save record: the whole garden, the time of the save, the day the fairy gift was last taken and
// the sound settings, kept as one JSON text under one key of the persistent store.
#include <optional>
#include <string>
#include <string_view>

#include "garden/garden.h"
#include "garden/record.h"
#include "host/store.h"
#include "ui/settings.h"

namespace sproutle::app {

inline constexpr const char* saveKey = "sproutle.save.v1";

struct SaveRecord {
  garden::GardenRecord garden;
  std::optional<double> lastSeen;  // wall-clock ms of the save; none when missing or not a number
  std::string gift;                // giftDay text of the last fairy gift; empty when never
  ui::Settings settings;           // defaults overlaid by the stored yes/no fields
};

// Accepts a stored text only when it is a JSON object whose `v` is the number 1 and whose `garden`
// is present and not null, false, 0 or empty text. Inside that, damaged parts get safe readings.
std::optional<SaveRecord> parseSaveRecord(std::string_view text);

// The text to store: {v, garden (the garden's state, generator included), lastSeen, gift, settings}.
std::string saveRecordText(garden::Garden& garden, double nowMs, const std::string& gift,
                           const ui::Settings& settings);

// Reading and writing the store. A failing store reads as no record; a failed write is ignored.
std::optional<SaveRecord> loadSaveRecord(host::Store& store);
void writeSaveRecord(host::Store& store, garden::Garden& garden, double nowMs, const std::string& gift,
                     const ui::Settings& settings);

}  // namespace sproutle::app

// The developer handle: what developer tools may read and change in services developer mode.
#include "services/day_key.h"
#include "services/services_controller.h"

namespace sproutle::services {

namespace {

using Json = nlohmann::ordered_json;

Json windowJson(const std::optional<std::vector<DateWindow>>& dates) {
  if (!dates) return nullptr;
  // Starting from an explicit array makes an empty list come out as [], where a default Json value
  // would stay null.
  Json list = Json::array();
  for (const DateWindow& window : *dates) list.push_back(Json::array({window.first, window.last}));
  return list;
}

Json seasonJson(const std::optional<CurrentSeason>& season) {
  if (!season) return nullptr;
  Json out{{"id", season->id},
           {"name", season->name},
           {"kind", season->kind},
           {"motif", season->motif},
           {"particles", season->particles},
           {"tagline", season->tagline},
           {"palette", paletteToJson(season->palette)},
           {"key", season->key},
           {"start", season->start},
           {"end", season->end},
           {"days", season->days},
           {"daysLeft", season->daysLeft}};
  // Optional fields are left out when unset instead of being written as null, so a reader has to
  // test for the key.
  if (season->from) out["from"] = *season->from;
  if (season->to) out["to"] = *season->to;
  if (season->dates) out["dates"] = windowJson(season->dates);
  return out;
}

// Rows keep the order of the track, and a tier without a premium reward has no "premium" key.
Json trackJson(const Track& track) {
  Json list = Json::array();
  for (const TrackTier& tier : track) {
    Json row{{"pts", tier.pts}, {"free", rewardToJson(tier.free)}};
    if (tier.premium) row["premium"] = rewardToJson(*tier.premium);
    list.push_back(std::move(row));
  }
  return list;
}

Json itemsJson(const std::vector<CatalogueItem>& items) {
  Json list = Json::array();
  for (const CatalogueItem& item : items) {
    Json row{{"id", item.id},           {"slot", item.slot},   {"name", item.name},
             {"palette", paletteToJson(item.palette)}, {"motif", item.motif}, {"style", item.style}};
    if (item.season) row["season"] = *item.season;
    if (item.gems) row["gems"] = *item.gems;
    if (item.note) row["note"] = *item.note;
    list.push_back(std::move(row));
  }
  return list;
}

DebugAnswer value(Json v) { return DebugAnswer{true, std::move(v), {}}; }
// A refusal carries a null value and the reason; a successful answer has an empty error.
DebugAnswer refused(std::string why) { return DebugAnswer{false, nullptr, std::move(why)}; }

}  // namespace

// The mode check comes before any member is looked at, so outside developer mode nothing is read
// or changed. Of the members, only setNow changes state.
DebugAnswer ServicesController::debug(const std::string& member, const Json& args) {
  if (!developerMode_) return refused("services developer mode is off");
  // Stays null when args is no array or an empty one, so the members below test it before use.
  // Further arguments are ignored.
  const Json* first = args.is_array() && !args.empty() ? &args[0] : nullptr;
  if (member == "store") return value(store_ ? walletRecordToJson(store_->record()) : Json(nullptr));
  if (member == "season") return value(seasonJson(state_.season));
  if (member == "track") return value(trackJson(state_.track));
  if (member == "items") return value(itemsJson(state_.items));
  if (member == "file") return value(file_.json);
  if (member == "platform") return value("windows");
  if (member == "updateStatus") return value(updateStatus_);
  if (member == "dayKey") {
    // A number is taken as a time in milliseconds, like the clock's own; any other argument, or
    // none, gives the key of the current services day.
    if (first && first->is_number()) return value(dayKeyOf(first->get<double>()));
    return value(dayKeyOf(clock_.nowMs()));
  }
  if (member == "setNow") {
    // The order of these tests matters: the type is checked before the string is read, and pinTo,
    // which both parses the day and pins the clock, runs last. A refusal returns before the season
    // is evaluated again.
    if (!first || !first->is_string() || !clock_.pinTo(first->get<std::string>()))
      return refused("setNow needs a day key YYYY-MM-DD");
    // The season must be refreshed first, since applyFx chooses the effect from the season and
    // items that refreshSeason rebuilds for the pinned day. A panel already open is not rebuilt
    // here.
    refreshSeason();
    applyFx();
    return value(dayKeyOf(clock_.nowMs()));
  }
  // Reached only when no name above matched, so a misspelt member gets an error instead of an
  // empty value.
  return refused("no services developer member named " + member);
}

}  // namespace sproutle::services

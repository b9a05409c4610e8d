/*
 * Builds the season, catalogue, track and colours afresh from the file and the time, with just the
 * colours able to carry over.
 */
#include "services/season_refresh.h"

namespace sproutle::services {

SeasonState evaluateSeason(const SeasonsFile& file, double nowMs, const std::vector<Slot>& slots,
                           const std::string& coinName, const SeasonColours& previousColours) {
  SeasonState state;
  // The season comes first because the track and the colours are derived from it.
  state.season = currentSeason(file, nowMs);
  state.items = buildCatalogue(slots, file.seasons);
  state.track = buildTrack(state.season, slots, coinName);
  state.colours = previousColours;
  if (state.season) {
    const Palette& palette = state.season->palette;
    state.colours = {palette.base, palette.deep, palette.light, palette.accent};
  }
  return state;
}

}  // namespace sproutle::services

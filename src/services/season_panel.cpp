// The season panel: the hero with the progress bar, the ten tiers in their two columns, and the
// next event.
#include <algorithm>
#include <cmath>
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"

namespace sproutle::services::views {

using kit::Align;
using kit::Box;
using kit::Justify;
using namespace look;

namespace {

// The header and the tier rows both use these widths, gap and padding; a width changed in just one
// of them would move its titles off the cells below.
constexpr double kNumberColumn = 30;
constexpr double kPointsColumn = 56;
constexpr double kTrackGap = 6;
constexpr double kRowPadding = 6;

// The points over the last tier's threshold, as a whole percentage, at most full.
int progressPercent(long long points, const Track& track) {
  // An empty track, or a last threshold of zero or less, counts as no progress, which also keeps
  // the division below away from zero.
  if (track.empty() || track.back().pts <= 0) return 0;
  // The casts matter because whole-number division would give 0 until the track is full. With a
  // last threshold of 400, 150 points give 0.375, and 500 points are held at 1.
  const double share = std::clamp(static_cast<double>(points) / static_cast<double>(track.back().pts), 0.0, 1.0);
  // Half rounds up, so 0.375 shows as 38. The bar can read 100 slightly early: 399 of 400 points
  // is 99.75 percent.
  return static_cast<int>(std::floor(share * 100 + 0.5));
}

Box progressBar(const ServicesView& view, int percent) {
  kit::Box fill = Box()
                      .widthPercent(percent)
                      .height(10)
                      .radius(5)
                      .fill(kit::horizontalGradient(view.colours.accent, kGold))
                      .key("svc:season-progress");
  return kit::row({std::move(fill)}).height(10).radius(5).fill(tint(kBlack, 0.35)).clip();
}

Box hero(const ServicesView& view, const CurrentSeason& season) {
  const std::string smallText =
      daysLeftText(season.daysLeft) + " \u00b7 " + groupedEnUS(view.seasonPoints) + " season points";
  kit::TextStyle playStyle = textStyle(13, 600, kMuted);
  // A view without a track passes an empty one, for which progressPercent answers 0.
  Box words = kit::column({kit::text(season.tagline, textStyle(17, 700)), kit::text(smallText, playStyle),
                           progressBar(view, progressPercent(view.seasonPoints, view.track ? *view.track : Track{})),
                           kit::text("Play " + view.title +
                                         " to earn points: finish games and levels, and claim your daily gift.",
                                     playStyle)})
                  .gap(6)
                  .grow(1)
                  .shrink(1);
  return kit::row({seasonTile(view, season, kHeroTile, 18), std::move(words)}).gap(14).align(Align::Center);
}

// The list holds zero-based tier indexes, the same ones the claim buttons carry, not the numbers
// the player sees.
bool claimed(const std::vector<int>& list, int tier) { return std::find(list.begin(), list.end(), tier) != list.end(); }

// One cell of a tier: the reward, then a tick when claimed or "Claim" when it can be claimed.
Box tierCell(const ServicesView& view, const std::optional<Reward>& reward, int tier, bool premium, bool reached,
             bool taken) {
  Box cell = kit::column().minHeight(64).radius(12).padding(6).gap(4).align(Align::Center).justify(Justify::Center).grow(1);
  cell.fill(premium ? kit::Fill(kit::LinearGradient{{{0, tint(kGold, 0.16)}, {1, tint(kGoldDeep, 0.08)}}, false})
                    : kit::Fill(tint(kBlack, 0.2)));
  // A tier with no reward in this column keeps its tinted cell, so the other column stays in its
  // place.
  if (!reward) return cell;
  cell.add(rewardView(view, *reward));
  // Taken is tested before reached because a claimed tier normally stays reached; in the other
  // order it would offer its button again.
  if (taken) {
    cell.add(tickMark(16)).opacity(0.5);
  } else if (reached) {
    // The argument must keep the form tierArgument reads: the zero-based index, a colon and one
    // column letter, such as "3:p" for the premium cell of the fourth tier.
    cell.add(smallButton("Claim", "claim", std::to_string(tier) + (premium ? ":p" : ":f")));
  }
  return cell;
}

// Stretch gives both cells of a row the height of the taller one, for instance when one holds an
// item and the other a few gems.
Box trackRow(std::vector<Box> cells) {
  return kit::row(std::move(cells)).gap(kTrackGap).align(Align::Stretch);
}

Box headerRow() {
  const kit::TextStyle style = centred(oneLine(textStyle(12, 600, kMuted)));
  // Two empty boxes stand in for the number and points columns, which pushes the titles over the
  // reward cells.
  return trackRow({Box().width(kNumberColumn), Box().width(kPointsColumn), kit::text("Free", style).grow(1),
                   kit::text("Season Pass", style).grow(1)})
      .padding(0, kRowPadding);
}

// The index is zero-based in the claims, the buttons and the row's key, and one is added just for
// the number shown. One reached flag colours the number and the row and opens both cells, so the
// premium reward needs the same points as the free one.
Box tierRow(const ServicesView& view, const TrackTier& tier, int index, const SeasonProgress& progress) {
  const bool reached = view.seasonPoints >= tier.pts;
  Box number = kit::row({kit::text(std::to_string(index + 1),
                                   centred(oneLine(textStyle(13, 700, reached ? kGoldInk : kWhite))))})
                   .size(28, 28)
                   .capsule()
                   .align(Align::Center)
                   .justify(Justify::Center)
                   .fill(reached ? kit::rgba(kGold) : tint(kWhite, 0.12));
  Box numberColumn = kit::row({std::move(number)}).width(kNumberColumn).align(Align::Center).justify(Justify::Center);
  Box points = kit::text(std::to_string(tier.pts) + " pts", oneLine(textStyle(12, 600, kMuted)));
  Box pointsColumn = kit::row({std::move(points)}).width(kPointsColumn).align(Align::Center);
  return trackRow({std::move(numberColumn), std::move(pointsColumn),
                   tierCell(view, tier.free, index, false, reached, claimed(progress.free, index)),
                   tierCell(view, tier.premium, index, true, reached, claimed(progress.prem, index))})
      .padding(kRowPadding)
      .radius(14)
      .fill(tint(kWhite, reached ? 0.09 : 0.04))
      .key("svc:tier:" + std::to_string(index));
}

// A season the wallet has no entry for yields empty progress, so its tiers all show as unclaimed.
// The lookup uses find, which adds no entry to the wallet.
SeasonProgress progressOf(const ServicesView& view) {
  if (!view.wallet || !view.season) return {};
  auto it = view.wallet->seasons.find(view.season->key);
  return it == view.wallet->seasons.end() ? SeasonProgress{} : it->second;
}

Box nextEventLine(const NextEvent& next) {
  return textLine({{"Next event: ", false}, {next.entry.name, true}, {" in " + std::to_string(next.inDays) + " days.", false}},
                  true);
}

}  // namespace

// Builds the body from top to bottom out of the view alone and changes no state. The buttons carry
// just an action name and argument, which ServicesController::act resolves on a press.
PanelContent seasonPanel(const ServicesView& view) {
  // Leaving here is what allows the season to be dereferenced below without further checks.
  if (!view.season) {
    PanelContent none{"Seasons", false, {}};
    none.body.push_back(textLine("No season is running right now."));
    return none;
  }
  const CurrentSeason& season = *view.season;
  PanelContent panel{season.name + " season", true, {}};
  panel.body.push_back(hero(view, season));

  Box track = kit::column().gap(kTrackGap);
  track.add(headerRow());
  const SeasonProgress progress = progressOf(view);
  // Without a track the header row still shows, with no tiers under it.
  if (view.track) {
    for (std::size_t i = 0; i < view.track->size(); ++i) {
      track.add(tierRow(view, (*view.track)[i], static_cast<int>(i), progress));
    }
  }
  panel.body.push_back(std::move(track));

  // A single claimable reward has the button in its own cell, so the joint button appears from two
  // rewards up.
  if (view.claimable.size() > 1) panel.body.push_back(bigButton("Claim all rewards", "claim-all"));
  if (view.nextEvent) panel.body.push_back(nextEventLine(*view.nextEvent));
  panel.body.push_back(linkButton("Open the shop", "shop"));
  return panel;
}

}  // namespace sproutle::services::views

// The daily gift panel: the week of gifts, with the days taken marked done and today's gift marked.
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"
#include "services/wallet_store.h"

namespace sproutle::services::views {

using kit::Align;
using kit::Box;
using kit::Justify;
using namespace look;

namespace {

enum class DayMark { none, done, today };

// R is the next gift when it is ready, and the gift taken last otherwise: cells before R are done,
// and R itself is done (taken) or today's (ready).
DayMark markOf(int day, long long step, bool ready) {
  const int next = static_cast<int>(((step % 7) + 7) % 7);
  const int r = ready ? next : (next + 6) % 7;
  if (day < r) return DayMark::done;
  if (day == r) return ready ? DayMark::today : DayMark::done;
  return DayMark::none;
}

Box dayCell(const ServicesView& view, int day, const Reward& reward, DayMark mark) {
  const bool bigDay = day == 6;
  Box cell = kit::column({kit::text("Day " + std::to_string(day + 1), centred(oneLine(textStyle(12, 600, kMuted)))),
                          rewardView(view, reward)})
                 .align(Align::Center)
                 .justify(Justify::Center)
                 .gap(6)
                 .radius(14)
                 .fill(bigDay ? tint(kGold, 0.12) : tint(kWhite, 0.06))
                 .key("svc:day:" + std::to_string(day + 1));
  // Today's gold ring; other days keep its room empty.
  if (mark == DayMark::today) {
    cell.padding(10, 6).border(2, kit::rgba(kGold));
  } else {
    cell.padding(12, 8);
  }
  if (bigDay) cell.span(2);
  if (mark == DayMark::done) cell.opacity(0.45);
  return cell;
}

}  // namespace

PanelContent dailyPanel(const ServicesView& view) {
  PanelContent panel{"Daily gift", false, {}};
  panel.body.push_back(textLine("A gift every day you play. Day 7 is the big one, then the week starts again."));

  const long long step = view.wallet ? view.wallet->daily.step : 0;
  Box days = Box().grid(4).gap(8);
  const std::vector<Reward>& cycle = dailyGiftCycle();
  for (int day = 0; day < static_cast<int>(cycle.size()); ++day) {
    days.add(dayCell(view, day, cycle[day], markOf(day, step, view.dailyReady)));
  }
  panel.body.push_back(std::move(days));

  if (view.dailyReady) {
    panel.body.push_back(bigButton("Claim today's gift", "take-daily"));
  } else {
    panel.body.push_back(textLine("Claimed today. Come back tomorrow!", true));
  }
  panel.body.push_back(linkButton("Spend gems in the shop", "shop"));
  return panel;
}

}  // namespace sproutle::services::views

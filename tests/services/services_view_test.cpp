// What the services bar, the panels, the toasts and the notice show in each state.
#include <gtest/gtest.h>

#include <climits>

#include "kit/layers.h"
#include "services/services_view.h"
#include "view_fixture.h"

namespace sproutle::services::testing {
namespace {

// The view marks several states with this one border colour: a gift that is ready, today's cell,
// the open tab, a look in use and the chosen effects switch. The tests compare it exactly with
// border.top, so a new highlight shade in the view has to be changed here too.
const kit::Color kGold = kit::rgba("#ffd166");

// 999 and 1000 sit on either side of the first comma, and -1234 shows that the sign is not counted
// as a digit. LLONG_MIN has no positive counterpart in long long, so code that negates the value
// before grouping it would overflow on that case.
TEST(GroupedEnUS, GroupsThousandsWithCommas) {
  const std::vector<std::pair<long long, std::string>> cases{
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& [value, shown] : cases) EXPECT_EQ(groupedEnUS(value), shown) << value;
}

// ---- Services bar ----

TEST(ServicesBar, SeasonButtonNamesTheSeasonAndItsDaysLeft) {
  ViewFixture f(2027, 11, 29);  // autumn ends on 30 November
  const kit::Box bar = servicesBar(f.view());
  ASSERT_NE(findButton(bar, "season"), nullptr);
  EXPECT_TRUE(hasText(bar, "Autumn"));
  // The last day is counted as well: on the 29th, the 29th and 30th make 2. The final day
  // therefore reads 1 rather than 0, and takes the singular "day".
  EXPECT_TRUE(hasText(bar, f.state.season->tagline + " \u00b7 2 days left"));
  f.setDay(2027, 11, 30);
  EXPECT_TRUE(hasText(servicesBar(f.view()), f.state.season->tagline + " \u00b7 1 day left"));
}

// The number counts rewards, not tiers. With 25 points two tiers are reached, but the first has a
// reward in the free column alone, so the badge shows 1 + 2 = 3.
TEST(ServicesBar, BadgeCountsClaimableRewards) {
  ViewFixture f;
  EXPECT_FALSE(hasText(servicesBar(f.view()), "1"));
  f.setPoints(25);  // tier 1, and tier 2 in both columns
  const kit::Box bar = servicesBar(f.view());
  EXPECT_TRUE(hasText(bar, "3"));
}

TEST(ServicesBar, WithoutASeasonThereIsNoSeasonButton) {
  ViewFixture f(2032, 2, 29);
  // Guards the choice of date: if the calendar ever gets a season on this day, the test stops here
  // instead of failing on the missing button below.
  ASSERT_FALSE(f.state.season);
  const kit::Box bar = servicesBar(f.view());
  EXPECT_EQ(findButton(bar, "season"), nullptr);
  EXPECT_NE(findButton(bar, "daily"), nullptr);
  EXPECT_NE(findButton(bar, "shop"), nullptr);
}

TEST(ServicesBar, DailyGiftGlowsWhileReadyAndTheBalanceIsGrouped) {
  ViewFixture f;
  f.store->mutableRecord().gems = 1234567;
  const kit::Box ready = servicesBar(f.view());
  // findButton points into the tree it searched, so each bar is kept in a named variable. The last
  // check of this test reads the button of the first bar after the second one has been built.
  const kit::Box* daily = findButton(ready, "daily");
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->style.border.top, kGold);
  EXPECT_FALSE(daily->style.shadows.empty());
  EXPECT_TRUE(hasText(ready, "1,234,567"));

  // Claiming by the fixture's own clock puts the claim on the same day the next view is built for,
  // which is what ends the glow.
  f.store->claimDaily(f.wallet.nowMs);
  const kit::Box taken = servicesBar(f.view());
  daily = findButton(taken, "daily");
  EXPECT_NE(daily->style.border.top, kGold);
  EXPECT_TRUE(daily->style.shadows.empty());
  EXPECT_LT(daily->children.size(), findButton(ready, "daily")->children.size());  // no red dot
}

// ---- Panel layer ----

TEST(PanelLayer, APressOutsideThePanelReachesTheBackdropAndOneInsideDoesNot) {
  ViewFixture f;
  kit::Layers layers([] { return 0.0; });
  layers.resize(560, 900, 1);
  layers.show(kPanelLayer, servicesPanelLayer(f.view("daily")), kit::InputRule::Window);
  // At a window width of 560 the daily panel is 460 wide, so the corner at 4, 4 is left to the
  // backdrop.
  const kit::PointerResult outside = layers.pointerDown(4, 4);
  ASSERT_TRUE(outside.click);
  EXPECT_EQ(outside.click->action, kBackdropAction);
  // Ends the first press, so that the one inside the panel starts as a press of its own.
  layers.pointerUp(4, 4);
  // Inside the panel, beside its title.
  const kit::Box* panel = findId(*layers.tree(kPanelLayer), kPanelScrollId);
  ASSERT_NE(panel, nullptr);
  const kit::PointerResult inside = layers.pointerDown(panel->frame.x + 150, panel->frame.y + 30);
  // Taken without a click: the panel swallows the press, so the backdrop's action does not fire
  // and the panel is not dismissed by a press on its empty parts.
  EXPECT_TRUE(inside.taken);
  EXPECT_FALSE(inside.click);
}

TEST(PanelLayer, PanelWidthFollowsTheWindowAndTheKind) {
  ViewFixture f;
  // The expected widths fit one rule: the window width less 24, up to a limit of 460 for the daily
  // panel and 620 for the shop. So 560 gives the shop 536 but holds the daily panel at 460, and
  // 400 gives 376.
  for (auto [width, panel, expected] : std::vector<std::tuple<double, std::string, double>>{
           {560, "daily", 460}, {560, "shop", 536}, {1920, "shop", 620}, {1920, "daily", 460}, {400, "daily", 376}}) {
    f.width = width;
    kit::Box layer = servicesPanelLayer(f.view(panel));
    const kit::Box* scroll = findId(layer, kPanelScrollId);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->style.width.value_or(-1), expected) << width << " " << panel;
  }
}

TEST(PanelLayer, HeadHasTitleBalanceAndNamedCloseButton) {
  ViewFixture f;
  f.store->mutableRecord().gems = 2500;
  const kit::Box layer = servicesPanelLayer(f.view("shop"));
  EXPECT_TRUE(hasText(layer, "Shop"));
  EXPECT_TRUE(hasText(layer, "2,500"));
  const kit::Box* close = findButton(layer, "close");
  ASSERT_NE(close, nullptr);
  // The button shows nothing but a multiplication sign, so the word a screen reader can speak has
  // to come from the accessible name.
  EXPECT_EQ(close->accessibleName, "Close");
  EXPECT_TRUE(hasText(*close, "\u00d7"));
}

// ---- Daily gift ----

struct DayCase {
  // Goes into daily.step as it is. Its remainder by 7 tells how many days of the current week are
  // taken.
  long long step;
  // When false, the test stores the fixture's day as the last claim, which makes today's gift a
  // taken one.
  bool ready;
  int done;   // cells 1..done are done
  int today;  // 0: none
};

// While the gift is ready, step modulo 7 days are done and the next one is today: 9 gives 2 done
// and day 3 today. Once it is taken no cell is today's, and a remainder of 0 then means a full
// week, not an empty one, which is why step 0 appears twice with opposite results.
TEST(DailyPanel, MarksDaysDoneAndTodayFromTheCycle) {
  const std::vector<DayCase> cases{
      {0, true, 0, 1},   // first gift, or the day after day 7 was taken
      {0, false, 7, 0},  // day 7 taken today
      {3, true, 3, 4},
      {3, false, 3, 0},
      {9, true, 2, 3},  // a stored step beyond the week counts modulo 7
  };
  for (const DayCase& c : cases) {
    ViewFixture f;
    f.store->mutableRecord().daily.step = c.step;
    if (!c.ready) f.store->mutableRecord().daily.last = "2027-01-10";
    const kit::Box layer = servicesPanelLayer(f.view("daily"));
    for (int day = 1; day <= 7; ++day) {
      const kit::Box* cell = findId(layer, "svc:day:" + std::to_string(day));
      ASSERT_NE(cell, nullptr);
      // Done and today are separate marks: a done cell is dimmed, today's has the gold border.
      // Both are compared in both directions, so a mark on a wrong day fails as well as a missing
      // one.
      EXPECT_EQ(cell->style.opacity < 1, day <= c.done) << "step " << c.step << " day " << day;
      EXPECT_EQ(cell->style.border.top == kGold, day == c.today) << "step " << c.step << " day " << day;
    }
    // The claim button and the "come back" line exclude each other; each case must show exactly
    // one of them.
    EXPECT_EQ(findButton(layer, "take-daily") != nullptr, c.ready);
    EXPECT_EQ(hasText(layer, "Claimed today. Come back tomorrow!"), !c.ready);
  }
}

TEST(DailyPanel, ShowsTheWeekAndTheWayToTheShop) {
  ViewFixture f;
  const kit::Box layer = servicesPanelLayer(f.view("daily"));
  EXPECT_TRUE(hasText(layer, "Daily gift"));
  EXPECT_TRUE(hasText(layer, "A gift every day you play. Day 7 is the big one, then the week starts again."));
  EXPECT_TRUE(hasText(layer, "Claim today's gift"));
  EXPECT_TRUE(hasText(layer, "Day 7"));
  EXPECT_TRUE(hasText(layer, "60"));
  // Day 7 takes two grid places and the other days one each, so the week fills eight places.
  EXPECT_EQ(findId(layer, "svc:day:7")->style.gridSpan, 2);
  EXPECT_EQ(findId(layer, "svc:day:6")->style.gridSpan, 1);
  EXPECT_TRUE(hasText(layer, "Spend gems in the shop"));
  EXPECT_NE(findButton(layer, "shop"), nullptr);
}

// ---- Season ----

TEST(SeasonPanel, WithoutASeasonItOnlySaysSo) {
  ViewFixture f(2032, 2, 29);
  const kit::Box layer = servicesPanelLayer(f.view("season"));
  EXPECT_TRUE(hasText(layer, "Seasons"));
  EXPECT_TRUE(hasText(layer, "No season is running right now."));
  // Without a season both the claim buttons and the link to the shop go away, although the panel
  // does have that link while a season runs.
  EXPECT_EQ(findButton(layer, "claim"), nullptr);
  EXPECT_EQ(findButton(layer, "shop"), nullptr);
  // The season panel keeps to the narrow limit of 460, like the daily one; the shop would be 536
  // wide in this window.
  EXPECT_EQ(findId(layer, kPanelScrollId)->style.width.value_or(0), 460);
}

TEST(SeasonPanel, ClaimAllAppearsWithTwoClaimableRewardsAndNotWithOne) {
  ViewFixture f;
  f.setPoints(10);  // tier 1: free column only
  // Pins what the points mean before the panel is examined. If the thresholds of the track move,
  // the failure shows here and not as a puzzling missing button.
  ASSERT_EQ(f.view().claimable.size(), 1u);
  kit::Box layer = servicesPanelLayer(f.view("season"));
  EXPECT_EQ(findButton(layer, "claim-all"), nullptr);
  // The argument is the tier counted from 0, a colon, and f for the free or p for the premium
  // column, so tier 1 of the track is "0:f".
  EXPECT_NE(findButton(layer, "claim", "0:f"), nullptr);

  f.setPoints(25);
  ASSERT_EQ(f.view().claimable.size(), 3u);
  layer = servicesPanelLayer(f.view("season"));
  EXPECT_NE(findButton(layer, "claim-all"), nullptr);
  EXPECT_TRUE(hasText(layer, "Claim all rewards"));
  EXPECT_NE(findButton(layer, "claim", "1:f"), nullptr);
  EXPECT_NE(findButton(layer, "claim", "1:p"), nullptr);
  EXPECT_EQ(findButton(layer, "claim", "2:f"), nullptr);  // not reached
}

TEST(SeasonPanel, ClaimedCellsShowNoClaimButtonAndRowsShowTheirTiers) {
  ViewFixture f;
  f.setPoints(25);
  // Of the three rewards that 25 points open, these two claims take one from each column. The free
  // one of the second tier remains, which shows that claiming one column leaves the other open.
  f.store->claim(f.state.season->key, f.state.track, 0, TrackColumn::free);
  f.store->claim(f.state.season->key, f.state.track, 1, TrackColumn::premium);
  const kit::Box layer = servicesPanelLayer(f.view("season"));
  EXPECT_EQ(findButton(layer, "claim", "0:f"), nullptr);
  EXPECT_EQ(findButton(layer, "claim", "1:p"), nullptr);
  EXPECT_NE(findButton(layer, "claim", "1:f"), nullptr);
  EXPECT_EQ(findButton(layer, "claim-all"), nullptr);  // one left
  EXPECT_TRUE(hasText(layer, "Winter season"));
  EXPECT_TRUE(hasText(layer, "Free"));
  EXPECT_TRUE(hasText(layer, "Season Pass"));
  EXPECT_TRUE(hasText(layer, "330 pts"));
  EXPECT_TRUE(hasText(layer, "200"));    // coins of tier 2
  EXPECT_TRUE(hasText(layer, "Winter garden"));  // the item reward of tier 3
  // The track has ten tiers, and each has its row whether or not it has been reached: 25 points
  // are far below the 330 of the last one.
  for (int tier = 0; tier < 10; ++tier) EXPECT_NE(findId(layer, "svc:tier:" + std::to_string(tier)), nullptr);
}

TEST(SeasonPanel, ProgressBarFillsToTheLastThresholdAndStaysFull) {
  ViewFixture f;
  // The fill is the share of the last threshold, 330, in whole percent: 165 gives 50, and 100
  // gives 30 although the exact share is 30.3. Beyond 330 it stays at 100, so 1000 points do not
  // push the bar out of its track.
  const std::vector<std::pair<long long, double>> cases{{0, 0}, {165, 50}, {100, 30}, {330, 100}, {1000, 100}};
  for (const auto& [points, percent] : cases) {
    f.setPoints(points);
    const kit::Box layer = servicesPanelLayer(f.view("season"));
    const kit::Box* fill = findId(layer, "svc:season-progress");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->style.widthPercent.value_or(-1), percent) << points;
  }
}

TEST(SeasonPanel, HeroLinesAndTheNextEvent) {
  ViewFixture f(2027, 1, 10);
  f.setPoints(1234);
  const kit::Box layer = servicesPanelLayer(f.view("season"));
  // Days left and the next event are read from the fixture rather than written out, so the test
  // checks the wording and not the calendar's dates.
  const int left = f.state.season->daysLeft;
  EXPECT_TRUE(hasText(layer, std::to_string(left) + " days left \u00b7 1,234 season points"));
  EXPECT_TRUE(hasText(layer, "Play sproutle to earn points: finish games and levels, and claim your daily gift."));
  ASSERT_TRUE(f.next);
  EXPECT_TRUE(hasText(layer, "Next event: " + f.next->entry.name + " in " + std::to_string(f.next->inDays) + " days."));
  EXPECT_NE(findButton(layer, "shop"), nullptr);
}

// ---- Shop ----

TEST(ShopPanel, TabsCarryTheirNamesAndTheCurrentOneIsMarked) {
  ViewFixture f;
  const kit::Box layer = servicesPanelLayer(f.view("shop", "fx"));
  for (const char* tab : {"looks", "season", "fx", "key"}) ASSERT_NE(findButton(layer, "tab", tab), nullptr) << tab;
  EXPECT_EQ(findButton(layer, "tab", "fx")->style.border.top, kGold);
  EXPECT_NE(findButton(layer, "tab", "looks")->style.border.top, kGold);
}

TEST(ShopPanel, CardsOfferUsingUseOrThePriceByOwnership) {
  ViewFixture f;
  kit::Box layer = servicesPanelLayer(f.view("shop", "looks"));
  EXPECT_TRUE(hasText(layer, "Garden colours"));
  EXPECT_TRUE(hasText(layer, "Ornaments"));
  const kit::Box* buy = findButton(layer, "buy", "aurora-garden");
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(hasText(*buy, "300"));
  EXPECT_NE(findButton(layer, "equip", "supporter-garden"), nullptr);  // always owned
  // The looks tab leaves out a season's look until it is owned; the seasons tab is where such a
  // look is offered.
  EXPECT_EQ(findId(layer, "svc:card:winter-garden"), nullptr);         // neither a theme nor owned
  EXPECT_TRUE(hasText(layer, "Using a look replaces the one picked in the game. Tap \"Using\" to go back to it."));

  // Giving makes the look owned and equipping puts it to use. Owning alone would turn the price
  // into a use button, as for the supporter look above.
  f.store->give(Reward::ofItem("aurora-garden"));
  f.store->equip("garden", std::string("aurora-garden"));
  // The new tree replaces the one that buy points into, so that pointer is not to be used from
  // here on and every box is looked up again.
  layer = servicesPanelLayer(f.view("shop", "looks"));
  EXPECT_EQ(findButton(layer, "buy", "aurora-garden"), nullptr);
  const kit::Box* card = findId(layer, "svc:card:aurora-garden");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->style.border.top, kGold);
  // The buttons differ in their argument: buy and equip carry the id of the item, while unequip
  // carries the slot to be emptied, here "garden".
  const kit::Box* using_ = findButton(*card, "unequip", "garden");
  ASSERT_NE(using_, nullptr);
  EXPECT_TRUE(hasText(*using_, "Using"));
  EXPECT_NE(findId(layer, "svc:card:supporter-garden")->style.border.top, kGold);
}

TEST(ShopPanel, ALookOfTheCurrentSeasonIsASeasonRewardAndLaterHasAPrice) {
  ViewFixture f(2027, 1, 10);
  kit::Box layer = servicesPanelLayer(f.view("shop", "season"));
  EXPECT_TRUE(hasText(layer, "Winter (now)"));
  const kit::Box* card = findId(layer, "svc:card:winter-garden");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(hasText(*card, "Season reward"));
  EXPECT_TRUE(hasText(*card, "Winter reward"));  // the note while not owned
  // While its own season runs, the look is to be earned on the track and cannot be bought with
  // gems.
  EXPECT_EQ(findButton(layer, "buy", "winter-garden"), nullptr);
  EXPECT_NE(findButton(layer, "equip", "winter-garden-deluxe"), nullptr);
  EXPECT_NE(findButton(layer, "buy", "spring-garden"), nullptr);  // from another season
  // Plain looks of other seasons are on sale, but a deluxe one outside its season has no card at
  // all, not even a locked one.
  EXPECT_EQ(findId(layer, "svc:card:spring-garden-deluxe"), nullptr);

  // By 10 March winter is over, so the same look, still not owned, changes from a reward into
  // something with a price.
  f.setDay(2027, 3, 10);
  layer = servicesPanelLayer(f.view("shop", "season"));
  // The old card went with the tree that was just replaced, so it has to be found again.
  card = findId(layer, "svc:card:winter-garden");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(hasText(*card, "Season reward"));
  EXPECT_NE(findButton(layer, "buy", "winter-garden"), nullptr);
}

TEST(ShopPanel, WithoutASeasonTheSeasonsTabShowsOnlyOtherSeasons) {
  ViewFixture f(2032, 2, 29);
  const kit::Box layer = servicesPanelLayer(f.view("shop", "season"));
  // Searches inside each text for the mark alone, since the heading begins with the name of a
  // season and any name would be wrong here.
  for (const std::string& text : textsOf(layer)) EXPECT_EQ(text.find("(now)"), std::string::npos) << text;
  EXPECT_TRUE(hasText(layer, "From other seasons"));
  EXPECT_TRUE(hasText(layer, "Missed a season? Its looks come to the shop for gems when it ends."));
  EXPECT_NE(findButton(layer, "buy", "winter-garden"), nullptr);
  EXPECT_EQ(findId(layer, "svc:card:fx-winter"), nullptr);
}

TEST(ShopPanel, EffectsTabSwitchAndWhichEffectsShow) {
  ViewFixture f;
  kit::Box layer = servicesPanelLayer(f.view("shop", "fx"));
  EXPECT_EQ(findButton(layer, "fx", "auto")->style.border.top, kGold);
  EXPECT_NE(findButton(layer, "fx", "off")->style.border.top, kGold);
  EXPECT_TRUE(hasText(layer, "This season"));
  EXPECT_TRUE(hasText(layer, "Effects fall gently over the game. Turn them off any time."));
  EXPECT_NE(findId(layer, "svc:card:fx-winter"), nullptr);
  EXPECT_NE(findId(layer, "svc:card:fx-spring"), nullptr);
  EXPECT_NE(findId(layer, "svc:card:fx-winter-gold"), nullptr);
  // Ordinary effects of another season are listed, but its gold one is not; the winter gold shows
  // because winter is the current season.
  EXPECT_EQ(findId(layer, "svc:card:fx-spring-gold"), nullptr);
  EXPECT_NE(findId(layer, "svc:card:fx-supporter"), nullptr);
  EXPECT_EQ(findId(layer, "svc:card:winter-garden"), nullptr);

  f.store->mutableRecord().fx = "off";
  layer = servicesPanelLayer(f.view("shop", "fx"));
  EXPECT_NE(findButton(layer, "fx", "auto")->style.border.top, kGold);
  EXPECT_EQ(findButton(layer, "fx", "off")->style.border.top, kGold);

  // The fx setting holds "auto", "off" or the id of one effect. With an id neither switch is lit,
  // and the card of that effect offers the way back through an unequip of the "fx" slot.
  f.store->mutableRecord().fx = "fx-supporter";
  layer = servicesPanelLayer(f.view("shop", "fx"));
  EXPECT_NE(findButton(layer, "fx", "auto")->style.border.top, kGold);
  EXPECT_NE(findButton(layer, "fx", "off")->style.border.top, kGold);
  EXPECT_NE(findButton(layer, "unequip", "fx"), nullptr);
}

// ---- My key ----

TEST(KeyTab, WithAnActiveKeyShowsItToCopy) {
  ViewFixture f;
  f.keyActive = true;
  const kit::Box layer = servicesPanelLayer(f.view("shop", "key"));
  EXPECT_TRUE(hasText(layer, "YOUR TAVIMO KEY"));
  const kit::Box* key = findId(layer, kKeyTextId);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->text()->displayed(), "TAV-7K3QZ-M9XWP-2HDRT-B4NVC");
  // The full 4.2% would be 23.52. The limit of 21 is reached at a width of 500, and wider windows
  // do not enlarge the key further.
  EXPECT_EQ(key->text()->style.size, 21);  // 4.2% of 560 is above the largest size
  EXPECT_NE(findButton(layer, "copykey"), nullptr);
  EXPECT_EQ(findButton(layer, "makekey"), nullptr);
  // The warning is looked for within each text, so it may be part of a longer one.
  bool privateInBold = false;
  for (const std::string& text : textsOf(layer)) {
    if (text.find("Keep it private: anyone with your key gets your things.") != std::string::npos) privateInBold = true;
  }
  EXPECT_TRUE(privateInBold);
}

TEST(KeyTab, WithoutAKeyOffersOne) {
  ViewFixture f;
  const kit::Box layer = servicesPanelLayer(f.view("shop", "key"));
  EXPECT_EQ(findId(layer, kKeyTextId), nullptr);
  EXPECT_NE(findButton(layer, "makekey"), nullptr);
  EXPECT_TRUE(hasText(layer, "Get my tavimo key"));
  EXPECT_TRUE(hasText(layer, "Get a free tavimo key to keep your gems, looks and season progress safe and use them on "
                             "any device. No email or password needed."));
}

TEST(KeyTab, TheKeyFieldTakesAKeyFromAnotherDevice) {
  ViewFixture f;
  const kit::Box layer = servicesPanelLayer(f.view("shop", "key"));
  EXPECT_TRUE(hasText(layer, "Have a key from another device?"));
  const kit::Box* box = findId(layer, kKeyFieldId);
  ASSERT_NE(box, nullptr);
  const kit::TextField* field = box->field();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholder, "TAV-XXXXX-XXXXX-XXXXX-XXXXX");
  // A key written as in the placeholder has 27 characters, so the limit leaves 13 to spare.
  EXPECT_EQ(field->maxLength, 40u);
  EXPECT_TRUE(field->capitals);
  EXPECT_EQ(field->submitAction, "usekey");
  EXPECT_TRUE(field->hasFocusedStyle);
  const kit::Box* use = findButton(layer, "usekey");
  ASSERT_NE(use, nullptr);
  // The button has no argument of its own but names the field whose text is to be sent. Enter in
  // the field and a press on the button thus lead to the same action.
  EXPECT_EQ(use->button->argFromField, kKeyFieldId);
  EXPECT_TRUE(hasText(*use, "Use my key"));
  EXPECT_TRUE(hasText(layer, "Your things from that key are added to this device. Gems and looks you already have "
                             "here are kept."));
}

TEST(KeyTab, EnterInTheFieldSubmitsItsText) {
  ViewFixture f;
  kit::Layers layers([] { return 0.0; });
  layers.resize(560, 900, 1);
  layers.show(kPanelLayer, servicesPanelLayer(f.view("shop", "key")), kit::InputRule::Window);
  const kit::ButtonInfo* use = nullptr;
  // Held in a variable because use points to one of its elements and is read long after the loop
  // has ended.
  const std::vector<kit::ButtonInfo> buttons = layers.buttons();
  for (const kit::ButtonInfo& info : buttons) {
    if (info.action == "usekey") use = &info;
  }
  ASSERT_NE(use, nullptr);
  // The field lies left of its button, on the same line.
  layers.pointerDown(use->x - 60, use->y + use->h / 2);
  layers.pointerUp(use->x - 60, use->y + use->h / 2);
  // Text goes to the field that has the focus, so this makes sure the press landed in the field
  // before anything is typed.
  ASSERT_TRUE(layers.wantsTextInput());
  layers.textInput("tav-abcde");
  // The field asks for capitals, yet its text comes back just as typed. Whoever handles the action
  // must therefore expect lower case.
  EXPECT_EQ(layers.fieldText(kKeyFieldId), "tav-abcde");
  const kit::KeyResult enter = layers.keyDown("Enter");
  ASSERT_TRUE(enter.click);
  EXPECT_EQ(enter.click->action, "usekey");
  EXPECT_EQ(enter.click->arg, "tav-abcde");
}

// ---- Toasts and the notice ----

TEST(ServicesToasts, ColumnWidthAndFading) {
  // The flag at the end of the second toast marks it as leaving, which is what gives it the
  // fade-out below.
  const std::vector<ServicesToast> toasts{{1, "+10 gems", false}, {2, "Winter reward ready!", true}};
  // The column is the window width less 32, up to 460: 400 gives 368, while 560 would give 528 and
  // is held at the limit.
  for (auto [width, expected] : std::vector<std::pair<double, double>>{{400, 368}, {560, 460}}) {
    const kit::Box layer = servicesToasts(width, toasts);
    ASSERT_EQ(layer.children.size(), 1u);
    EXPECT_EQ(layer.children[0].style.width.value_or(0), expected);
    EXPECT_EQ(layer.style.padding.top, 12);
  }
  const kit::Box layer = servicesToasts(560, toasts);
  EXPECT_TRUE(hasText(layer, "+10 gems"));
  const kit::Box& stack = layer.children[0];
  ASSERT_EQ(stack.children.size(), 2u);
  EXPECT_EQ(stack.style.gap, 6);
  ASSERT_TRUE(stack.children[1].animation);
  EXPECT_EQ(stack.children[1].animation->motion, kit::Motion::FadeOut);
  EXPECT_EQ(stack.children[1].animation->durationMs, 400);
  EXPECT_EQ(stack.children[1].animation->distance, -8);  // rises
  EXPECT_NE(stack.children[0].animation->motion, kit::Motion::FadeOut);
}

TEST(UpdateNotice, DimsEverythingAndSpinsOncePerSecond) {
  const kit::Box notice = updateNotice(560, 900, "Updating to 0.2.5\u2026");
  EXPECT_TRUE(hasText(notice, "Updating to 0.2.5\u2026"));
  EXPECT_TRUE(hasText(notice, "This takes a few seconds. Your progress is safe."));
  // std::get throws if the fill holds something other than a plain colour, so this also fails for
  // a gradient.
  EXPECT_EQ(std::get<kit::Color>(notice.style.fill), kit::rgba("rgba(5,8,18,0.85)"));
  const kit::Box* ring = findId(notice, "svc-notice-ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->animation);
  EXPECT_EQ(ring->animation->motion, kit::Motion::Spin);
  EXPECT_EQ(ring->animation->durationMs, 1000);
  EXPECT_TRUE(ring->animation->repeat);
  // 250 of 1000 ms is a quarter of a turn, so the rotation is in radians and runs evenly. The
  // tolerance allows for floating-point rounding.
  const kit::MotionFrame quarter = kit::motionAt(*ring->animation, 250);
  EXPECT_NEAR(quarter.rotation, M_PI / 2, 1e-6);
}

}  // namespace
}  // namespace sproutle::services::testing

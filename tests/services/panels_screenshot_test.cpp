// Pictures of the services bar, every panel and shop tab, the toasts and the update notice at the
// start size and a large window, drawn at scale 2, written to the test output folder for a person
// to look at beside the look table.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <filesystem>
#include <functional>

#include "kit/layers.h"
#include "services/services_view.h"
#include "view_fixture.h"

namespace sproutle::services::testing {
namespace {

// The bar is shown together with toasts or the update notice, so it needs a layer apart from
// theirs.
constexpr int kMenuLayer = 10;

// One picture in two steps: prepare changes the fixture's data, then show builds the layers from
// it. The name becomes part of the file name, so two shots with the same name would overwrite each
// other.
struct Shot {
  const char* name;
  std::function<void(ViewFixture&)> prepare;
  std::function<void(kit::Layers&, ViewFixture&)> show;
};

// The tab matters for the shop shots; the other panels leave it at its default.
void showPanel(kit::Layers& layers, ViewFixture& f, const std::string& panel, const std::string& tab = "looks") {
  layers.show(kPanelLayer, servicesPanelLayer(f.view(panel, tab)), kit::InputRule::Window);
}

// The services bar where the menu screen holds it: in a column at most 520 px wide.
void showBar(kit::Layers& layers, ViewFixture& f) {
  // Both test sizes are wider than 520, so the bar is drawn 520 px wide in each; a narrower window
  // would use its full width.
  const double column = std::min(f.width, 520.0);
  kit::Box menu = kit::column({kit::column({servicesBar(f.view())}).width(column).padding(0, 18)})
                      .size(f.width, f.height)
                      .padding(f.height * 0.4, 0, 0, 0)
                      .align(kit::Align::Center);
  layers.show(kMenuLayer, std::move(menu), kit::InputRule::Buttons);
}

// Needs a day with a season, since it dereferences f.state.season. The claims come after setPoints
// because they use the season and track held in f.state. Step 1 is claimed in both columns and
// step 0 in the free one alone, so the picture holds different states side by side.
void playedSeason(ViewFixture& f) {
  f.store->mutableRecord().gems = 12480;
  f.setPoints(80);
  f.store->claim(f.state.season->key, f.state.track, 0, TrackColumn::free);
  f.store->claim(f.state.season->key, f.state.track, 1, TrackColumn::free);
  f.store->claim(f.state.season->key, f.state.track, 1, TrackColumn::premium);
}

// 340 gems pay for a 300 gem theme ornament but not for a 350 gem season item, so the shop shows
// both cases. The items are given before the garden look is equipped, and the effect is written
// straight into the record.
void ownSome(ViewFixture& f) {
  f.store->mutableRecord().gems = 340;
  for (const char* id : {"aurora-garden", "winter-garden", "fx-autumn", "candy-ornament"}) f.store->give(Reward::ofItem(id));
  f.store->equip("garden", std::string("aurora-garden"));
  f.store->mutableRecord().fx = "fx-autumn";
}

const std::vector<Shot>& shots() {
  // Built once and shared by both sizes. The lambdas capture nothing, so no state passes from one
  // shot to another through this list.
  static const std::vector<Shot> all{
      {"bar",
       [](ViewFixture& f) {
         f.store->mutableRecord().gems = 1234;
         f.setPoints(25);
       },
       [](kit::Layers& layers, ViewFixture& f) {
         showBar(layers, f);
         layers.show(kToastLayer,
                     servicesToasts(f.width, {{1, "+10 gems", false}, {2, "Winter reward ready! Open the season to claim it.", false}}),
                     kit::InputRule::None);
       }},
      {"bar-no-season", [](ViewFixture& f) { f.setDay(2032, 2, 29); f.store->claimDaily(f.wallet.nowMs); },
       [](kit::Layers& layers, ViewFixture& f) { showBar(layers, f); }},
      {"daily", [](ViewFixture& f) { f.store->mutableRecord().daily.step = 3; },
       [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "daily"); }},
      {"daily-claimed",
       [](ViewFixture& f) {
         f.store->mutableRecord().daily = {"2027-01-10", 0, 7};
       },
       [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "daily"); }},
      {"season", playedSeason, [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "season"); }},
      {"season-none", [](ViewFixture& f) { f.setDay(2032, 2, 29); },
       [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "season"); }},
      {"shop-looks", ownSome, [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "shop", "looks"); }},
      {"shop-seasons", ownSome, [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "shop", "season"); }},
      {"shop-effects", ownSome, [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "shop", "fx"); }},
      {"shop-key", [](ViewFixture& f) { f.keyActive = true; },
       [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "shop", "key"); }},
      {"shop-key-none", [](ViewFixture&) {},
       [](kit::Layers& layers, ViewFixture& f) { showPanel(layers, f, "shop", "key"); }},
      {"update-notice", [](ViewFixture&) {},
       [](kit::Layers& layers, ViewFixture& f) {
         showBar(layers, f);
         layers.show(kNoticeLayer, updateNotice(f.width, f.height, "Updating sproutle to 0.2.5\u2026"),
                     kit::InputRule::Window);
       }},
  };
  return all;
}

// A stand-in for the garden behind the layers: stripes, so that dimming and translucency show.
void paintGround(host::Canvas& canvas, double w, double h) {
  canvas.setFillStyle("#131824");
  canvas.fillRect(0, 0, w, h);
  canvas.setFillStyle("#2f6a3a");
  // A stripe of 60 px in every 120 leaves the dark ground visible between them, so a translucent
  // layer is seen over both colours.
  for (double y = 0; y < h; y += 120) canvas.fillRect(0, y, w, 60);
}

class PanelsScreenshot : public ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(PanelsScreenshot, WritesEveryPanelAndTab) {
  const auto [width, height] = GetParam();
  constexpr double kScale = 2;
  const std::filesystem::path out = std::filesystem::path(sproutle::test_paths::outDir()) / "services";
  std::filesystem::create_directories(out);
  for (const Shot& shot : shots()) {
    // A new fixture for each shot, so gems, claims and items set by one do not show up in the
    // next.
    ViewFixture f;
    f.width = width;
    f.height = height;
    shot.prepare(f);
    double now = 0;
    // The layers read the time through this reference. Everything is shown at 0 and the time is
    // then moved to 2000 before composing; without that jump the picture would catch the entry
    // animations at their start.
    kit::Layers layers([&now] { return now; });
    layers.resize(width, height, kScale);
    shot.show(layers, f);
    now = 2000;  // entries settled

    // The image is in device pixels: 560 x 900 at scale 2 becomes 1120 x 1800.
    host::Image frame(static_cast<int>(width * kScale), static_cast<int>(height * kScale));
    host::Canvas canvas(frame);
    // Lets paintGround work in logical pixels; it has to run before compose, which draws the
    // layers over it.
    canvas.scale(kScale, kScale);
    paintGround(canvas, width, height);
    layers.compose(canvas);
    // The size is part of the name, as in bar-560x900.png, so the two runs do not overwrite each
    // other.
    const std::string file = (out / (std::string(shot.name) + "-" + std::to_string(static_cast<int>(width)) + "x" +
                                     std::to_string(static_cast<int>(height)) + ".png"))
                                 .string();
    // The test checks no pixels, only that each file was written; the first failure ends the run
    // for that size.
    ASSERT_TRUE(frame.writePng(file)) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelsScreenshot,
                         ::testing::Values(std::make_pair(560.0, 900.0), std::make_pair(1920.0, 1080.0)));

}  // namespace
}  // namespace sproutle::services::testing

// Pictures of every screen, sheet and tab at the start size and the smallest window, over the real
// garden scene, written to the test output folder for a person to look at.
#include <filesystem>
#include "test_paths.h"

#include "scene/scene.h"
#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Draws each screen, sheet and tab into a PNG file for a person to look at; no picture is
// compared, so apart from a missing or broken setup only a failed write fails the test. For both
// window sizes each `Shot` gets a new `UiWorld`, so nothing carries over from one picture to the
// next. `playedGarden` fills the garden, the shot's `show` opens the screen, and `writeShot`
// stacks background, garden scene, optional dimming and UI layers. `menuMode` picks the dimmed
// garden behind full-screen overlays.
struct Shot {
  const char* name;
  std::function<void(UiWorld&)> show;
  bool menuMode = false;
};

void playedGarden(garden::Garden& g) {
  g.s.level = 9;
  g.s.coins = 12345;
  g.s.xp = g.xpToNext() * 0.4;
  g.s.total = 1234;
  g.s.earned = 98765;
  // The watering can at 4 is at its maximum, so the upgrades tab shows a "Maxed" row among the
  // others.
  g.s.perks = {{"can", 4}, {"sprinkler", 2}};
  g.s.decor = {"lanterns"};
  g.s.lastSeed = "crystalrose";
  // These join the four plots a new garden owns, so eight are open and these four are empty.
  for (int plot : {5, 6, 8, 11}) g.s.plots[plot] = garden::Plot{};
  g.s.plots[9] = garden::Plot{&garden::plants[3], 360, 0};
  g.s.plots[10] = garden::Plot{&garden::plants[1], 20, 10};
  g.s.plots[13] = garden::Plot{&garden::plants[4], 720, 0};
  // 4 of 20 s grown and no water, which gives the HUD a thirsty plot.
  g.s.plots[14] = garden::Plot{&garden::plants[0], 4, 0};
  // Meets the first request in full, so the requests sheet shows a card that can be claimed.
  g.s.orders[0].wants[0].got = g.s.orders[0].wants[0].n;
  if (g.s.orders[0].wants.size() > 1) g.s.orders[0].wants[1].got = g.s.orders[0].wants[1].n;
}

void writeShot(UiWorld& world, const std::string& name, bool menuMode) {
  world.platform.advance(1200);  // let entries and pops settle
  const double w = world.layers.width(), h = world.layers.height();
  host::Image frame(static_cast<int>(w), static_cast<int>(h));
  host::Canvas canvas(frame);
  canvas.setFillStyle("#131824");
  canvas.fillRect(0, 0, w, h);
  // A fixed random value and a fixed noon clock keep the scene from varying between runs.
  scene::Scene scene([] { return 0.5; }, [] { return host::LocalTime{2026, 6, 1, 12, 0, 0, 1}; });
  scene.layout(w, h, 118, 92, 1);
  scene.render(canvas, world.garden, w, h, 1, 0, menuMode ? -1 : 5, "50");
  // Painted after the scene and before the UI layers, so only the garden is dimmed.
  if (menuMode) {
    canvas.setFillStyle("rgba(14,19,32,.62)");
    canvas.fillRect(0, 0, w, h);
  }
  world.layers.compose(canvas);
  const std::filesystem::path out = std::filesystem::path(sproutle::test_paths::outDir()) / "ui";
  std::filesystem::create_directories(out);
  // The size is part of the name, as in menu-560x900.png, so the two window sizes do not overwrite
  // each other.
  const std::string file = (out / (name + "-" + std::to_string(static_cast<int>(w)) + "x" +
                                   std::to_string(static_cast<int>(h)) + ".png"))
                               .string();
  // A failed assertion returns from this function only, so the remaining shots are still written.
  ASSERT_TRUE(frame.writePng(file)) << file;
}

const std::vector<Shot>& shots() {
  // Built once, on the first call, and lives until the program ends, which makes returning a
  // reference valid.
  static const std::vector<Shot> all{
      {"splash", [](UiWorld& w) { w.ui->showMenu(); w.ui->showSplash(); }, true},
      {"menu", [](UiWorld& w) { w.ui->giftReady = true; w.ui->showMenu(); }, true},
      {"menu-new", [](UiWorld& w) { w.garden = garden::Garden(12345); w.ui->showMenu(); }, true},
      {"how", [](UiWorld& w) { w.ui->showMenu(); w.ui->showHow(); }, true},
      {"settings", [](UiWorld& w) { w.settings.music = false; w.ui->showSettings(); w.ui->onClick("reset", ""); }, true},
      {"note",
       [](UiWorld& w) {
         w.ui->showMenu();
         // The line break inside a run starts the note's second line.
         w.ui->note("Welcome back!",
                    {{"Your garden grew for ", false}, {"8h", true}, {".\nYour fairies harvested ", false},
                     {"24", true}, {" plants: ", false}, {"+1.2k coins", true}, {".", false}},
                    "fairy");
       },
       true},
      {"hud",
       [](UiWorld& w) {
         w.ui->showHud();
         // `showHud` alone leaves the HUD waiting for its first update, so the counts are brought
         // up to date before the picture.
         w.ui->updateHud();
         w.ui->toast("Watering can upgraded", "star");
       }},
      {"seeds", [](UiWorld& w) { w.ui->showHud(); w.ui->showSeeds(5); }},
      {"seeds-all", [](UiWorld& w) { w.ui->showHud(); w.ui->showSeeds(-1); }},
      {"shop-plots", [](UiWorld& w) { w.ui->showHud(); w.ui->showShop("plots"); }},
      {"shop-upgrades", [](UiWorld& w) { w.ui->showHud(); w.ui->showShop("upgrades"); }},
      {"shop-decor", [](UiWorld& w) { w.ui->showHud(); w.ui->showShop("decor"); }},
      {"orders", [](UiWorld& w) { w.ui->showHud(); w.ui->showOrders(); }},
      {"toasts",
       [](UiWorld& w) {
         w.ui->showHud();
         w.ui->updateHud();
         w.ui->toast("A villager request is ready to claim!", "letter");
         w.ui->toast("Sunpetal: ready in 9m 59s", "sunpetal");
       }},
  };
  return all;
}

TEST(Screenshots, EveryScreenSheetAndTab) {
  for (auto [width, height] : {std::pair{560.0, 900.0}, std::pair{360.0, 520.0}}) {
    for (const Shot& shot : shots()) {
      UiWorld world(width, height);
      // Comes before `show`, because screens are drawn from the garden's current state; the
      // "menu-new" shot then replaces this garden with a new one.
      playedGarden(world.garden);
      shot.show(world);
      writeShot(world, shot.name, shot.menuMode);
    }
  }
}

}  // namespace
}  // namespace sproutle::ui::testing

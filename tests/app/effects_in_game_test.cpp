// The season effects overlay inside the whole game: its layer, the window events it follows, the
// automation's `fx` state and developer member, and pictures of it over the garden.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <filesystem>
#include <string>

#include "app/game_commands.h"
#include "game_fixture.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

// The rig is made in startGame rather than with the test, so one test can start several games in
// turn; each new start replaces the rig and adds its commands to the same driver again. The driver
// is declared after the rig and so is destroyed before it, while the game its commands were given
// still exists.
struct EffectsInGame : ::testing::Test {
  void startGame(host::HeadlessOptions options = {}) {
    rig = std::make_unique<GameRig>(options);
    // Stored before the start, because the game must come up in developer mode for the `dev`
    // command to answer.
    rig->store.write(debugKey, "1");
    // The player services run the overlay; with effects off, only the developer member sets one.
    rig->store.write("tavimo.tm.sproutle", R"({"v":1,"fx":"off"})");
    // The commands take the flow by reference, so they can only be added once start() has made it.
    GameFlow& flow = rig->start(/*withServices=*/true);
    addWindowCommands(driver, *rig->platform);
    addGameCommands(driver, flow, *rig->platform);
  }
  Json ask(const std::string& line) { return Json::parse(driver.answer(line)); }
  // Null is not checked here: call this only after startGame, which starts the game with its
  // services.
  services::EffectsOverlay& fx() { return *rig->flow->effects(); }

  std::unique_ptr<GameRig> rig;
  AutomationDriver driver;
};

// Kept as JSON text because it is spliced straight into command lines. The snow test below passes
// the same five colours, in the same order, as a scene::Palette.
constexpr const char* kWinterPalette =
    R"({"base":"#5b8fd6","deep":"#1c2f5c","light":"#e8f4ff","accent":"#9fd8ff","glow":"#ffffff"})";

TEST_F(EffectsInGame, StateShowsTheEffectAndTheDeveloperMemberRunsAnyKind) {
  startGame();
  Json state = ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["fx"], (Json{{"kind", "none"}, {"count", 0}, {"gold", false}}));

  // The arguments follow the order of EffectsOverlay::set: kind, palette, a text and the gold
  // flag. The last `true` is what comes back as "gold" in the state.
  const Json answer = ask(std::string(R"({"cmd":"dev","member":"fx","args":["lanterns",)") + kWinterPalette +
                          R"(,"lantern",true]})");
  ASSERT_EQ(answer["ok"], true) << answer.dump();
  EXPECT_EQ(answer["value"]["kind"], "lanterns");
  state = ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["fx"], (Json{{"kind", "lanterns"}, {"count", 19}, {"gold", true}}));
  EXPECT_TRUE(rig->flow->layers().visible(services::kEffectsLayer));

  // "none" is a kind like the others here and still gets a palette; it empties the state and hides
  // the layer again.
  ask(std::string(R"({"cmd":"dev","member":"fx","args":["none",)") + kWinterPalette + "]}");
  EXPECT_EQ(ask(R"({"cmd":"state"})")["fx"]["kind"], "none");
  EXPECT_FALSE(rig->flow->layers().visible(services::kEffectsLayer));

  // Two refusals: a kind without its palette, then a number in place of the kind.
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"fx","args":["snow"]})")["ok"], false);
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"fx","args":[3,{}]})")["ok"], false);
}

TEST_F(EffectsInGame, RunsOnTheMenuAndInTheGardenAndPressesReachTheGame) {
  startGame();
  ask(R"({"cmd":"advance","ms":2000})");
  fx().set("snow", {"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"}, "snowflake");
  // Kept by value, so the positions can be compared with those after later frames.
  const auto start = fx().particles();
  ask(R"({"cmd":"advance","ms":500})");
  EXPECT_NE(fx().particles()[0].y, start[0].y) << "moves on the menu";

  EXPECT_EQ(ask(R"({"cmd":"click","action":"enter"})")["ok"], true);
  EXPECT_EQ(ask(R"({"cmd":"state"})")["mode"], "garden");
  const auto inGarden = fx().particles();
  ask(R"({"cmd":"advance","ms":500})");
  EXPECT_NE(fx().particles()[0].y, inGarden[0].y) << "moves in the garden";

  // A tap on an empty plot opens the seeds sheet through the overlay.
  int empty = 0;
  while (!rig->flow->garden().s.plots[empty]) ++empty;
  // A plot slot without a value is locked, so the loop above stops at the first open plot, which
  // has no plant yet in a new garden.
  const scene::Point plot = rig->flow->scene().plotCenter(empty);
  // The press enters at the platform, by position, so a layer above the garden that took presses
  // would keep it from the plot.
  rig->platform->pointerDown(plot.x, plot.y);
  rig->platform->pointerUp(plot.x, plot.y);
  EXPECT_EQ(ask(R"({"cmd":"state"})")["sheet"], "seeds");
}

TEST_F(EffectsInGame, FollowsResizeAndTheWindowHidingAndShowing) {
  startGame();
  fx().set("petals", {"#f28cb3", "#5a2a48", "#fff0f6", "#8fd694", "#ffe3ef"}, "blossom");
  ask(R"({"cmd":"resize","w":1280,"h":720})");
  EXPECT_EQ(fx().surface().width(), 1280);
  EXPECT_EQ(fx().surface().height(), 720);
  EXPECT_EQ(fx().count(), 19);

  ask(R"({"cmd":"advance","ms":300})");
  const auto before = fx().particles();
  // Five minutes pass while the window is hidden, then one frame's time after it shows again. Only
  // that last step may move the particles.
  ask(R"({"cmd":"window","event":"hide"})");
  ask(R"({"cmd":"advance","ms":300000})");
  ask(R"({"cmd":"window","event":"show"})");
  ask(R"({"cmd":"advance","ms":17})");
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The bound is speed times 17 ms: a particle with vy 40 may move 0.68 px. Had the hidden 300 s
    // counted, it could have gone 12000 px. The 1e-9 allows for rounding.
    EXPECT_LE(std::fabs(fx().particles()[i].y - before[i].y), std::fabs(before[i].vy) * 0.017 + 1e-9) << i;
  }
}

// Builds its rig by hand because reduced motion has to be set between making the platform and
// starting the game, and startGame leaves no room for that. No commands are added, so the test
// talks to the flow directly.
TEST_F(EffectsInGame, ReducedMotionKeepsTheOverlayHidden) {
  rig = std::make_unique<GameRig>();
  rig->platform->setReducedMotion(true);
  rig->store.write(debugKey, "1");
  rig->start(/*withServices=*/true);
  rig->flow->effects()->set("confetti", {"#6a5cff", "#120f3a", "#f1efff", "#ffd166", "#ff7ad9"}, "firework");
  EXPECT_EQ(rig->flow->effects()->kind(), "none");
  EXPECT_FALSE(rig->flow->layers().visible(services::kEffectsLayer));
}

// Pictures of three kinds over the garden at scale 2, for a person to look at.
TEST_F(EffectsInGame, ScreenshotsOverTheGarden) {
  struct Shot {
    const char* kind;
    scene::Palette palette;
    bool gold;
  };
  const Shot shots[] = {
      {"snow", {"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"}, false},
      {"lanterns", {"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"}, false},
      {"sunbeams", {"#ffbf3c", "#7a3a12", "#fff6dc", "#2ec4c4", "#fff1a8"}, false},
      {"bats", {"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347"}, true},
  };
  const std::filesystem::path folder = std::filesystem::path(sproutle::test_paths::outDir()) / "app";
  std::filesystem::create_directories(folder);
  for (const Shot& shot : shots) {
    host::HeadlessOptions options;
    // At scale 2 a frame pixel index is twice the window coordinate, which the pixel reads below
    // depend on.
    options.scale = 2;
    startGame(options);
    ask(R"({"cmd":"advance","ms":300})");  // past the short developer splash
    ask(R"({"cmd":"click","action":"enter"})");
    ask(R"({"cmd":"advance","ms":100})");
    const host::Image& shown = rig->platform->lastFrame();
    host::Image plain(shown.width(), shown.height());  // a copy: the platform keeps drawing into its frame
    host::Canvas copy(plain);
    copy.drawImage(shown, 0, 0);
    fx().set(shot.kind, shot.palette, "", shot.gold);
    ask(R"({"cmd":"advance","ms":1000})");
    const std::string file = (folder / (std::string("effects-") + shot.kind + ".png")).string();
    EXPECT_EQ(ask(R"({"cmd":"screenshot","path":")" + file + R"("})")["ok"], true);
    // Every particle in the window changed the frame near its centre.
    const host::Image& frame = rig->platform->lastFrame();
    int changed = 0, inside = 0;
    for (const auto& p : fx().particles()) {
      // Leaves out particles outside the 560 by 900 window or within 2 px of its edge, so the
      // doubled coordinates stay inside the frame: x = 558 reads column 1116 of 1120.
      if (p.x < 2 || p.y < 2 || p.x > 558 || p.y > 898) continue;
      ++inside;
      const host::Color a = frame.pixel(static_cast<int>(2 * p.x), static_cast<int>(2 * p.y));
      const host::Color b = plain.pixel(static_cast<int>(2 * p.x), static_cast<int>(2 * p.y));
      // The sum of the three channel differences is compared with 0.02 as a whole, since + binds
      // tighter than >; the result adds 1 or 0.
      changed += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.02;
    }
    // Without this, a picture with no particles in the window would pass the next check as 0 >= 0.
    EXPECT_GT(inside, 0) << shot.kind;
    // Two thirds are enough, rounded down by integer division: 19 particles inside need 12
    // changed.
    EXPECT_GE(changed, inside * 2 / 3) << shot.kind;
  }
}

}  // namespace
}  // namespace sproutle::app

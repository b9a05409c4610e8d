// The pointer's events one by one through automation (move, down, up, wheel), and the cursor shape
// they leave: the hand over enabled buttons, the arrow elsewhere.
#include <gtest/gtest.h>

#include "app/game_commands.h"
#include "game_fixture.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

struct PointerCommands : ::testing::Test {
  PointerCommands() {
    GameFlow& flow = rig.start();
    addWindowCommands(driver, *rig.platform);
    addGameCommands(driver, flow, *rig.platform);
    ask(R"({"cmd":"advance","ms":2000})");  // the splash has gone
  }
  Json ask(const std::string& line) { return Json::parse(driver.answer(line)); }
  Json at(const char* cmd, double x, double y) {
    return ask(Json{{"cmd", cmd}, {"x", x}, {"y", y}}.dump());
  }
  // The first visible button matching `pick`, as listed by the buttons command.
  template <typename Pick>
  Json buttonWhere(Pick pick) {
    const Json buttons = ask(R"({"cmd":"buttons"})")["buttons"];
    for (const Json& b : buttons)
      if (pick(b)) return b;
    ADD_FAILURE() << "no such button";
    return Json{{"x", 0}, {"y", 0}, {"w", 0}, {"h", 0}};
  }
  Json button(const std::string& action) {
    return buttonWhere([&](const Json& b) { return b["action"] == action; });
  }
  static double cx(const Json& b) { return b["x"].get<double>() + b["w"].get<double>() / 2; }
  static double cy(const Json& b) { return b["y"].get<double>() + b["h"].get<double>() / 2; }
  void openShop() {
    ask(R"({"cmd":"click","action":"enter"})");
    ask(R"({"cmd":"click","action":"shop"})");
    ask(R"({"cmd":"advance","ms":1000})");
    ASSERT_EQ(ask(R"({"cmd":"state"})")["sheet"], "shop");
  }

  GameRig rig;
  AutomationDriver driver;
};

TEST_F(PointerCommands, TheHandShowsOverEnabledButtonsAndTheArrowElsewhere) {
  const Json enter = button("enter");
  EXPECT_EQ(at("move", cx(enter), cy(enter))["ok"], true);
  EXPECT_EQ(rig.platform->cursor(), host::Cursor::Hand);
  at("move", 3, 3);
  EXPECT_EQ(rig.platform->cursor(), host::Cursor::Arrow);

  openShop();
  // 30 coins buy nothing in the shop: its buy buttons are disabled, and show the arrow.
  const Json poor = buttonWhere([](const Json& b) { return b["enabled"] == false; });
  at("move", cx(poor), cy(poor));
  EXPECT_EQ(rig.platform->cursor(), host::Cursor::Arrow);
  const Json close = button("close-sheet");
  at("move", cx(close), cy(close));
  EXPECT_EQ(rig.platform->cursor(), host::Cursor::Hand);
}

TEST_F(PointerCommands, DownPressesAtOnceAndHoldsUntilUp) {
  const Json enter = button("enter");
  const double x = cx(enter), y = cy(enter);
  ASSERT_EQ(at("down", x, y)["ok"], true);
  EXPECT_EQ(ask(R"({"cmd":"state"})")["mode"], "garden");  // a press answers its click at once
  ASSERT_EQ(at("up", x, y)["ok"], true);
}

TEST_F(PointerCommands, HeldButtonSinksAndRisesAgainOnUp) {
  openShop();
  const auto frameAt = [&] {
    ask(R"({"cmd":"advance","ms":300})");
    return rig.platform->lastFrame();
  };
  const host::Image rest = frameAt();
  // Hold a button that stays where it is when pressed: a tab of the shop.
  const Json tab = buttonWhere([](const Json& b) { return b["action"] == "shop" && b["layer"] != 5; });
  at("down", cx(tab), cy(tab));
  const host::Image held = frameAt();
  at("up", cx(tab), cy(tab));
  const host::Image released = frameAt();
  const int px = static_cast<int>(tab["x"].get<double>() + 2), py = static_cast<int>(tab["y"].get<double>() + 1);
  EXPECT_NE(held.pixel(px, py), released.pixel(px, py)) << "the held tab did not move";
  EXPECT_EQ(rest.pixel(px, py), released.pixel(px, py));
}

TEST_F(PointerCommands, WheelScrollsTheSheetUnderThePointer) {
  openShop();
  const Json close = button("close-sheet");
  const auto lowestRowY = [&] {
    double y = 0;
    const Json buttons = ask(R"({"cmd":"buttons"})")["buttons"];
    for (const Json& b : buttons)
      if (b["layer"] == 7) y = std::max(y, b["y"].get<double>());
    return y;
  };
  const double before = lowestRowY();
  const double y = close["y"].get<double>() + 200;
  ASSERT_EQ(ask(Json{{"cmd", "wheel"}, {"x", 280}, {"y", y}, {"dy", 120}}.dump())["ok"], true);
  ask(R"({"cmd":"advance","ms":100})");
  EXPECT_LT(lowestRowY(), before);
}

TEST_F(PointerCommands, RefusedWithoutTheirNumbers) {
  for (const char* line : {R"({"cmd":"move","x":1})", R"({"cmd":"down","y":1})", R"({"cmd":"up","x":"1","y":1})",
                           R"({"cmd":"wheel","x":1,"y":1})"}) {
    const Json answer = ask(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_FALSE(answer.value("error", "").empty()) << line;
  }
}

}  // namespace
}  // namespace sproutle::app

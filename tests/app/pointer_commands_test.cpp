// The pointer's events one by one through automation (move, down, up, wheel), and the cursor shape
// they leave: the hand over enabled buttons, the arrow elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// The frame's pixels at one moment (the platform keeps drawing into the same image).
struct Snapshot {
  explicit Snapshot(const host::Image& frame) : width(frame.width()) {
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) pixels.push_back(frame.pixel(x, y));
  }
  host::Color pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  int width;
  std::vector<host::Color> pixels;
};

TEST_F(PointerCommands, HeldHudButtonSinksThreePixelsAndKeepsItsBody) {
  ask(R"({"cmd":"click","action":"enter"})");
  ask(R"({"cmd":"advance","ms":1000})");
  const Json requests = buttonWhere([](const Json& b) { return b["action"] == "orders" && b["layer"] == 5; });
  at("down", cx(requests), cy(requests));
  ask(R"({"cmd":"advance","ms":300})");
  const Snapshot held(rig.platform->lastFrame());
  at("up", cx(requests), cy(requests));
  ask(R"({"cmd":"advance","ms":300})");
  const Snapshot released(rig.platform->lastFrame());
  // In the body beside its content (14 px of inner space at each side), every pixel of the held
  // button is the released one 3 px higher: the button is see-through, so a shadow under the body
  // would show.
  const double left = requests["x"].get<double>(), right = left + requests["w"].get<double>();
  const int y0 = static_cast<int>(requests["y"].get<double>()) + 14;  // clear of the round corners
  const int y1 = static_cast<int>(requests["y"].get<double>() + requests["h"].get<double>()) - 14;
  for (int x : {int(left) + 4, int(left) + 8, int(left) + 12, int(right) - 12, int(right) - 8, int(right) - 4}) {
    for (int y = y0; y < y1; ++y) {
      const host::Color a = held.pixel(x, y + 3), b = released.pixel(x, y);
      ASSERT_NEAR(a.r, b.r, 0.01) << x << "," << y;
      ASSERT_NEAR(a.g, b.g, 0.01) << x << "," << y;
      ASSERT_NEAR(a.b, b.b, 0.01) << x << "," << y;
    }
  }
  // Below the moved body, a 1 px dark line where the released button shows the garden behind it.
  const int line = static_cast<int>(std::lround(requests["y"].get<double>() + requests["h"].get<double>())) + 3;
  const int mid = static_cast<int>(cx(requests));
  EXPECT_LT(held.pixel(mid, line).r, 0.1);
  EXPECT_GT(released.pixel(mid, line).r, 0.3);
  EXPECT_NEAR(held.pixel(mid, line + 1).r, released.pixel(mid, line + 1).r, 0.01);
}

TEST_F(PointerCommands, WheelScrollsTheSheetUnderThePointer) {
  rig.platform->resize(560, 600, 1);  // the upgrades do not all fit
  openShop();
  ASSERT_EQ(ask(R"({"cmd":"click","action":"shop","arg":"upgrades"})")["ok"], true);
  ask(R"({"cmd":"advance","ms":500})");
  const auto firstRowY = [&] {
    const Json row = buttonWhere([](const Json& b) { return b["layer"] == 7 && b["action"] == "buy-up"; });
    return row["y"].get<double>();
  };
  const double before = firstRowY();
  ASSERT_EQ(ask(Json{{"cmd", "wheel"}, {"x", 280}, {"y", 450}, {"dy", 60}}.dump())["ok"], true);
  ask(R"({"cmd":"advance","ms":100})");
  EXPECT_LT(firstRowY(), before - 10);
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

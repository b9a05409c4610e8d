#include "kit/layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace sproutle::kit {
namespace {

constexpr int kBelow = 5;
constexpr int kAbove = 10;

class LayersTest : public ::testing::Test {
 protected:
  LayersTest() : layers([this] { return nowMs; }) { layers.resize(200, 200, 1); }

  host::Image compose() {
    host::Image frame(200, 200);
    host::Canvas canvas(frame);
    layers.compose(canvas);
    return frame;
  }

  double nowMs = 1000;
  Layers layers;
};

Box buttonAt(double x, double y, std::string action, bool enabled = true) {
  return Box().size(40, 40).left(x).top(y).fill("#808080").onPress(std::move(action)).enabled(enabled).key(
      "b-" + std::to_string(int(x)) + "-" + std::to_string(int(y)));
}

TEST_F(LayersTest, ButtonsLayerPassesPressesThroughWhereItHasNoButton) {
  layers.show(kBelow, column({buttonAt(0, 0, "below")}), InputRule::Window);
  layers.show(kAbove, column({buttonAt(100, 100, "above"), Box().size(50, 50).left(0).top(100).fill("#ffffff")}),
              InputRule::Buttons);

  PointerResult onButton = layers.pointerDown(110, 110);
  EXPECT_EQ(onButton.layer, kAbove);
  ASSERT_TRUE(onButton.click);
  EXPECT_EQ(onButton.click->action, "above");

  // The filled box above is not a button: the press goes to the layer below.
  PointerResult throughFill = layers.pointerDown(10, 110);
  EXPECT_EQ(throughFill.layer, kBelow);
  EXPECT_FALSE(throughFill.click);

  PointerResult onLowerButton = layers.pointerDown(10, 10);
  ASSERT_TRUE(onLowerButton.click);
  EXPECT_EQ(onLowerButton.click->action, "below");
}

TEST_F(LayersTest, RulesTable) {
  struct Row {
    InputRule rule;
    double x, y;
    bool taken;
  };
  // Above: a filled panel at (0..100, 100..200) and nothing else.
  const Row rows[] = {{InputRule::None, 50, 150, false},    {InputRule::Buttons, 50, 150, false},
                      {InputRule::Content, 50, 150, true},  {InputRule::Content, 50, 50, false},
                      {InputRule::Window, 50, 50, true},    {InputRule::Window, 150, 150, true}};
  for (const Row& row : rows) {
    layers.show(kAbove, column({Box().size(100, 100).top(100).left(0).fill("#101010")}), row.rule);
    PointerResult result = layers.pointerDown(row.x, row.y);
    EXPECT_EQ(result.taken, row.taken) << static_cast<int>(row.rule) << " at " << row.x << "," << row.y;
    layers.pointerUp(row.x, row.y);
  }
}

TEST_F(LayersTest, DisabledButtonTakesThePressButGivesNoClick) {
  layers.show(kBelow, column({}), InputRule::Window);
  layers.show(kAbove, column({buttonAt(0, 0, "tool", false)}), InputRule::Buttons);
  PointerResult result = layers.pointerDown(10, 10);
  EXPECT_TRUE(result.taken);
  EXPECT_EQ(result.layer, kAbove);
  EXPECT_FALSE(result.click);
}

TEST_F(LayersTest, HiddenLayerTakesNothing) {
  layers.show(kAbove, column({}), InputRule::Window);
  layers.hide(kAbove);
  EXPECT_FALSE(layers.pointerDown(10, 10).taken);
  EXPECT_FALSE(layers.visible(kAbove));
}

TEST_F(LayersTest, UnchangedLayerIsNotRedrawn) {
  layers.show(kAbove, column({buttonAt(0, 0, "a")}), InputRule::Buttons);
  compose();
  compose();
  compose();
  EXPECT_EQ(layers.paintCount(kAbove), 1);
  EXPECT_FALSE(layers.needsFrame());

  // The same tree again draws nothing; a different one draws what changed.
  layers.show(kAbove, column({buttonAt(0, 0, "a")}), InputRule::Buttons);
  compose();
  EXPECT_EQ(layers.paintCount(kAbove), 1);
  layers.show(kAbove, column({buttonAt(0, 0, "a", false)}), InputRule::Buttons);
  EXPECT_TRUE(layers.needsFrame());
  compose();
  EXPECT_EQ(layers.paintCount(kAbove), 2);
}

TEST_F(LayersTest, AnimationIsComposedWithoutRedrawingTheLayer) {
  layers.show(kAbove, column({Box().size(50, 50).fill("#ffffff").key("toast").animate(
                          Animation::drop(350, CubicBezier{0.2, 1.4, 0.4, 1}))}),
              InputRule::None);
  host::Image start = compose();
  EXPECT_LT(start.pixel(25, 25).a, 0.05);  // opacity 0 at the start
  nowMs += 1000;
  EXPECT_TRUE(layers.needsFrame());
  host::Image end = compose();
  EXPECT_GT(end.pixel(25, 25).a, 0.95);
  EXPECT_EQ(layers.paintCount(kAbove), 1);
  compose();
  EXPECT_FALSE(layers.needsFrame());
}

TEST_F(LayersTest, AnimationPlaysOnlyForNewIds) {
  auto toast = [](std::string id) {
    return Box().size(50, 20).fill("#ffffff").key(std::move(id)).animate(Animation::drop(350, CubicBezier::ease()));
  };
  layers.show(kAbove, column({toast("t1")}), InputRule::None);
  nowMs += 1000;
  compose();
  // A rebuild with a second toast: the first stays put, the second starts from nothing.
  layers.show(kAbove, column({toast("t1"), toast("t2")}), InputRule::None);
  host::Image frame = compose();
  EXPECT_GT(frame.pixel(25, 10).a, 0.95);
  EXPECT_LT(frame.pixel(25, 30).a, 0.05);
}

// A root covering the window with one colour is laid over the frame as it is, and what it holds
// lies above it, also after its tree is replaced by one with another colour.
TEST_F(LayersTest, WindowWashUnderItsChildren) {
  auto tree = [](const char* wash) {
    return column({Box().size(50, 50).fill("#ff0000").key("panel")}).size(200, 200).fill(wash);
  };
  layers.show(kAbove, tree("#0000ff80"), InputRule::Window);
  host::Image frame = compose();
  EXPECT_NEAR(frame.pixel(150, 150).b, 1, 0.01);
  EXPECT_NEAR(frame.pixel(150, 150).a, 0.5, 0.01);
  EXPECT_NEAR(frame.pixel(25, 25).r, 1, 0.01);
  EXPECT_NEAR(frame.pixel(25, 25).a, 1, 0.01);
  layers.show(kAbove, tree("#00ff00"), InputRule::Window);
  frame = compose();
  EXPECT_NEAR(frame.pixel(150, 150).g, 1, 0.01);
  EXPECT_NEAR(frame.pixel(25, 25).r, 1, 0.01);
}

// A card with a soft shadow, centred on a dimmed window: its image is larger than the card.
Box dimmedCard(const char* fill) {
  return column({Box().size(120, 120).radius(16).fill(fill).softShadow(0, 6, 20, 0, "#00000080").key("card")})
      .size(200, 200)
      .align(Align::Center)
      .justify(Justify::Center)
      .fill("#10203080");
}

// Alike to a step or two of a channel: a shadow drawn anew or copied from an earlier drawing may
// round an edge pixel differently; anything left over from another drawing is far off.
bool samePixels(const host::Image& a, const host::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    const unsigned char* p = a.data() + y * a.stride();
    const unsigned char* q = b.data() + y * b.stride();
    for (int i = 0; i < a.width() * 4; ++i) {
      if (std::abs(p[i] - q[i]) > 2) return false;
    }
  }
  return true;
}

// An image kept from a closed layer and taken again shows nothing of what it held, whichever part
// of it the new drawing covers.
TEST_F(LayersTest, ImageTakenAgainShowsNothingOfItsLastDrawing) {
  for (const char* second : {"#0000ff80", "#00ff00"}) {
    layers.show(kAbove, dimmedCard("#ff0000"), InputRule::Window);
    compose();
    layers.hide(kAbove);
    compose();
    layers.show(kAbove, dimmedCard(second), InputRule::Window);
    const host::Image reused = compose();

    Layers fresh([this] { return nowMs; });
    fresh.resize(200, 200, 1);
    fresh.show(kAbove, dimmedCard(second), InputRule::Window);
    host::Image expected(200, 200);
    host::Canvas canvas(expected);
    fresh.compose(canvas);
    EXPECT_TRUE(samePixels(reused, expected)) << second;
    layers.hide(kAbove);
  }
}

// An opaque card replaces what lies under it; its rounded corners, its shadow and the dimming
// around it blend with it.
TEST_F(LayersTest, OpaqueCardOverAFrameBlendsOnlyAtItsEdges) {
  layers.resize(200, 200, 2);
  layers.show(kAbove, dimmedCard("#ff0000"), InputRule::Window);
  host::Image frame(400, 400);
  host::Canvas canvas(frame);
  canvas.setFillStyle(host::Paint{rgba("#00ff00")});
  canvas.fillRect(0, 0, 400, 400);
  layers.compose(canvas);
  // The card spans 40..160 logical, 80..320 device.
  const auto inside = frame.pixel(200, 200);
  EXPECT_EQ(inside.r, 1);
  EXPECT_EQ(inside.g, 0);
  const auto corner = frame.pixel(82, 82);  // cut off by the rounding: dimmed green
  EXPECT_GT(corner.g, 0.2);
  EXPECT_LT(corner.r, 0.2);
  const auto edge = frame.pixel(80, 200);  // on the card's left side
  EXPECT_GT(edge.r, 0.9);
  const auto outside = frame.pixel(20, 20);
  EXPECT_GT(outside.g, 0.3);
  EXPECT_LT(outside.g, 0.7);
}

TEST(Motion, SpinTurnsOnceClockwisePerDurationForever) {
  const Animation spin = Animation::spin(1000);
  EXPECT_NEAR(motionAt(spin, 250).rotation, M_PI / 2, 1e-6);
  EXPECT_NEAR(motionAt(spin, 1750).rotation, 1.5 * M_PI, 1e-6);
  EXPECT_TRUE(motionAt(spin, 5000).running);
}

TEST_F(LayersTest, FadeOutEndsInvisible) {
  layers.show(kAbove, column({Box().size(50, 50).fill("#ffffff").key("t").animate(Animation::fadeOut(400, 8))}),
              InputRule::None);
  nowMs += 200;
  host::Image half = compose();
  const double midAlpha = half.pixel(25, 25).a;
  EXPECT_GT(midAlpha, 0.05);
  EXPECT_LT(midAlpha, 0.95);
  nowMs += 300;
  EXPECT_LT(compose().pixel(25, 25).a, 0.01);
}

// The button's top edge row: where the fill starts, as the press moves it down.
int topEdge(const host::Image& frame, int x) {
  for (int y = 0; y < frame.height(); ++y) {
    if (frame.pixel(x, y).a > 0.3) return y;
  }
  return -1;
}

TEST_F(LayersTest, PressedButtonMovesDownOverItsPressTime) {
  layers.show(kAbove, column({buttonAt(20, 20, "go")}), InputRule::Buttons);
  EXPECT_EQ(topEdge(compose(), 40), 20);
  layers.pointerDown(40, 40);
  nowMs += 40;  // halfway through the 80 ms
  const int half = topEdge(compose(), 40);
  EXPECT_GT(half, 20);
  EXPECT_LT(half, 23);
  nowMs += 100;
  EXPECT_EQ(topEdge(compose(), 40), 23);
  layers.pointerUp(40, 40);
  nowMs += 100;
  EXPECT_EQ(topEdge(compose(), 40), 20);
}

TEST_F(LayersTest, PressedButtonSwapsItsShadows) {
  Button pressable;
  pressable.action = "go";
  pressable.pressMs = 0;
  pressable.pressedShadows = std::vector<Shadow>{Shadow{0, 1, 0, 0, rgba("#0000ff")}};
  layers.show(kAbove,
              column({Box().size(40, 40).left(20).top(20).fill("#808080").solidShadow(0, 4, "#ff0000").asButton(pressable)}),
              InputRule::Buttons);
  host::Image rest = compose();
  EXPECT_GT(rest.pixel(40, 62).r, 0.9);  // the red shadow 4 px below
  layers.pointerDown(40, 40);
  host::Image held = compose();
  // Moved 3 px down at once; the blue 1 px shadow lies right under it, the red one is gone.
  EXPECT_GT(held.pixel(40, 63).b, 0.9);
  EXPECT_LT(held.pixel(40, 63).r, 0.1);
}

TEST_F(LayersTest, HeldSeeThroughButtonKeepsItsBodyAndShowsALineBelow) {
  // A HUD button's look over a light background: the pressed shadow must not darken the body.
  Button pressable;
  pressable.action = "go";
  pressable.pressMs = 0;
  pressable.pressedShadows = std::vector<Shadow>{Shadow{0, 1, 0, 0, rgba("#0b0f1a")}};
  layers.show(kBelow, column({Box().size(200, 200).fill("#e0e0e0")}), InputRule::None);
  layers.show(kAbove, column({Box().size(60, 40).left(20).top(20).radius(14).fill("#0a0e18bf").asButton(pressable)}),
              InputRule::Buttons);
  host::Image rest = compose();
  layers.pointerDown(50, 40);
  host::Image held = compose();
  for (const auto& [x, y] : {std::pair{50, 30}, {50, 58}, {24, 40}, {76, 45}}) {
    const Color before = rest.pixel(x, y), after = held.pixel(x, y + 3);  // the body moved 3 px down
    EXPECT_NEAR(after.r, before.r, 0.01) << x << "," << y;
    EXPECT_NEAR(after.g, before.g, 0.01) << x << "," << y;
    EXPECT_NEAR(after.b, before.b, 0.01) << x << "," << y;
  }
  // The 1 px line right below the moved body is the shadow's colour.
  const Color line = held.pixel(50, 63);
  EXPECT_NEAR(line.r, rgba("#0b0f1a").r, 0.02);
  EXPECT_NEAR(line.b, rgba("#0b0f1a").b, 0.02);
  EXPECT_GT(held.pixel(50, 64).r, 0.8);  // and only 1 px
}

TEST_F(LayersTest, EnabledButtonAtSeesOnlyEnabledButtonsOfTheLayerThatTakesThePoint) {
  layers.show(kBelow, column({buttonAt(0, 0, "below"), buttonAt(100, 0, "covered")}), InputRule::Window);
  layers.show(kAbove,
              column({buttonAt(0, 100, "off", false), Box().size(60, 60).left(90).top(0).fill("#ffffff")}),
              InputRule::Content);
  EXPECT_TRUE(layers.enabledButtonAt(10, 10));
  EXPECT_FALSE(layers.enabledButtonAt(10, 110));   // disabled
  EXPECT_FALSE(layers.enabledButtonAt(110, 10));   // under a panel of the layer above
  EXPECT_FALSE(layers.enabledButtonAt(180, 180));  // nothing
}

TEST_F(LayersTest, HoverBrightensByTenPercentOverItsTime) {
  layers.show(kAbove, column({buttonAt(20, 20, "go")}), InputRule::Buttons);
  const double rest = compose().pixel(40, 40).r;
  layers.pointerMove(40, 40);
  nowMs += 75;
  const double half = compose().pixel(40, 40).r;
  nowMs += 200;
  const double full = compose().pixel(40, 40).r;
  EXPECT_NEAR(full, rest * 1.1, 0.01);
  EXPECT_GT(half, rest + 0.005);
  EXPECT_LT(half, full - 0.005);
  layers.pointerMove(150, 150);
  nowMs += 200;
  EXPECT_NEAR(compose().pixel(40, 40).r, rest, 0.005);
}

TEST_F(LayersTest, DisabledButtonNeitherMovesNorBrightens) {
  layers.show(kAbove, column({buttonAt(20, 20, "go", false)}), InputRule::Buttons);
  const Color rest = compose().pixel(40, 40);
  layers.pointerMove(40, 40);
  layers.pointerDown(40, 40);
  nowMs += 300;
  host::Image frame = compose();
  EXPECT_EQ(topEdge(frame, 40), 20);
  EXPECT_NEAR(frame.pixel(40, 40).r, rest.r, 0.005);
  EXPECT_NEAR(rest.a, 0.45, 0.02);
}

Box list(int rows) {
  std::vector<Box> items;
  for (int i = 0; i < rows; ++i) items.push_back(Box().height(50).fill(i % 2 ? "#ffffff" : "#000000"));
  return column({column(std::move(items)).scroll("list").height(100)});
}

// Drawings on screen are told the scale before any of the layer is painted; those scrolled out of
// view are not told, and none is told again while the tree stays.
TEST_F(LayersTest, DrawingsOnScreenArePreparedBeforeAnyIsDrawn) {
  layers.resize(200, 200, 2);
  std::vector<std::string> events;
  std::vector<Box> rows;
  for (int i = 0; i < 6; ++i) {
    Box art = drawing(40, 40, [&events, i](host::Canvas&, double, double) { events.push_back("draw " + std::to_string(i)); });
    std::get<Drawing>(art.content).prepare = [&events, i](double scale) {
      events.push_back("prepare " + std::to_string(i) + " at " + std::to_string(static_cast<int>(scale)));
    };
    rows.push_back(Box().height(50).add(std::move(art)));
  }
  layers.show(kAbove, column({column(std::move(rows)).scroll("list").height(120)}), InputRule::Window);
  compose();
  const std::vector<std::string> expected{"prepare 0 at 2", "prepare 1 at 2", "prepare 2 at 2",
                                          "draw 0",         "draw 1",         "draw 2"};
  EXPECT_EQ(events, expected);
  nowMs += 500;
  compose();
  EXPECT_EQ(events, expected);
}

TEST_F(LayersTest, WheelAndDragScrollWithinTheContent) {
  layers.show(kAbove, list(10), InputRule::Window);
  EXPECT_TRUE(layers.wheel(10, 10, 120));
  EXPECT_DOUBLE_EQ(layers.scrollPosition("list"), 120);
  layers.wheel(10, 10, 10000);
  EXPECT_DOUBLE_EQ(layers.scrollPosition("list"), 400);  // 500 of content in 100 of view
  layers.pointerDown(10, 80);
  layers.pointerMove(10, 90);
  layers.pointerUp(10, 90);
  EXPECT_DOUBLE_EQ(layers.scrollPosition("list"), 390);
  EXPECT_FALSE(layers.wheel(10, 150, 50));  // below the container
}

TEST_F(LayersTest, ScrollPositionKeptAcrossRebuildsAndClampedWhenShorter) {
  layers.show(kAbove, list(10), InputRule::Window);
  layers.scrollTo("list", 300);
  layers.show(kAbove, list(10), InputRule::Window);
  EXPECT_DOUBLE_EQ(layers.scrollPosition("list"), 300);
  layers.show(kAbove, list(4), InputRule::Window);
  EXPECT_DOUBLE_EQ(layers.scrollPosition("list"), 100);
  layers.hide(kAbove);
  layers.show(kAbove, list(10), InputRule::Window);
  EXPECT_DOUBLE_EQ(layers.scrollPosition("list"), 0);  // shown again from hidden: at the top
}

TEST_F(LayersTest, TextFieldTypingLimitAndBackspace) {
  TextField field;
  field.maxLength = 5;
  field.capitals = true;
  field.submitAction = "use-key";
  layers.show(kAbove, column({textField("key", field).size(150, 30), Box().height(20).onPress("use", "").key("use")}),
              InputRule::Window);
  EXPECT_FALSE(layers.textInput("x"));  // nothing has the focus yet
  layers.pointerDown(10, 10);
  EXPECT_TRUE(layers.wantsTextInput());
  layers.textInput("ab");
  layers.textInput(std::string("\x01\xff", 2));  // control characters and broken bytes never enter
  layers.textInput("cdéfg");
  EXPECT_EQ(layers.fieldText("key"), "abcdé");
  layers.keyDown("Backspace");
  EXPECT_EQ(layers.fieldText("key"), "abcd");
  KeyResult enter = layers.keyDown("Enter");
  ASSERT_TRUE(enter.click);
  EXPECT_EQ(enter.click->action, "use-key");
  EXPECT_EQ(enter.click->arg, "abcd");
  layers.pointerDown(10, 40);  // elsewhere: the field loses the focus
  EXPECT_FALSE(layers.wantsTextInput());
}

TEST_F(LayersTest, ButtonTakesItsArgumentFromAField) {
  Button use;
  use.action = "use";
  use.argFromField = "key";
  layers.show(kAbove, column({textField("key", TextField{}).size(150, 30), Box().height(20).asButton(use)}),
              InputRule::Window);
  layers.pointerDown(10, 10);
  layers.textInput("tav-123");
  PointerResult press = layers.pointerDown(10, 40);
  ASSERT_TRUE(press.click);
  EXPECT_EQ(press.click->arg, "tav-123");
}

TEST_F(LayersTest, CostBearingButtonsFollowTheMoney) {
  layers.show(kAbove,
              column({Box().height(20).onPress("buy", "a").cost(100).enabled(false),
                      Box().height(20).onPress("buy", "b").enabled(false)}),
              InputRule::Window);
  compose();
  EXPECT_TRUE(layers.updateCosts(kAbove, 150));
  std::vector<ButtonInfo> buttons = layers.buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(buttons[0].enabled);
  EXPECT_FALSE(buttons[1].enabled);  // no cost: keeps what it was drawn with
  EXPECT_FALSE(layers.updateCosts(kAbove, 150));
  layers.updateCosts(kAbove, 99);
  EXPECT_FALSE(layers.buttons()[0].enabled);
  compose();
  EXPECT_EQ(layers.paintCount(kAbove), 2);  // redrawn once, when composed
}

TEST_F(LayersTest, ListsButtonsAndTextsTopmostFirst) {
  TextStyle plain;
  layers.show(kBelow, column({text("under", plain)}), InputRule::Window);
  layers.show(kAbove,
              column({column({text("Visit", plain), text("Level 3", plain)}).onPress("enter").top(20).left(30),
                      text("caps", TextStyle{.capitals = true}).top(150).left(0)}),
              InputRule::Window);
  std::vector<ButtonInfo> buttons = layers.buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].layer, kAbove);
  EXPECT_EQ(buttons[0].label, "Visit\nLevel 3");
  EXPECT_DOUBLE_EQ(buttons[0].x, 30);
  EXPECT_DOUBLE_EQ(buttons[0].y, 20);

  std::vector<TextInfo> texts = layers.texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].layer, kAbove);
  EXPECT_EQ(texts[2].text, "CAPS");
  EXPECT_EQ(texts[3].text, "under");
  EXPECT_EQ(texts[3].layer, kBelow);
}

TEST_F(LayersTest, AccessibleNamesReachTheListing) {
  layers.show(kAbove, column({Box().size(30, 30).onPress("menu").name("Menu"), Box().size(30, 30).onPress("x")}),
              InputRule::Window);
  std::vector<ButtonInfo> buttons = layers.buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].name, "Menu");
  EXPECT_EQ(buttons[1].name, "");
}

// A key shown to be copied: one press selects the whole text and draws it highlighted; a press
// anywhere else lets it go. Other texts never select.
TEST_F(LayersTest, PressSelectsASelectableTextWhole) {
  TextStyle key;
  key.size = 18;
  key.capitals = true;
  key.selectable = true;
  key.color = rgba("#f3c86b");
  layers.show(kAbove,
              column({text("tav-7k2q", key).key("key").height(30), text("other", TextStyle{}).height(30),
                      Box().height(30).fill("#303030")}),
              InputRule::Content);
  const host::Image rest = compose();

  layers.pointerDown(10, 15);
  EXPECT_EQ(layers.selectedText(), "TAV-7K2Q");  // as displayed
  const host::Image selected = compose();
  EXPECT_GT(selected.pixel(2, 15).b, rest.pixel(2, 15).b + 0.3) << "no highlight behind the text";
  EXPECT_EQ(selected.pixel(10, 45), rest.pixel(10, 45)) << "the other text changed";

  layers.pointerDown(10, 45);  // on a text that does not select
  EXPECT_EQ(layers.selectedText(), "");
  const host::Image cleared = compose();
  EXPECT_EQ(cleared.pixel(2, 15), rest.pixel(2, 15));

  layers.pointerDown(10, 15);
  layers.pointerDown(10, 75);  // on a plain box
  EXPECT_EQ(layers.selectedText(), "");
}

TEST_F(LayersTest, SelectTextByIdOnlyWhereItShows) {
  TextStyle key;
  key.selectable = true;
  auto panel = [&](bool selectable) {
    TextStyle style = key;
    style.selectable = selectable;
    std::vector<Box> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(Box().height(50));
    rows.push_back(text("far-down", style).key("far").height(30));
    return column({text("tav-1", style).key("key").height(30), column(std::move(rows)).scroll("list").height(100)});
  };
  struct Case {
    const char* what;
    bool selectable;
    const char* id;
    bool selects;
  };
  const Case cases[] = {
      {"shown", true, "key", true},
      {"scrolled out of view", true, "far", false},
      {"not on any layer", true, "nothing", false},
      {"not selectable", false, "key", false},
  };
  for (const Case& c : cases) {
    layers.show(kAbove, panel(c.selectable), InputRule::Content);
    layers.pointerDown(150, 190);  // lets any earlier selection go
    EXPECT_EQ(layers.selectText(c.id), c.selects) << c.what;
    EXPECT_EQ(layers.selectedText(), c.selects ? "tav-1" : "") << c.what;
  }
  // A new build without the selected text lets it go; hiding the layer too.
  layers.show(kAbove, panel(true), InputRule::Content);
  ASSERT_TRUE(layers.selectText("key"));
  layers.show(kAbove, column({text("tav-1", key).key("other")}), InputRule::Content);
  EXPECT_EQ(layers.selectedText(), "");
  layers.show(kAbove, panel(true), InputRule::Content);
  ASSERT_TRUE(layers.selectText("key"));
  layers.hide(kAbove);
  EXPECT_EQ(layers.selectedText(), "");
}

TEST_F(LayersTest, MarkupCharactersShowLiterally) {
  TextStyle plain;
  plain.size = 20;
  layers.show(kAbove, column({text("<b>&", plain).key("t"), text("&", plain)}).align(Align::Start), InputRule::None);
  std::vector<TextInfo> texts = layers.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "<b>&");
  // Shown as four characters, so wider than the ampersand alone.
  EXPECT_GT(texts[0].w, texts[1].w * 2.5);
}

TEST_F(LayersTest, ScrolledOutButtonsAreNotListed) {
  std::vector<Box> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(Box().height(50).onPress("row", std::to_string(i)));
  layers.show(kAbove, column({column(std::move(rows)).scroll("list").height(100)}), InputRule::Window);
  layers.scrollTo("list", 100);
  std::vector<ButtonInfo> buttons = layers.buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].arg, "2");
  EXPECT_DOUBLE_EQ(buttons[0].y, 0);
}

TEST_F(LayersTest, WidthTransitionEasesToTheNewWidth) {
  auto bar = [](double percent) {
    return column({Box().widthPercent(percent).height(10).fill("#ffffff").key("fill").transitionWidth({300})})
        .align(Align::Start);
  };
  layers.show(kAbove, bar(20), InputRule::None);
  compose();
  layers.show(kAbove, bar(60), InputRule::None);
  auto filledTo = [](const host::Image& frame) {
    int x = 0;
    while (x < frame.width() && frame.pixel(x, 5).a > 0.5) ++x;
    return x;
  };
  EXPECT_EQ(filledTo(compose()), 40);
  nowMs += 150;
  const int mid = filledTo(compose());
  EXPECT_GT(mid, 40);
  EXPECT_LT(mid, 120);
  nowMs += 200;
  EXPECT_EQ(filledTo(compose()), 120);
}

// A width less than a device pixel from where it stands jumps there instead of easing, so a bar
// that creeps forward is not drawn again in every frame of a transition.
TEST_F(LayersTest, AWidthChangeUnderADevicePixelJumps) {
  struct Case {
    double scale, from, to;  // percent of 200 px
    bool eases;
  };
  for (const Case& c : {Case{1, 20, 20.4, false}, Case{1, 20, 21, true}, Case{2, 20, 20.2, false},
                        Case{2, 20, 20.4, true}, Case{1, 60, 59.7, false}}) {
    layers.resize(200, 200, c.scale);
    auto bar = [](double percent) {
      return column({Box().widthPercent(percent).height(10).fill("#ffffff").key("fill").transitionWidth({300})})
          .align(Align::Start);
    };
    layers.show(kAbove, bar(c.from), InputRule::None);
    compose();
    nowMs += 1000;
    compose();
    ASSERT_FALSE(layers.needsFrame());
    layers.show(kAbove, bar(c.to), InputRule::None);
    compose();
    nowMs += 20;
    EXPECT_EQ(layers.needsFrame(), c.eases) << c.scale << ": " << c.from << " to " << c.to;
    const int paints = layers.paintCount(kAbove);
    nowMs += 20;
    compose();
    EXPECT_EQ(layers.paintCount(kAbove) > paints, c.eases) << c.scale << ": " << c.from << " to " << c.to;
    nowMs += 1000;
  }
}

TEST_F(LayersTest, PainterLayerDrawsBetweenTreeLayers) {
  layers.show(kBelow, column({Box().size(200, 200).fill("#ff0000")}), InputRule::None);
  layers.showPainter(7, [](host::Canvas& canvas, double) {
    canvas.setFillStyle("#00ff00");
    canvas.fillRect(0, 0, 100, 200);
  });
  layers.show(kAbove, column({Box().size(50, 200).fill("#0000ff")}), InputRule::None);
  host::Image frame = compose();
  EXPECT_GT(frame.pixel(25, 100).b, 0.9);
  EXPECT_GT(frame.pixel(75, 100).g, 0.9);
  EXPECT_GT(frame.pixel(150, 100).r, 0.9);
}

TEST_F(LayersTest, BackdropBlurSoftensWhatLiesBehind) {
  std::vector<Box> stripes;
  for (int i = 0; i < 20; ++i) stripes.push_back(Box().size(200, 10).fill(i % 2 ? "#ffffff" : "#000000"));
  layers.show(kBelow, column(std::move(stripes)), InputRule::None);
  layers.resize(200, 200, 2);
  layers.show(kAbove, column({}).backdropBlur(4), InputRule::Window);
  host::Image frame(400, 400);
  host::Canvas canvas(frame);
  layers.compose(canvas);
  // Stripes 20 device pixels tall blur into greys.
  const double centre = frame.pixel(200, 10).r;
  EXPECT_GT(centre, 0.1);
  EXPECT_LT(centre, 0.9);
}

TEST_F(LayersTest, BackdropBlurKeepsAnEvenColourExactly) {
  // An odd width leaves a part block at the right edge; every channel differs, so any mix-up shows.
  layers.resize(203, 61, 1);
  layers.show(kAbove, column({}).backdropBlur(8), InputRule::Window);
  host::Image frame(203, 61);
  host::Canvas canvas(frame);
  canvas.setFillStyle(host::Color{40 / 255.0, 200 / 255.0, 77 / 255.0, 1});
  canvas.fillRect(0, 0, 203, 61);
  layers.compose(canvas);
  for (int y = 0; y < 61; y += 6) {
    for (int x : {0, 1, 100, 199, 200, 202}) {
      const host::Color c = frame.pixel(x, y);
      EXPECT_EQ(std::lround(c.r * 255), 40) << x << "," << y;
      EXPECT_EQ(std::lround(c.g * 255), 200) << x << "," << y;
      EXPECT_EQ(std::lround(c.b * 255), 77) << x << "," << y;
      EXPECT_EQ(std::lround(c.a * 255), 255) << x << "," << y;
    }
  }
}

TEST_F(LayersTest, BackdropBlurTurnsAnEdgeIntoAnEvenRamp) {
  layers.resize(200, 40, 2);
  layers.show(kAbove, column({}).backdropBlur(4), InputRule::Window);
  host::Image frame(400, 80);
  host::Canvas canvas(frame);
  canvas.setFillStyle("#000000");
  canvas.fillRect(0, 0, 400, 80);
  canvas.setFillStyle("#ffffff");
  canvas.fillRect(201, 0, 199, 80);  // an edge off the blur's blocks
  layers.compose(canvas);
  for (int y : {0, 41, 79}) {
    double before = -1;
    for (int x = 0; x < 400; ++x) {
      const double v = frame.pixel(x, y).r;
      ASSERT_GE(v, before - 1e-9) << x << "," << y;  // never darker further right
      before = v;
    }
    EXPECT_LT(frame.pixel(150, y).r, 0.05);
    EXPECT_GT(frame.pixel(250, y).r, 0.95);
    EXPECT_GT(frame.pixel(200, y).r, 0.3);
    EXPECT_LT(frame.pixel(200, y).r, 0.7);
  }
}

}  // namespace
}  // namespace sproutle::kit

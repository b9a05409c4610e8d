// The game's toast stack: at most two, fading at 2200 ms and gone at 2700 ms after each was added.
#include "tree_probe.h"
#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Flattens each entry to its text, plus " (fading)" once that phase has begun, so one comparison
// checks content, order and phase together.
std::vector<std::string> shown(const InterfaceController& ui) {
  std::vector<std::string> texts;
  for (const ToastEntry& toast : ui.toasts()) texts.push_back(toast.text + (toast.fading ? " (fading)" : ""));
  return texts;
}

// The toasts are added at 0, 300 and 600 ms. The third evicts the first at once, without a fade,
// long before the first's own 2200 ms.
TEST_F(UiTest, AThirdToastPushesTheFirstOutAndEachFadesOnItsOwnSchedule) {
  ui->toast("first");
  platform.advance(300);
  ui->toast("second");
  platform.advance(300);
  ui->toast("third");
  EXPECT_EQ(shown(*ui), (std::vector<std::string>{"second", "third"}));

  // The clock stands at 600 here, so this step of 1899 reaches 2499. The second toast, added at
  // 300, starts fading at 2500.
  platform.advance(2200 - 600 + 300 - 1);  // 2499 ms: just before the second fades
  EXPECT_EQ(shown(*ui), (std::vector<std::string>{"second", "third"}));
  platform.advance(1);
  EXPECT_EQ(shown(*ui), (std::vector<std::string>{"second (fading)", "third"}));
  platform.advance(300);  // 2800 ms: the third's 2200 ms
  EXPECT_EQ(shown(*ui), (std::vector<std::string>{"second (fading)", "third (fading)"}));
  platform.advance(199);
  EXPECT_EQ(shown(*ui), (std::vector<std::string>{"second (fading)", "third (fading)"}));
  platform.advance(1);  // 3000 ms: the second's 2700 ms
  EXPECT_EQ(shown(*ui), (std::vector<std::string>{"third (fading)"}));
  // At 3300 ms the third toast has had its 2700 ms. With the stack empty, the layer itself must be
  // hidden as well.
  platform.advance(300);
  EXPECT_TRUE(ui->toasts().empty());
  EXPECT_FALSE(layers.visible(layer::toasts));
}

TEST_F(UiTest, ToastsShowTheirTextLiterallyAndTakeNoPresses) {
  ui->showHud();
  ui->toast("<b>&", "letter");
  auto text = textInfo(layer::toasts, "<b>&");
  ASSERT_TRUE(text);
  EXPECT_GT(text->w, 20) << "all three characters are drawn";
  // The press lands on the middle of the drawn text, where a toast that took presses would surely
  // catch it.
  auto press = ui->pointerDown(text->x + text->w / 2, text->y + text->h / 2);
  EXPECT_FALSE(press.taken);
}

TEST_F(UiTest, AToastWithAnUnknownIconShowsItsTextAlone) {
  ui->toast("with icon", "gift");
  ui->toast("without", "no-such-icon");
  const kit::Box* tree = layers.tree(layer::toasts);
  ASSERT_TRUE(tree);
  // Ids number the toasts in the order they were added, starting at 1.
  const kit::Box* withIcon = findById(*tree, "toast-1");
  const kit::Box* without = findById(*tree, "toast-2");
  ASSERT_TRUE(withIcon && without);
  // Two children are the icon and the text. An unknown name leaves out the icon's box altogether,
  // so no empty gap stays beside the text.
  EXPECT_EQ(withIcon->children.size(), 2u);
  EXPECT_EQ(without->children.size(), 1u);
}

TEST_F(UiTest, TheToastColumnSitsBelowTheHudRows) {
  ui->toast("Tap an empty plot to plant your first seed.", "moonbell");
  auto text = textInfo(layer::toasts, "Tap an empty plot to plant your first seed.");
  ASSERT_TRUE(text);
  EXPECT_GE(text->y, 112 + 8);
  // 280 is half the fixture's width of 560. The icon and its gap stand left of the text and push
  // the text's centre right by half their sum: 280 + 15.25 = 295.25, give or take 2.
  EXPECT_NEAR(text->x + text->w / 2, 280 + (22.5 + 8) / 2, 2) << "centred with its icon";
}

}  // namespace
}  // namespace sproutle::ui::testing

// The "My key" tab's actions and the key field, through the automation.
#include <gtest/gtest.h>

#include "kit/tree_walk.h"
#include "services/player_key.h"
#include "services_rig.h"
#include "services/services_view.h"

namespace sproutle::app {
namespace {

using testing::ServicesRig;

// Opens the shop's key tab on a day whose gift is already taken, so that no daily panel gets in
// the way, and then works the key field and its buttons. Typing presses the field first, because
// it has to hold the focus before text is sent. The tests read the outcome from the toasts, the
// store, the clipboard and the field itself. The game pointer refers to the Game that rig owns and
// is set only once SetUp has started it.
struct KeyTab : ::testing::Test {
  void SetUp() override {
    rig.storeWallet({{"v", 1}, {"daily", {{"last", "2026-12-29"}}}});
    game = &rig.start();
    rig.advance(2000);
    ASSERT_TRUE(rig.click("shop"));
    ASSERT_TRUE(rig.click("tab", "key"));
  }
  std::string lastToast() { return rig.servicesState()["toasts"].back(); }
  // Presses the key field and types into it.
  void type(const std::string& text) {
    const kit::Box* tree = game->flow().layers().tree(services::kPanelLayer);
    ASSERT_NE(tree, nullptr);
    const kit::Box* field = kit::findBox(*tree, services::kKeyFieldId);
    ASSERT_NE(field, nullptr) << "no key field";
    const kit::Rect r = field->frame;
    rig.ask({{"cmd", "pointer"}, {"x", r.x + r.w / 2}, {"y", r.y + r.h / 2}});
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // step.
    ASSERT_EQ(game->flow().layers().focusedField(), services::kKeyFieldId);
    rig.ask({{"cmd", "text"}, {"text", text}});
  }
  // A key that was never written reads as an empty string, so a test can check for its absence
  // without a throwing lookup.
  std::string stored(const std::string& key) {
    auto found = rig.store.values().find(key);
    return found == rig.store.values().end() ? std::string() : found->second;
  }

  ServicesRig rig{2026, 12, 29};
  Game* game = nullptr;
};

TEST_F(KeyTab, MakeKeyTurnsTheFlagOnAndShowsTheKey) {
  EXPECT_EQ(stored("tavimo.keyon"), "");
  ASSERT_TRUE(rig.click("makekey"));
  EXPECT_EQ(stored("tavimo.keyon"), "1");
  const std::string key = stored("tavimo.player");
  EXPECT_TRUE(services::isPlayerKey(key)) << key;
  EXPECT_EQ(rig.servicesState()["panel"], "shop");
  EXPECT_EQ(rig.servicesState()["shopTab"], "key");
  EXPECT_TRUE(rig.showsText(services::keyDisplayForm(key), services::kPanelLayer));
  EXPECT_TRUE(rig.button("copykey").is_object());
  EXPECT_FALSE(rig.button("makekey").is_object());

  ASSERT_TRUE(rig.click("copykey"));
  EXPECT_EQ(rig.platform->clipboard(), services::keyDisplayForm(key));
  EXPECT_EQ(lastToast(), "Key copied. Keep it somewhere safe.");
}

TEST_F(KeyTab, UseKeyAnswersEachCase) {
  type("hello");
  ASSERT_TRUE(rig.click("usekey"));
  EXPECT_EQ(lastToast(), "That does not look like a tavimo key. It starts with TAV-.");

  ASSERT_TRUE(rig.click("makekey"));
  ASSERT_TRUE(rig.click("tab", "key"));
  // The display form is typed and still recognised as the stored key, so a key can be entered just
  // as the panel shows it.
  type(services::keyDisplayForm(stored("tavimo.player")));
  ASSERT_TRUE(rig.click("usekey"));
  EXPECT_EQ(lastToast(), "That is already this device's key.");

  ASSERT_TRUE(rig.click("tab", "key"));
  type("TAV-ABCDE-FGHJK-MNPQR-STVWX");
  ASSERT_TRUE(rig.click("usekey"));
  // Both toasts arrive with no advance in between, and the limit of two has pushed the earlier
  // answer out.
  const Json toasts = rig.servicesState()["toasts"];
  EXPECT_EQ(toasts.get<std::vector<std::string>>(), (std::vector<std::string>{"Checking your key\u2026", "No connection right now. Try again in a moment."}));
}

TEST_F(KeyTab, EnterInTheKeyFieldUsesTheKeyAndKeysStopThere) {
  type("abc");
  rig.ask({{"cmd", "key"}, {"key", "Backspace"}});
  EXPECT_EQ(game->flow().layers().fieldText(services::kKeyFieldId), "ab");
  rig.ask({{"cmd", "key"}, {"key", "Enter"}});
  // Enter gives the same answer as the usekey button gives for a malformed key.
  EXPECT_EQ(lastToast(), "That does not look like a tavimo key. It starts with TAV-.");
  EXPECT_EQ(game->flow().layers().fieldText(services::kKeyFieldId), "ab") << "the field keeps its text";

  // In the garden with a sheet open, Escape in the field does not close the sheet.
  game->flow().enter();
  game->flow().ui().showSeeds(-1);
  type("x");
  rig.ask({{"cmd", "key"}, {"key", "Escape"}});
  EXPECT_TRUE(game->flow().ui().sheetOpen());
}

}  // namespace
}  // namespace sproutle::app

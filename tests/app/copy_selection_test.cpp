// Ctrl+C copies the text selected whole (a key shown to be copied) and nothing else.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

constexpr int kPanel = 95;  // above everything the game shows

TEST(CopySelection, ControlCCopiesTheSelectedTextOnly) {
  GameRig rig;
  GameFlow& flow = rig.start();
  rig.platform->advance(2000);
  kit::TextStyle key;
  key.selectable = true;
  flow.layers().show(kPanel, kit::column({kit::text("TAV-3F9K-PL2M", key).key("key")}), kit::InputRule::Content);

  flow.onKeyDown("Control+c");
  EXPECT_EQ(rig.platform->clipboard(), "") << "copied with nothing selected";
  ASSERT_TRUE(flow.layers().selectText("key"));
  flow.onKeyDown("c");
  EXPECT_EQ(rig.platform->clipboard(), "") << "a plain c copied";
  flow.onKeyDown("Control+c");
  EXPECT_EQ(rig.platform->clipboard(), "TAV-3F9K-PL2M");
}

}  // namespace
}  // namespace sproutle::app

// The overlay screens: the menu's texts and numbers, the two-press reset, notes and the splash.
#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Checks the overlay screens by the texts, buttons and pixels they show and by the calls their
// buttons cause. Tests set the garden, the settings or UI fields first and then show the screen,
// as a screen is drawn from the values of that moment. The note and splash tests also check what
// lies beneath: closing a note returns to the menu or to the garden with its sheet, and a fading
// splash lets presses through.
TEST_F(UiTest, TheMenuOfANewGardenInvitesToStart) {
  garden.s.plots[9] = garden::Plot{&garden::plants[0], 3, 0};  // planted, never harvested
  ui->showMenu();
  auto enter = button("enter");
  ASSERT_TRUE(enter);
  // Planting alone does not change the invitation from "Start" to "Visit".
  EXPECT_EQ(enter->label, "Start your garden\nLevel 1 \u00b7 4 plots");
  EXPECT_TRUE(showsText(layer::overlay, "REVAR AZARER"));
  EXPECT_TRUE(showsText(layer::overlay, "0 harvests \u00b7 0 coins earned \u00b7 0 decorations"));
  EXPECT_FALSE(button("gift")) << "no gift button unless the game flow says it is ready";
}

TEST_F(UiTest, TheMenuNumbersUseTheLocaleAndShortForms) {
  garden.s.total = 1234567;
  garden.s.earned = 1234567;
  garden.s.decor = {"bench"};
  garden.s.level = 10;
  ui->giftReady = true;
  ui->showMenu();
  // The same 1,234,567 appears in two forms: harvests in full with grouping, coins shortened to
  // 1.2M. The word "decorations" stays plural even for one.
  EXPECT_TRUE(showsText(layer::overlay, "1,234,567 harvests \u00b7 1.2M coins earned \u00b7 1 decorations"));
  EXPECT_EQ(button("enter")->label, "Visit your garden\nLevel 10 \u00b7 4 plots");
  EXPECT_EQ(button("gift")->label, "Fairy gift\n+290 coins, free");
}

TEST_F(UiTest, OneHarvestStaysPlural) {
  garden.s.total = 1;
  ui->showMenu();
  EXPECT_TRUE(showsText(layer::overlay, "1 harvests \u00b7 0 coins earned \u00b7 0 decorations"));
}

TEST_F(UiTest, TheServicesBarAppearsOnlyWhenTheServicesGiveOne) {
  ui->showMenu();
  EXPECT_FALSE(showsText(layer::overlay, "Season"));
  ui->servicesBar = [] { return std::optional<kit::Box>(kit::text("Season")); };
  // The menu has to be shown again for the new bar to appear.
  ui->showMenu();
  EXPECT_TRUE(showsText(layer::overlay, "Season"));
}

TEST_F(UiTest, ShowingTheMenuHidesTheHudAndTheSheet) {
  ui->showHud();
  ui->showShop("plots");
  ui->showMenu();
  EXPECT_FALSE(layers.visible(layer::hud));
  EXPECT_FALSE(ui->sheetOpen());
  EXPECT_FALSE(ui->hudShown());
  EXPECT_EQ(ui->overlay(), OverlayScreen::Menu);
}

TEST_F(UiTest, TheResetTakesTwoPressesAndAToggleDisarmsIt) {
  ui->showSettings();
  EXPECT_EQ(button("reset")->label, "Start a new garden");
  press("reset");
  // The first press only arms the button and changes its label; the single recorded call is the
  // click.
  EXPECT_TRUE(ui->resetArmed());
  EXPECT_EQ(button("reset")->label, "Tap again to erase your garden");
  EXPECT_EQ(calls, (std::vector<std::string>{"click"}));

  press("toggle", "sound");
  EXPECT_FALSE(ui->resetArmed());
  EXPECT_EQ(button("reset")->label, "Start a new garden");
  press("reset");  // arms again, erases nothing
  // The one `persist` belongs to the toggle. No `resetAll` is here although reset was pressed
  // twice, because the toggle came between.
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "click", "persist", "click"}));
  EXPECT_TRUE(ui->resetArmed());

  press("reset");
  // Only the second press in a row reaches `resetAll`, after its own click.
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "click", "persist", "click", "click", "resetAll"}));
}

TEST_F(UiTest, OpeningTheSettingsDisarmsTheReset) {
  ui->showSettings();
  press("reset");
  ui->showMenu();
  // Arming must not outlast the screen, or a single press on a later visit would erase the garden.
  ui->showSettings();
  EXPECT_FALSE(ui->resetArmed());
  EXPECT_EQ(button("reset")->label, "Start a new garden");
}

TEST_F(UiTest, TheSwitchesShowTheSettings) {
  settings.music = false;
  ui->showSettings();
  EXPECT_TRUE(showsText(layer::overlay, "Sound effects"));
  EXPECT_TRUE(showsText(layer::overlay, "sproutle v0.2.4"));
  // The white knob sits at the track's left when off and 20 px further right when on.
  host::Image frame(560, 900);
  host::Canvas canvas(frame);
  // The knob test reads pixels from the frame, so the layers must be composed into it first.
  layers.compose(canvas);
  auto knobIsWhiteAt = [&](const kit::ButtonInfo& row, double knobLeft) {
    // Works back from the row's right edge: 18 px in, then the 46 px width of the track.
    const double trackLeft = row.x + row.w - 2 - 16 - 46;
    // Samples 10 px inside the knob at mid-height, with the knob starting 3 px into the track when
    // off and 23 px when on.
    const host::Color c = frame.pixel(static_cast<int>(trackLeft + knobLeft + 10), static_cast<int>(row.y + row.h / 2));
    return c.r > 0.95 && c.g > 0.95 && c.b > 0.95;
  };
  auto sound = button("toggle", "sound");
  auto music = button("toggle", "music");
  ASSERT_TRUE(sound && music);
  // Each switch is probed at both positions, so a track that is white all over would fail.
  EXPECT_TRUE(knobIsWhiteAt(*sound, 23));
  EXPECT_FALSE(knobIsWhiteAt(*sound, 3));
  EXPECT_TRUE(knobIsWhiteAt(*music, 3));
  EXPECT_FALSE(knobIsWhiteAt(*music, 23));
}

TEST_F(UiTest, LovelyReturnsToTheMenuInMenuMode) {
  ui->showMenu();
  ui->note("Welcome back!", {{"Your garden grew for ", false}, {"8h", true}, {".", false}}, "fairy");
  ASSERT_EQ(ui->overlay(), OverlayScreen::Note);
  // The three runs must read as one continuous sentence.
  EXPECT_TRUE(showsText(layer::overlay, "Your garden grew for 8h."));
  press("close");
  EXPECT_EQ(ui->overlay(), OverlayScreen::Menu);
  EXPECT_TRUE(button("enter"));
}

TEST_F(UiTest, LovelyReturnsToTheGardenWithAnOpenSheetKept) {
  ui->showHud();
  ui->showShop("upgrades");
  ui->note("Level 5!", {{"New seed: ", false}, {"Crystal Rose", true}, {". Find it when you plant.", false}},
           "crystalrose");
  // Opening a note over the garden leaves the sheet in place beneath it.
  EXPECT_EQ(ui->sheet(), SheetKind::Shop);
  EXPECT_EQ(button("close")->layer, layer::overlay) << "the note lies above the sheet";
  press("close");
  EXPECT_EQ(ui->overlay(), OverlayScreen::None);
  EXPECT_EQ(ui->sheet(), SheetKind::Shop);
  EXPECT_EQ(ui->shopTab, "upgrades");
  EXPECT_TRUE(layers.visible(layer::hud));
  press("shop", "decor");  // the sheet is still usable
  EXPECT_EQ(ui->shopTab, "decor");
}

TEST_F(UiTest, ANoteTitleIsPlainTextAndTheIconDefaultsToTheStar) {
  ui->note("<b>Level</b> & more", "body");
  ASSERT_TRUE(ui->shownNote());
  EXPECT_EQ(ui->shownNote()->icon, "star");
  // Tags and ampersands must show as typed, not be read as markup.
  EXPECT_TRUE(showsText(layer::overlay, "<b>Level</b> & more"));
}

TEST_F(UiTest, TheSplashTakesPressesUntilItFades) {
  ui->showMenu();
  ui->showSplash();
  auto covered = ui->pointerDown(280, 450);
  EXPECT_EQ(covered.layer, layer::splash);
  ui->fadeSplash();
  // Presses pass through as soon as fading starts, before `removeSplash` hides the layer.
  EXPECT_EQ(ui->splash(), SplashState::Fading);
  auto through = ui->pointerDown(280, 450);
  EXPECT_EQ(through.layer, layer::overlay);
  ui->removeSplash();
  EXPECT_FALSE(layers.visible(layer::splash));
  EXPECT_TRUE(showsText(layer::overlay, "Plant. Water. Harvest. Relax."));
}

}  // namespace
}  // namespace sproutle::ui::testing

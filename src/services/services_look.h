#pragma once
// The look of the player services' surfaces: the colours and sizes of the services bar, the panels
// and the toasts, and the pieces they share (text styles, the button family, pills, the drawn
// gem, coin, gift and bag icons).
#include <string>
#include <string_view>
#include <vector>

#include "kit/box.h"
#include "kit/text_styles.h"

namespace sproutle::services::look {

// ---- Colours ----

inline constexpr const char* kWhite = "#ffffff";
inline constexpr const char* kBlack = "#000000";
inline constexpr const char* kPanelText = "#eef2ff";
inline constexpr const char* kMuted = "#aab4d8";
inline constexpr const char* kGold = "#ffd166";
inline constexpr const char* kGoldLight = "#ffe48a";
inline constexpr const char* kGoldDeep = "#e0a225";
inline constexpr const char* kGoldInk = "#2a1a02";
inline constexpr const char* kGoldShadow = "#6b4708";
inline constexpr const char* kGreenTop = "#7ee0a8";
inline constexpr const char* kGreenBottom = "#2fa86a";
inline constexpr const char* kGreenInk = "#052a16";
inline constexpr const char* kTick = "#7ee0a8";
inline constexpr const char* kLink = "#9fd8ff";
inline constexpr const char* kRed = "#ff4d5e";
inline constexpr const char* kNight = "#050812";  // the backdrop and the update notice's dimming
inline constexpr const char* kPanelTop = "#1c2440";
inline constexpr const char* kPanelBottom = "#131a30";
inline constexpr const char* kRowButton = "#141a30";
inline constexpr const char* kToastFill = "#0e1222";

// A colour given as #rrggbb at an opacity.
kit::Color tint(std::string_view hex, double opacity);

// ---- Sizes ----

inline constexpr double kPanelNarrow = 460;
inline constexpr double kPanelWide = 620;
inline constexpr double kLayerMargin = 12;     // around the panel
inline constexpr double kPanelPadding = 16;
inline constexpr double kPanelGap = 12;        // between the parts of a panel
inline constexpr double kGridMinColumn = 118;
inline constexpr double kGridGap = 8;
inline constexpr double kCardTile = 96;
inline constexpr double kRewardTile = 56;
inline constexpr double kHeroTile = 88;
inline constexpr double kBarTile = 44;
inline constexpr double kIconSize = 14;  // the gem and the coin

// ---- Text ----

kit::TextStyle textStyle(double size, int weight = 600, std::string_view color = kPanelText);
using kit::centred;
using kit::oneLine;

// A text line of a panel: #aab4d8 at 14 px; bold runs in it are white.
kit::Box textLine(std::vector<kit::TextSpan> spans, bool centre = false);
kit::Box textLine(std::string text, bool centre = false);
// A section heading: 16 px bold.
kit::Box heading(std::string text);
// A small line: 13 px #aab4d8.
kit::Box smallLine(std::string text);

// ---- Icons ----

// The gem: a 14 px diamond with a diagonal gradient.
kit::Box gemIcon(double size = kIconSize);
// The coin: a 14 px disc with a radial gradient.
kit::Box coinIcon(double size = kIconSize);
// The services bar's small pictures.
kit::Box giftIcon(double size);
kit::Box bagIcon(double size);
// The tick of a claimed reward.
kit::Box tickMark(double size);

// ---- Buttons and pills ----

// A press 3 px down over 80 ms, the shadows replaced by a 1 px dark line while held.
kit::Button pressable(std::string action, std::string arg = {});

// Full width, 50 px high, gold.
kit::Box bigButton(std::string label, std::string action, std::string arg = {});
// 30 px high, green; "Using" is gold.
kit::Box smallButton(std::vector<kit::Box> content, std::string action, std::string arg = {}, bool gold = false);
kit::Box smallButton(std::string label, std::string action, std::string arg = {}, bool gold = false);
// Underlined light blue text, centred.
kit::Box linkButton(std::string label, std::string action, std::string arg = {});
// A tab of the shop or a part of the effects switch.
kit::Box tabButton(std::string label, std::string action, std::string arg, bool current);

// The gem balance: a dark pill with the gem icon and the grouped number.
kit::Box gemPill(long long gems);

// Items in a row, centred across.
kit::Box iconAndText(kit::Box icon, std::string text, const kit::TextStyle& style, double gap = 4);

// A tile image shown at its logical size with rounded corners; a plain square in the palette's
// colour when no picture was painted.
kit::Box tileBox(const host::Image* picture, double size, double corners, std::string_view fallbackColour);

}  // namespace sproutle::services::look

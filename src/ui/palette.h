/*
 * Holds each colour as a text constant, "#rrggbb" or "#rrggbbaa" with the opacity last, for the
 * view builders to pass to fills, borders and text styles.
 */
#pragma once
// The interface's colours and the sizes its styles share. Only these palette entries are used.
namespace sproutle::ui::palette {

inline constexpr const char* bg = "#131824";
inline constexpr const char* panel = "#1c2335";
inline constexpr const char* panel2 = "#232c42";
inline constexpr const char* line = "#33405e";
inline constexpr const char* text = "#f4f7ff";
inline constexpr const char* muted = "#aab6d0";
inline constexpr const char* brand = "#3ccf86";
inline constexpr const char* brandHi = "#7ee0a8";
inline constexpr const char* gold = "#f3c86b";
// Has the same value as `brand` but a separate use: it marks delivered crops, while `brand`
// outlines chosen or finished items. Changing one leaves the other alone.
inline constexpr const char* green = "#3ccf86";

// Colours of the shared styles that are not palette entries.
inline constexpr const char* ink = "#0b0f1a";          // button borders and solid shadows
// Top and bottom pairs are the two ends of a vertical gradient.
inline constexpr const char* buttonTop = "#2f3a57";
inline constexpr const char* buttonBottom = "#232c42";
inline constexpr const char* primaryText = "#062814";
inline constexpr const char* primaryTop = "#7ee0a8";
inline constexpr const char* primaryBottom = "#2fa866";
inline constexpr const char* primaryShadow = "#165c36";
inline constexpr const char* giftText = "#3a0716";
inline constexpr const char* giftTop = "#ff9fb8";
inline constexpr const char* giftBottom = "#e0527a";
inline constexpr const char* giftShadow = "#7a1f3a";
inline constexpr const char* dangerText = "#ff9b9b";
// The last two digits are opacity: b8 is 184 of 255, about 72%, so the garden shows through.
inline constexpr const char* pillFill = "#0a0e18b8";
inline constexpr const char* hudFill = "#0a0e18bf";
inline constexpr const char* rowFill = "#1a2132";
inline constexpr const char* chipFill = "#121827";
inline constexpr const char* activeTabFill = "#12402a";
inline constexpr const char* switchOff = "#3a4562";
inline constexpr const char* badgeFill = "#ff5d4f";
inline constexpr const char* toastFill = "#141a2beb";
// Laid over a blurred backdrop behind a note, so it has to stay partly transparent for the blur to
// be seen.
inline constexpr const char* modalVeil = "#080b13b8";
inline constexpr const char* splashText = "#98a2b3";
inline constexpr const char* splashAccent = "#5cbde0";

}  // namespace sproutle::ui::palette

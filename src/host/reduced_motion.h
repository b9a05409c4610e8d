#pragma once
// Whether the user asked the desktop to reduce motion.
#include <string_view>

namespace sproutle::host {

// Linux: GNOME's org.gnome.desktop.interface enable-animations set to false. No answer (no
// gsettings, no schema, or no reply within a fraction of a second) means motion is not reduced.
// Windows: the "Show animations in Windows" setting switched off.
bool systemPrefersReducedMotion();

// Reads the output of `gsettings get org.gnome.desktop.interface enable-animations`.
bool animationsSwitchedOff(std::string_view gsettingsOutput);

}  // namespace sproutle::host

#pragma once
// Whether the user asked the desktop to reduce motion.
#include <optional>

namespace sproutle::host {

// Linux: the desktop's org.gnome.desktop.interface enable-animations switched off, read through
// GSettings. No session bus, no such schema or no such key means motion is not reduced.
// Windows: the "Show animations in Windows" setting switched off.
bool systemPrefersReducedMotion();

#ifndef _WIN32
// Whether the user's session has a message bus (an address in the environment or the runtime
// folder's bus): without one, the bus libraries would start one of their own (dbus-launch).
bool hasSessionBus();

// A boolean desktop setting, or nothing when its schema or key is not installed (GSettings would
// abort the program on either, so both are looked up first).
std::optional<bool> readDesktopSetting(const char* schemaId, const char* key);
#endif

}  // namespace sproutle::host

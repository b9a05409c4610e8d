/*
 * Asks the system whether animations are enabled and returns the opposite; when the setting can't
 * be read, motion counts as not reduced. On Linux the session bus check must come before any use
 * of GSettings.
 */
#include "host/reduced_motion.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#endif

namespace sproutle::host {

#ifdef _WIN32

bool systemPrefersReducedMotion() {
  BOOL animations = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) return false;
  return !animations;
}

#else

// Without a session bus, the desktop's settings backend would start a bus of its own
// (dbus-launch), which then outlives us.
bool hasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An empty variable counts as unset.
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only the existence of the path is tested, such as /run/user/1000/bus; no connection is made.
  return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

std::optional<bool> readDesktopSetting(const char* schemaId, const char* key) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();  // not ours to free
  if (!source) return std::nullopt;
  // TRUE also searches the parent sources.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
  if (!schema) return std::nullopt;
  std::optional<bool> value;
  if (g_settings_schema_has_key(schema, key)) {
    GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema, key);
    // g_settings_get_boolean requires a boolean key, so a key of another type gives nothing.
    bool isBoolean = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_BOOLEAN);
    g_settings_schema_key_unref(schemaKey);
    if (isBoolean) {
      // Null backend and path select the default backend and the schema's own path.
      GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
      value = g_settings_get_boolean(settings, key) != FALSE;
      g_object_unref(settings);
    }
  }
  g_settings_schema_unref(schema);
  return value;
}

bool systemPrefersReducedMotion() {
  if (!hasSessionBus()) return false;
  std::optional<bool> animations = readDesktopSetting("org.gnome.desktop.interface", "enable-animations");
  // A missing value must not be read as animations switched off.
  return animations.has_value() && !*animations;
}

#endif

}  // namespace sproutle::host

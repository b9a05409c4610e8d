/*
 * Checks that reduced motion is the inverse of the desktop's enable-animations setting, and that
 * without a session bus it is off. The fixture selects the in-memory settings backend before the
 * first use, because GIO chooses its default backend once per process. Each test then changes the
 * shared setting through setAnimations, and TearDown switches animations on again for the next
 * one.
 */
#include "host/reduced_motion.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/temp_folder.h"

namespace sproutle::host {
namespace {

constexpr const char* kInterface = "org.gnome.desktop.interface";

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not copied, so the name must outlive this object; the tests pass string literals.
  const char* name_;
  // Empty if the variable was not set before, in which case the destructor removes it instead of
  // leaving an empty value.
  std::optional<std::string> old_;
};

// Settings live in memory for these tests, so the user's desktop settings are never written.
class ReducedMotion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("GSETTINGS_BACKEND", "memory", 1); }

  void SetUp() override {
    GSettingsBackend* backend = g_settings_backend_get_default();
    // Stored before the assertions, because TearDown runs even when SetUp fails and must not write
    // to the desktop's real settings.
    memoryBackend_ = std::string(G_OBJECT_TYPE_NAME(backend)) == "GMemorySettingsBackend";
    g_object_unref(backend);
    ASSERT_TRUE(memoryBackend_) << "settings were opened with the desktop's backend before this test";
    ASSERT_TRUE(readDesktopSetting(kInterface, "enable-animations").has_value())
        << "the desktop schemas are not installed (Debian package gsettings-desktop-schemas)";
  }

  void TearDown() override {
    if (memoryBackend_) setAnimations(true);
  }

  static void setAnimations(bool on) {
    GSettings* settings = g_settings_new(kInterface);
    g_settings_set_boolean(settings, "enable-animations", on);
    g_object_unref(settings);
  }

 private:
  bool memoryBackend_ = false;
};

TEST_F(ReducedMotion, FollowsTheDesktopAnimationsSwitch) {
  // Nothing listens at this address: it only has to be set, as the value itself comes from the
  // memory backend.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  EXPECT_FALSE(systemPrefersReducedMotion());
  setAnimations(false);
  EXPECT_TRUE(systemPrefersReducedMotion());
  setAnimations(true);
  EXPECT_FALSE(systemPrefersReducedMotion());
}

TEST_F(ReducedMotion, MissingSchemaOrKeyIsAnAnswerOfNothing) {
  EXPECT_EQ(readDesktopSetting("com.tavimo.sproutle.no-such-schema", "enable-animations"), std::nullopt);
  EXPECT_EQ(readDesktopSetting(kInterface, "no-such-key"), std::nullopt);
  EXPECT_EQ(readDesktopSetting(kInterface, "gtk-theme"), std::nullopt);  // a text, not a switch
  EXPECT_EQ(readDesktopSetting(kInterface, "enable-animations"), true);
}

TEST_F(ReducedMotion, WithoutASessionBusMotionIsNotReduced) {
  test::TempFolder runtime;  // no "bus" socket in it
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().c_str());
  // With animations off, only the absent bus can explain the false below.
  setAnimations(false);
  EXPECT_FALSE(systemPrefersReducedMotion());
}

}  // namespace
}  // namespace sproutle::host

/*
 * Checks which addresses openLink passes on to openUrl, the hook that a platform fills in. The
 * recording platform answers the rest of the interface with fixed values and keeps each address
 * that arrives at the hook. The table test uses a fresh platform for each row and compares both
 * the returned value and the recorded list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/memory_store.h"
#include "host/platform.h"

namespace sproutle::host {
namespace {

// Records what reaches the system's open-link service.
class RecordingPlatform : public Platform {
 public:
  std::vector<std::string> opened;

  double monotonicMs() const override { return 0; }
  double wallClockMs() const override { return 0; }
  TimerId setTimeout(double, std::function<void()>) override { return 0; }
  TimerId setInterval(double, std::function<void()>) override { return 0; }
  void clearTimer(TimerId) override {}
  TimerId addFrameListener(FrameFn) override { return 0; }
  void removeFrameListener(TimerId) override {}
  WindowSize windowSize() const override { return {}; }
  void setEvents(PlatformEvents*) override {}
  void startTextInput() override {}
  void stopTextInput() override {}
  void present(const Image&) override {}
  Store& store() override { return store_; }
  AudioOutput* audio() override { return nullptr; }
  bool writeClipboard(const std::string&) override { return true; }
  void randomBytes(std::uint8_t*, std::size_t) override {}
  double random() override { return 0; }
  std::string groupLocale(long long value) const override { return groupEnUS(value); }
  bool reducedMotion() const override { return false; }

 protected:
  // Reports success each time, so a false from openLink comes from its own check of the address
  // and not from a failed opening.
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }

 private:
  MemoryStore store_;
};

// The scheme matches in either case, and an accepted address is handed on unchanged, capitals
// included. Nothing is trimmed or completed: a leading space, a missing scheme or a bare "https:"
// means refusal.
TEST(OpenLink, OnlyWebMailAndPhoneLinksReachTheBrowser) {
  const std::pair<const char*, bool> cases[] = {
      {"https://tavimo.com", true},
      {"http://tavimo.com/games?x=1", true},
      {"HTTPS://TAVIMO.COM", true},
      {"mailto:hello@tavimo.com", true},
      {"tel:+4930123456", true},
      {"ftp://tavimo.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,hi", false},
      {"tavimo.com", false},
      {"//tavimo.com", false},
      {" https://tavimo.com", false},
      {"https:", false},
      {"", false},
  };
  for (const auto& [url, opens] : cases) {
    RecordingPlatform platform;
    EXPECT_EQ(platform.openLink(url), opens) << url;
    // Looks past the returned value: a refused address must not have reached the hook, and an
    // accepted one must have reached it once.
    EXPECT_EQ(platform.opened.size(), opens ? 1u : 0u) << url;
    if (opens) {
      EXPECT_EQ(platform.opened.front(), url);
    }
  }
}

}  // namespace
}  // namespace sproutle::host

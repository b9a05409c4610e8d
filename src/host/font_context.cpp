#include "host/font_context.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "host/embedded_fonts.h"
#include "host/text.h"

namespace sproutle::host {

namespace {

// Fontconfig reads fonts by path, so each face becomes an in-memory file that stays open for the
// life of the process and is reached through /proc/self/fd.
bool addFace(FcConfig* config, const EmbeddedFont& font) {
  std::string name = "sproutle-" + std::string(font.fileName);
  int fd = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < font.bytes.size()) {
    ssize_t n = write(fd, font.bytes.data() + written, font.bytes.size() - written);
    if (n <= 0) {
      close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
    close(fd);
    return false;
  }
  return true;
}

struct FontSetup {
  FcConfig* config = nullptr;  // held for the life of the process
  bool embedded = false;
};

const FontSetup& fontSetup() {
  static const FontSetup setup = [] {
    FontSetup s;
    if (!FcInit()) return s;
    s.config = FcConfigReference(nullptr);  // the current configuration, pinned
    if (!s.config) return s;
    // A rescan would build a fresh configuration without our faces.
    FcConfigSetRescanInterval(s.config, 0);
    s.embedded = true;
    for (const EmbeddedFont& font : embeddedFonts()) s.embedded = addFace(s.config, font) && s.embedded;
    // Font maps made before now (the shared default one) learn about the new faces.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
    return s;
  }();
  return setup;
}

struct ThreadContext {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  ThreadContext() {
    const FontSetup& setup = fontSetup();
    fontMap = pango_cairo_font_map_new();
    if (setup.config && PANGO_IS_FC_FONT_MAP(fontMap)) {
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), setup.config);
    }
    context = pango_font_map_create_context(fontMap);
    // Layouts are measured once and drawn at any scale: no hinting, no rounding to whole pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
  }
  ~ThreadContext() {
    g_object_unref(context);
    g_object_unref(fontMap);
  }
};

}  // namespace

bool registerEmbeddedFonts() { return fontSetup().embedded; }

void readTextLanguage() {
  // Pango declares the call free of side effects: the result is kept so that it is made at all.
  PangoLanguage* volatile pangoLanguage = pango_language_get_default();
  (void)pangoLanguage;
  hb_language_get_default();
}

PangoContext* threadPangoContext() {
  thread_local ThreadContext perThread;
  return perThread.context;
}

}  // namespace sproutle::host

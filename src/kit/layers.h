#pragma once
// The window's stack of layers, each holding a tree (or a painter drawn every frame), with its own
// input rule. A tree layer is drawn into cached surfaces and redrawn only when it changed: its tree
// was replaced, or an animation, a hover, a press, a scroll or typing is under way.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "kit/box.h"
#include "kit/field_input.h"
#include "kit/image_pool.h"
#include "kit/layer_types.h"
#include "kit/pointer_input.h"
#include "kit/text_selection.h"

namespace sproutle::kit {

class Layers {
 public:
  // `clock` gives monotonic milliseconds (the platform's frame clock).
  explicit Layers(std::function<double()> clock);
  ~Layers();
  Layers(const Layers&) = delete;
  Layers& operator=(const Layers&) = delete;

  // Window size in logical pixels and device pixels per logical pixel; lays every tree out again.
  void resize(double width, double height, double scale);
  double width() const { return width_; }
  double height() const { return height_; }
  double scale() const { return scale_; }

  // Shows `tree` in layer `z`, replacing what it held. Scroll positions of containers with the same
  // id are kept (clamped to the new content); animations start for ids new to the layer.
  void show(int z, Box tree, InputRule rule);
  // A layer drawn by a function every frame (never cached). `damage` tells where its drawing
  // changed; without it the painter is taken to change all of the window every frame.
  void showPainter(int z, Painter painter, InputRule rule = InputRule::None, PainterDamage damage = {});
  void hide(int z);
  bool visible(int z) const;
  const Box* tree(int z) const;
  // Forces a redraw of the layer (for drawings whose art changed without a new tree).
  void invalidate(int z);

  // Enables every button of layer `z` that carries a cost when `money` covers it, disables it
  // otherwise; buttons without a cost keep their state. True when anything changed.
  bool updateCosts(int z, double money);

  // Brings every layer up to date for a frame at the clock's time, and gathers where the window
  // changed since the last update.
  void update();
  // Draws every visible layer as it stood at the last update, bottom to top, onto a frame in device
  // pixels (any number of times: a frame drawn again band by band).
  void draw(host::Canvas& frame);
  // An update, then a drawing.
  void compose(host::Canvas& frame);
  // Whether a later frame would differ (animations, transitions, painters).
  bool needsFrame() const;
  // How many times layer `z` was drawn into its cache.
  int paintCount(int z) const;
  // Where layer `z` changed on screen in the last update (logical pixels; see LayerCache).
  const std::vector<Rect>& changedAreas(int z) const;
  // Whether a layer blurs what lies behind it, as they stood at the last update.
  bool blursBehind() const;
  // Where the window changed in the last update, every layer together (logical pixels): what the
  // layers drew again, moved or reported, and what layers hidden since covered.
  const std::vector<Rect>& changes() const { return changes_; }

  // Input, in logical pixels. A press on an enabled button answers its click at once.
  PointerResult pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // Scrolls the innermost scroll container under the point; true when one took it.
  bool wheel(double x, double y, double deltaY);
  KeyResult keyDown(const std::string& key);  // "Backspace", "Enter", "Escape", ...
  bool textInput(const std::string& utf8);
  bool wantsTextInput() const;  // a text field has the focus
  // Whether a press at (x, y) would land on an enabled button.
  bool enabledButtonAt(double x, double y);
  const std::string& focusedField() const;  // its id; empty when none

  std::string fieldText(const std::string& id) const;

  // A text whose style is selectable is selected whole by a press on it (and let go by a press
  // anywhere else), to be copied. The selected text as displayed; empty when none.
  std::string selectedText() const;
  // Selects the selectable text with that id where it shows on screen; false, changing nothing,
  // when it is not on screen.
  bool selectText(const std::string& id);
  void scrollTo(const std::string& id, double y);
  double scrollPosition(const std::string& id) const;

  // For automation: every visible button and text run, topmost layer first.
  std::vector<ButtonInfo> buttons() const;
  std::vector<TextInfo> texts() const;

 private:
  Layer* find(int z) const;
  Layer& ensure(int z);
  void relayout(Layer& layer);
  View view() const { return {width_, height_, scale_}; }
  double now() const { return clock_(); }

  std::function<double()> clock_;
  double width_ = 560, height_ = 900, scale_ = 1;
  double updatedMs_ = 0;
  std::vector<Rect> changes_;
  std::vector<Rect> gone_;  // what layers hidden or replaced since the last update covered
  std::map<int, std::unique_ptr<Layer>> layers_;
  ImagePool images_;
  PointerInput pointer_;
  FieldInput fields_;
  TextSelection selection_;
};

}  // namespace sproutle::kit

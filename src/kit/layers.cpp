/*
 * Keeps a stack of box trees and painters keyed by depth and turns it into frames, input answers
 * and listings. A new tree is given ids, laid out and matched with the layer's live state, in that
 * order, before the pointer, field and selection trackers are told of it. Drawing takes two steps:
 * update() fixes the time, refreshes the caches and gathers the changed areas, and draw() then
 * paints from what update() left. Areas of layers that went away wait in gone_ until the next
 * update() reports them. Input and listing calls mostly pass the layer map on to helpers.
 */
#include "kit/layers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "kit/hit_test.h"
#include "kit/layer.h"
#include "kit/layout.h"
#include "kit/listing.h"
#include "kit/paint_box.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

namespace {

// Brings what the layer keeps by box id in line with a new tree shown at `nowMs`: animations start
// for ids new to the layer, widths head for their new value, scroll positions are clamped to the new
// content, and what belongs to boxes that are gone is dropped. Answers the ids of the tree.
// `scale` is device pixels per logical pixel.
std::unordered_set<std::string> followNewTree(LiveState& live, const Box& tree, double nowMs, double scale) {
  // The tree must be laid out already: the widths and scroll limits below are read from its
  // frames.
  std::unordered_set<std::string> ids;
  std::unordered_set<std::string> animationKeys;
  walkTree(tree, [&](const Box& box) {
    if (box.id.empty()) return true;
    ids.insert(box.id);
    if (box.animation) {
      const std::string key = animationKey(box.id, box.animation->motion);
      animationKeys.insert(key);
      // try_emplace keeps the start time of a key already known, so an animation runs on across a
      // replaced tree. The key holds the motion too, so the same box with another motion starts
      // afresh.
      live.animationStart.try_emplace(key, nowMs);
    }
    if (box.widthTransition) {
      auto [it, fresh] = live.widths.try_emplace(box.id, Tween{box.frame.w, box.frame.w});
      // Measured from the width shown right now, not from the old target. At scale 2, a change of
      // 0.4 logical pixels is 0.8 device pixels and jumps; one of 0.5 is a whole device pixel and
      // is eased.
      if (!fresh && std::abs(box.frame.w - it->second.at(nowMs)) * scale < 1) {
        // Less than a device pixel away, the width jumps there: eased, only the smoothing of its
        // end would move, and the box would be drawn again in every frame of the transition (a
        // slowly filling bar gets a new width every second).
        it->second = Tween{box.frame.w, box.frame.w};
      } else if (!fresh) {
        it->second.retarget(box.frame.w, nowMs, box.widthTransition->durationMs);
        it->second.curve = box.widthTransition->curve;
      }
    }
    if (box.scrolls) {
      if (auto it = live.scroll.find(box.id); it != live.scroll.end()) {
        it->second = std::clamp(it->second, 0.0, maxScrollOf(box));
      }
    }
    return true;
  });
  // Animations are matched by key rather than by id, so one also ends when its box stays but drops
  // or changes its motion.
  std::erase_if(live.animationStart, [&](const auto& entry) { return !animationKeys.count(entry.first); });
  std::erase_if(live.widths, [&](const auto& entry) { return !ids.count(entry.first); });
  std::erase_if(live.scroll, [&](const auto& entry) { return !ids.count(entry.first); });
  std::erase_if(live.buttons, [&](const auto& entry) { return !ids.count(entry.first); });
  // What was typed belongs to the tree it was typed into.
  live.fields.clear();
  return ids;
}

// changedAreas() answers a reference, so for an unknown layer it needs an empty list that outlives
// the call.
const std::vector<Rect> kNoAreas;

}  // namespace

Layers::Layers(std::function<double()> clock) : clock_(std::move(clock)) {}

// Defined here, where kit/layer.h is included, because destroying the map's unique_ptr<Layer>
// needs the complete type.
Layers::~Layers() = default;

Layer* Layers::find(int z) const { return findLayer(layers_, z); }

// The map's operator[] leaves a null pointer for a new key, which is filled at once so that loops
// over layers_ can dereference each entry.
Layer& Layers::ensure(int z) {
  std::unique_ptr<Layer>& slot = layers_[z];
  if (!slot) {
    slot = std::make_unique<Layer>();
    slot->z = z;
  }
  return *slot;
}

void Layers::resize(double width, double height, double scale) {
  width_ = width;
  height_ = height;
  // A scale of zero or less falls back to 1.
  scale_ = scale > 0 ? scale : 1;
  for (auto& [z, layer] : layers_) {
    if (!layer->tree) {
      layer->cache.invalidate();
      continue;
    }
    // Has to come before the walk below, which copies the new frame widths into the tweens.
    relayout(*layer);
    // A new window size is no change to animate: widths jump to their new value.
    walkTree(*layer->tree, [&](const Box& box) {
      if (box.widthTransition && !box.id.empty()) layer->live.widths[box.id] = Tween{box.frame.w, box.frame.w};
      return true;
    });
  }
}

// The layer must hold a tree. New frames can shorten a scroll range, so kept offsets are clamped
// again.
void Layers::relayout(Layer& layer) {
  layout(*layer.tree, width_, height_);
  for (auto& [id, offset] : layer.live.scroll) {
    if (const Box* box = findBox(*layer.tree, id)) offset = std::clamp(offset, 0.0, maxScrollOf(*box));
  }
  layer.cache.invalidate();
}

void Layers::show(int z, Box tree, InputRule rule) {
  Layer& layer = ensure(z);
  // A painter may have drawn anywhere, so the whole window counts as changed when a tree takes its
  // place.
  if (layer.painter) gone_.push_back(view().window());
  layer.painter = nullptr;
  layer.painterDamage = nullptr;
  layer.rule = rule;
  assignAutoIds(tree, "~" + std::to_string(z));
  // The cache must see the old tree here, as the next line overwrites it.
  layer.cache.beforeNewTree(layer.tree, images_);
  layer.tree = std::move(tree);
  layout(*layer.tree, width_, height_);
  // Runs after layout(), whose frames it reads. The ids it answers tell the pointer and the
  // selection which boxes are still there.
  const std::unordered_set<std::string> ids = followNewTree(layer.live, *layer.tree, now(), scale_);
  fields_.forgetLayer(z);
  pointer_.treeReplaced(z, ids);
  selection_.treeReplaced(layer, ids);
}

void Layers::showPainter(int z, Painter painter, InputRule rule, PainterDamage damage) {
  // Hiding first drops the old tree, cache and input state, so the painter starts in a fresh
  // Layer.
  hide(z);
  Layer& layer = ensure(z);
  layer.painter = std::move(painter);
  layer.painterDamage = std::move(damage);
  layer.rule = rule;
  // What it draws first is reported by it; without a report it covers the window.
  if (!layer.painterDamage) gone_.push_back(view().window());
}

void Layers::hide(int z) {
  if (Layer* layer = find(z)) {
    if (layer->painter) {
      gone_.push_back(view().window());
    } else {
      // The covered areas and the images are dealt with before the erase below, which destroys the
      // cache that knows them.
      layer->cache.coveredAreas(gone_);
    }
    layer->cache.release(images_);
  }
  layers_.erase(z);
  fields_.forgetLayer(z);
  pointer_.forgetLayer(z);
  selection_.forgetLayer(z);
}

bool Layers::visible(int z) const {
  const Layer* layer = find(z);
  return layer && (layer->tree || layer->painter);
}

// The pointer leads into the layer itself, so hide() or showPainter() on the same layer leaves it
// dangling.
const Box* Layers::tree(int z) const {
  const Layer* layer = find(z);
  return layer && layer->tree ? &*layer->tree : nullptr;
}

void Layers::invalidate(int z) {
  if (Layer* layer = find(z)) layer->cache.invalidate();
}

bool Layers::updateCosts(int z, double money) {
  Layer* layer = find(z);
  if (!layer || !layer->tree) return false;
  bool changed = false;
  walkTreeMutable(*layer->tree, [&](Box& box) {
    if (box.button && box.button->cost) {
      // An exact match is enough: 50 in money enables a button that costs 50. Only a flipped state
      // marks the box, so repeated calls with the same money cause no redraw.
      const bool affordable = money >= *box.button->cost;
      if (box.button->enabled != affordable) {
        box.button->enabled = affordable;
        layer->cache.markChanged(box.id);
        changed = true;
      }
    }
    return true;
  });
  return changed;
}

// ---- Drawing ----

void Layers::update() {
  // The clock is read once, so all layers share one time, and draw() hands painters the same time
  // however often it runs.
  const double t = now();
  updatedMs_ = t;
  changes_.clear();
  changes_.insert(changes_.end(), gone_.begin(), gone_.end());
  gone_.clear();
  for (auto& [z, layerPtr] : layers_) {
    Layer& layer = *layerPtr;
    if (layer.painter) {
      if (layer.painterDamage) {
        // The list already holds areas of other layers, so the callback may only append to it.
        layer.painterDamage(changes_);
      } else {
        changes_.push_back(view().window());
      }
      continue;
    }
    if (!layer.tree) continue;
    layer.live.nowMs = t;
    layer.cache.update(*layer.tree, layer.live, view(), images_);
    const std::vector<Rect>& areas = layer.cache.changedAreas();
    changes_.insert(changes_.end(), areas.begin(), areas.end());
  }
}

void Layers::draw(host::Canvas& frame) {
  host::CanvasSaver saver(frame);
  // Tree layers are drawn in device pixels with the view passed along; only painters get the
  // scale, each inside its own saver so that it can't leak into the next layer. The map's
  // ascending keys give the bottom-to-top order.
  frame.resetTransform();
  frame.setGlobalAlpha(1);
  for (auto& [z, layerPtr] : layers_) {
    Layer& layer = *layerPtr;
    if (layer.painter) {
      host::CanvasSaver painterSaver(frame);
      frame.scale(scale_, scale_);
      layer.painter(frame, updatedMs_);
      continue;
    }
    if (layer.tree) layer.cache.drawOnto(frame, *layer.tree, view());
  }
}

void Layers::compose(host::Canvas& frame) {
  update();
  draw(frame);
}

bool Layers::needsFrame() const {
  for (const auto& [z, layer] : layers_) {
    // A painter asks for frames without end, even when it reports its damage.
    if (layer->painter) return true;
    if (layer->tree && layer->cache.needsFrame(*layer->tree, layer->live)) return true;
  }
  return false;
}

bool Layers::blursBehind() const {
  return std::any_of(layers_.begin(), layers_.end(),
                     [](const auto& entry) { return entry.second->tree && entry.second->cache.blursBehind(); });
}

int Layers::paintCount(int z) const {
  const Layer* layer = find(z);
  return layer ? layer->cache.paints() : 0;
}

const std::vector<Rect>& Layers::changedAreas(int z) const {
  const Layer* layer = find(z);
  return layer ? layer->cache.changedAreas() : kNoAreas;
}

// ---- Input ----

PointerResult Layers::pointerDown(double x, double y) {
  Press press = pointer_.down(layers_, x, y, now());
  if (!press.layer) {
    // A press that no layer takes clears the field focus, as does one on a tree layer outside its
    // fields. A press taken by a painter layer leaves the focus alone.
    fields_.focus(layers_, nullptr, {});
  } else if (press.layer->tree) {
    fields_.focus(layers_, press.fieldId.empty() ? nullptr : press.layer, press.fieldId);
  }
  selection_.pressed(layers_, press.layer, press.selectableText);
  // A button tied to a field answers with that field's current text in place of its own arg.
  if (press.result.click && !press.argField.empty()) press.result.click->arg = fieldText(press.argField);
  return press.result;
}

void Layers::pointerMove(double x, double y) { pointer_.move(layers_, x, y, now()); }

// The release point plays no part, since pointerDown() has already answered the click.
void Layers::pointerUp(double, double) { pointer_.up(layers_, now()); }

bool Layers::wheel(double x, double y, double deltaY) { return pointer_.wheel(layers_, x, y, deltaY); }

bool Layers::enabledButtonAt(double x, double y) {
  // Only the topmost layer that would take the press is asked, so a button covered by such a layer
  // doesn't count.
  Layer* layer = topmostTaking(layers_, x, y);
  return layer && layer->tree && hitTest(*layer->tree, x, y, &layer->live).has_value();
}

KeyResult Layers::keyDown(const std::string& key) { return fields_.keyDown(layers_, key); }

bool Layers::textInput(const std::string& utf8) { return fields_.textInput(layers_, utf8); }

bool Layers::wantsTextInput() const { return fields_.wantsTextInput(); }

const std::string& Layers::focusedField() const { return fields_.focusedField(); }

// The kit:: prefix is needed: without it the name would find this member instead of the free
// function.
std::string Layers::fieldText(const std::string& id) const { return kit::fieldText(layers_, id); }

void Layers::scrollTo(const std::string& id, double y) { kit::scrollTo(layers_, id, y); }

double Layers::scrollPosition(const std::string& id) const { return kit::scrollPosition(layers_, id); }

std::string Layers::selectedText() const { return selection_.text(layers_); }

bool Layers::selectText(const std::string& id) { return selection_.select(layers_, id, view().window()); }

// ---- Listing ----

std::vector<ButtonInfo> Layers::buttons() const { return listButtons(layers_, view().window()); }

std::vector<TextInfo> Layers::texts() const { return listTexts(layers_, view().window()); }

}  // namespace sproutle::kit

/*
 * Keeps one text field focused and edits its text. The focus is held as a layer number and a field
 * id, and both are looked up again on each key or text event, so an event for a vanished layer or
 * box does nothing. The text itself lives in the layer's live state, created at first focus. Edits
 * mark just the field as changed in the layer's cache, while a focus change invalidates the cache.
 */
#include "kit/field_input.h"

#include <glib.h>

#include "kit/text_measure.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

void FieldInput::focus(const LayerMap& layers, Layer* layer, const std::string& id) {
  // Runs before layer_ and id_ are overwritten, since they still name the field losing the focus.
  // Focusing the same field again skips it.
  if (layer_ >= 0 && (!layer || layer_ != layer->z || id_ != id)) {
    if (Layer* old = findLayer(layers, layer_)) {
      old->live.fields[id_].focused = false;
      old->cache.invalidate();
    }
  }
  layer_ = layer ? layer->z : -1;
  id_ = layer ? id : std::string();
  if (!layer) return;
  // An existing entry is left alone, so text typed earlier survives losing and regaining the
  // focus; only a fresh entry takes the initial text.
  auto [it, fresh] = layer->live.fields.try_emplace(id);
  if (fresh) {
    if (const Box* box = findBox(*layer->tree, id); box && box->field()) it->second.text = box->field()->initial;
  }
  it->second.focused = true;
  layer->cache.invalidate();
}

void FieldInput::forgetLayer(int z) {
  if (layer_ == z) {
    layer_ = -1;
    id_.clear();
  }
}

KeyResult FieldInput::keyDown(const LayerMap& layers, const std::string& key) {
  KeyResult result;
  Layer* layer = findLayer(layers, layer_);
  if (!layer || !layer->tree || id_.empty()) return result;
  const Box* box = findBox(*layer->tree, id_);
  if (!box || !box->field()) return result;
  FieldState& state = layer->live.fields[id_];
  if (key == "Backspace") {
    state.text = withoutLastCodePoint(state.text);
    layer->cache.markChanged(id_);
    result.consumed = true;
  } else if (key == "Enter") {
    result.consumed = true;
    // Submitting keeps both text and focus. Without a submit action the key is still consumed, but
    // no click results.
    if (!box->field()->submitAction.empty()) result.click = Click{layer->z, box->field()->submitAction, state.text};
  } else if (key == "Escape") {
    focus(layers, nullptr, {});
    result.consumed = true;
  }
  return result;
}

bool FieldInput::textInput(const LayerMap& layers, const std::string& utf8) {
  Layer* layer = findLayer(layers, layer_);
  if (!layer || !layer->tree || id_.empty()) return false;
  const Box* box = findBox(*layer->tree, id_);
  if (!box || !box->field()) return false;
  FieldState& state = layer->live.fields[id_];
  const std::size_t limit = box->field()->maxLength;
  bool changed = false;
  // One code point at a time, so the limit cuts between characters; control characters never enter.
  for (std::size_t i = 0; i < utf8.size();) {
    // The lead byte gives the length: 0xC3 means two bytes, 0xE2 three. A stray continuation byte
    // counts as one, and a sequence cut off at the end comes out short; both fail the validation
    // below and are skipped.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    const std::string point = utf8.substr(i, length);
    i += length;
    const bool broken = !g_utf8_validate(point.data(), static_cast<gssize>(point.size()), nullptr);
    if (lead < 0x20 || lead == 0x7F || broken) continue;
    // The limit counts code points, not bytes: "abé" is four bytes but fills a limit of 3. The
    // rest of the input is dropped.
    if (codePoints(state.text) >= limit) break;
    state.text += point;
    changed = true;
  }
  if (changed) layer->cache.markChanged(id_);
  // True means a field took the input, even if no character was added.
  return true;
}

// Layers are tried in map order and the first that knows the id wins; with no match the result is
// empty.
std::string fieldText(const LayerMap& layers, const std::string& id) {
  for (const auto& [z, layer] : layers) {
    if (auto it = layer->live.fields.find(id); it != layer->live.fields.end()) return it->second.text;
    if (layer->tree) {
      if (const Box* box = findBox(*layer->tree, id); box && box->field()) return box->field()->initial;
    }
  }
  return {};
}

}  // namespace sproutle::kit

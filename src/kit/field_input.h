#pragma once
// The focused text field and typing into it. What is typed lives in the layer's live state until its
// tree is replaced.
#include <string>

#include "kit/layer.h"

namespace sproutle::kit {

class FieldInput {
 public:
  // Moves the focus to field `id` of `layer` (null: no field has it).
  void focus(const LayerMap& layers, Layer* layer, const std::string& id);
  KeyResult keyDown(const LayerMap& layers, const std::string& key);
  bool textInput(const LayerMap& layers, const std::string& utf8);
  bool wantsTextInput() const { return layer_ >= 0 && !id_.empty(); }
  const std::string& focusedField() const { return id_; }
  // The layer lost its tree or went away.
  void forgetLayer(int z);

 private:
  int layer_ = -1;
  std::string id_;
};

// The text of field `id` in any layer: what was typed, or its initial text.
std::string fieldText(const LayerMap& layers, const std::string& id);

}  // namespace sproutle::kit

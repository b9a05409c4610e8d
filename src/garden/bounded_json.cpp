#include "garden/bounded_json.h"

#include <algorithm>
#include <vector>

#include "garden/json_skim.h"

namespace sproutle::garden {

namespace {

using Json = nlohmann::ordered_json;

// Builds the kept value from parse events. Each open container that is kept has a frame; below a
// dropped value only the depth is counted.
class BoundedBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit BoundedBuilder(const JsonShape& top) : top_(top) {}

  Json result;

  bool null() override { return place(nullptr); }
  bool boolean(bool value) override { return place(value); }
  bool number_integer(number_integer_t value) override { return place(value); }
  bool number_unsigned(number_unsigned_t value) override { return place(value); }
  bool number_float(number_float_t value, const string_t&) override { return place(value); }
  // An over-long text reads as missing: a null in a list (so later entries keep their places),
  // nothing in an object.
  bool string(string_t& value) override {
    if (value.size() > maxTextBytes) return place(nullptr);
    return place(std::move(value));
  }
  bool binary(binary_t&) override { return place(nullptr); }

  bool start_object(std::size_t) override { return open(Json::object(), JsonShape::Kind::object); }
  bool start_array(std::size_t) override { return open(Json::array(), JsonShape::Kind::list); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    if (droppedDepth_ > 0) return true;
    Frame& frame = frames_.back();
    frame.key.clear();
    frame.keyShape = nullptr;
    frame.keyKept = false;
    if (!frame.shape || name.size() > maxTextBytes) return true;
    if (frame.shape && frame.shape->kind == JsonShape::Kind::object) {
      for (const JsonField& field : frame.shape->fields)
        if (field.name == name) {
          frame.keyKept = true;
          frame.keyShape = field.shape;
        }
    } else if (frame.shape && frame.shape->kind == JsonShape::Kind::map) {
      frame.keyKept = frame.shape->keyAllowed && frame.shape->keyAllowed(name);
      frame.keyShape = frame.shape->entries;
    }
    if (frame.keyKept) frame.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    failed = true;
    return false;
  }

  bool failed = false;

 private:
  struct Frame {
    Json* target = nullptr;            // the container being filled
    const JsonShape* shape = nullptr;  // what it may keep; nullptr: nothing (kept empty)
    std::size_t entries = 0;          // list entries seen
    std::string key;                  // object or map: the current key, when kept
    const JsonShape* keyShape = nullptr;
    bool keyKept = false;
  };

  // Where the next value goes and which shape it has, or nullptr when it is dropped.
  Json* slotFor(const JsonShape*& shape) {
    if (frames_.empty()) {
      shape = &top_;
      return &result;
    }
    Frame& frame = frames_.back();
    if (!frame.shape) return nullptr;
    if (frame.target->is_array()) {
      if (frame.entries++ >= frame.shape->maxEntries) return nullptr;
      shape = frame.shape->entries;
      frame.target->push_back(nullptr);
      return &frame.target->back();
    }
    if (!frame.keyKept) return nullptr;
    frame.keyKept = false;
    shape = frame.keyShape;
    return &(*frame.target)[frame.key];
  }

  bool place(Json value) {
    if (droppedDepth_ > 0) return true;
    const JsonShape* shape = nullptr;
    if (Json* slot = slotFor(shape)) *slot = std::move(value);
    return true;
  }

  bool open(Json empty, JsonShape::Kind kind) {
    const JsonShape* shape = nullptr;
    Json* slot = droppedDepth_ > 0 ? nullptr : slotFor(shape);
    if (!slot) {
      ++droppedDepth_;  // nothing below a dropped value is kept; no frame is needed for it
      return true;
    }
    *slot = std::move(empty);
    // A map reads like an object; a container of another kind than expected is kept empty.
    const bool fits = shape && (kind == JsonShape::Kind::list ? shape->kind == JsonShape::Kind::list
                                                               : shape->kind != JsonShape::Kind::list);
    Frame frame;
    frame.target = slot;
    frame.shape = fits ? shape : nullptr;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool close() {
    if (droppedDepth_ > 0)
      --droppedDepth_;
    else
      frames_.pop_back();
    return true;
  }

  const JsonShape& top_;
  std::vector<Frame> frames_;
  std::size_t droppedDepth_ = 0;
};

// The most entries any list of the shape keeps.
std::size_t mostEntriesKept(const JsonShape* shape) {
  if (!shape) return 0;
  std::size_t most = shape->kind == JsonShape::Kind::list ? shape->maxEntries : 0;
  most = std::max(most, mostEntriesKept(shape->entries));
  for (const JsonField& field : shape->fields) most = std::max(most, mostEntriesKept(field.shape));
  return most;
}

}  // namespace

nlohmann::ordered_json parseBounded(std::string_view text, const JsonShape& shape) {
  // The parser would take a NUL byte for the end of the text and ignore what follows it.
  if (text.find('\0') != std::string_view::npos) return Json(Json::value_t::discarded);
  // A quick first pass checks the text and cuts its long lists and texts, so that a hostile text
  // reaches the parser with no more than the record can keep.
  const SkimmedJson skimmed = skimJson(text, mostEntriesKept(&shape), maxTextBytes);
  if (!skimmed.valid) return Json(Json::value_t::discarded);
  BoundedBuilder builder(shape);
  const bool ok = Json::sax_parse(skimmed.text(text), &builder, nlohmann::detail::input_format_t::json, true, false);
  if (!ok || builder.failed) return Json(Json::value_t::discarded);
  return std::move(builder.result);
}

}  // namespace sproutle::garden

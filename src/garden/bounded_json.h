#pragma once
// Reads stored JSON text keeping only the parts a record can use, in one pass and in memory bounded
// by the record's shape: unknown fields, list entries past a cap, map keys that are not allowed and
// over-long texts are dropped while parsing, so a hostile text costs time in proportion to its
// length and never more memory than the kept record.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

namespace sproutle::garden {

struct JsonShape;

struct JsonField {
  std::string_view name;
  const JsonShape* shape;  // nullptr: a plain value (a container there is kept empty)
};

// What may be kept of one JSON value. A container of another kind than the shape expects is kept
// empty, so a reader sees the kind that was stored, without its contents.
struct JsonShape {
  enum class Kind { object, list, map };
  Kind kind = Kind::object;
  std::span<const JsonField> fields;               // object: the known fields
  std::size_t maxEntries = 0;                      // list: entries kept, in order
  const JsonShape* entries = nullptr;              // list and map: shape of each entry
  bool (*keyAllowed)(std::string_view) = nullptr;  // map: which keys are kept

  static JsonShape object(std::span<const JsonField> fields) {
    JsonShape shape;
    shape.fields = fields;
    return shape;
  }
  static JsonShape list(std::size_t maxEntries, const JsonShape* entries = nullptr) {
    JsonShape shape;
    shape.kind = Kind::list;
    shape.maxEntries = maxEntries;
    shape.entries = entries;
    return shape;
  }
  static JsonShape map(bool (*keyAllowed)(std::string_view), const JsonShape* entries = nullptr) {
    JsonShape shape;
    shape.kind = Kind::map;
    shape.keyAllowed = keyAllowed;
    shape.entries = entries;
    return shape;
  }
};

// Texts longer than this read as missing: no field of a stored record needs more.
inline constexpr std::size_t maxTextBytes = 256;

// The kept part of `text`, or a discarded value when the text is not valid JSON (invalid UTF-8
// included). The top level follows `shape`.
nlohmann::ordered_json parseBounded(std::string_view text, const JsonShape& shape);

}  // namespace sproutle::garden

#pragma once
// A quick first pass over stored JSON text. It checks the text as the JSON reader does (what the
// reader rejects, this rejects) and cuts what no record can keep: every list after the most entries
// a record reads, and every over-long text. A hostile text of millions of entries then costs one
// quick scan instead of millions of parse events.
#include <cstddef>
#include <string>
#include <string_view>

namespace sproutle::garden {

struct SkimmedJson {
  bool valid = false;  // the text is JSON the reader accepts
  bool wasCut = false;
  std::string cutText;  // the text with its cuts, when anything was cut

  // The text to read: the cut one, or the original when nothing was cut.
  std::string_view text(std::string_view original) const { return wasCut ? std::string_view(cutText) : original; }
};

// Checks `text` and, when it is valid JSON, cuts every list after its first `keptEntries` entries
// and puts a text of `keptTextBytes + 1` bytes in place of every text (key or value) that reads
// longer than `keptTextBytes` bytes. Reading the cut text keeps the same first entries and sees the
// same texts as too long. Lists are cut only when `keptEntries` is at most 250.
SkimmedJson skimJson(std::string_view text, std::size_t keptEntries, std::size_t keptTextBytes);

}  // namespace sproutle::garden

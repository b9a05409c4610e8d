#include "garden/json_skim.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace sproutle::garden {

namespace {

using Byte = unsigned char;

// Bytes that stand for themselves inside a text: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> plainTextBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

bool isSpace(Byte c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(Byte c) { return c >= '0' && c <= '9'; }
bool inRange(Byte c, Byte low, Byte high) { return c >= low && c <= high; }

int hexValue(Byte c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The reader reads numbers with strtod in the C locale's way (it swaps the decimal point for the
// locale's) and refuses those that overflow to infinity.
bool overflowsWhenRead(std::string_view number) {
  std::string copy(number);
  const char point = *std::localeconv()->decimal_point;
  for (char& c : copy)
    if (c == '.') c = point;
  return !std::isfinite(std::strtod(copy.c_str(), nullptr));
}

class Skimmer {
 public:
  Skimmer(std::string_view text, std::size_t keptEntries, std::size_t keptTextBytes)
      : p_(reinterpret_cast<const Byte*>(text.data())),
        end_(p_ + text.size()),
        copiedTo_(p_),
        keptEntries_(keptEntries <= mostEntriesCounted ? keptEntries : noListCut),
        keptTextBytes_(keptTextBytes) {}

  SkimmedJson run() {
    SkimmedJson skimmed;
    skimmed.valid = skipByteOrderMark() && document();
    if (skimmed.valid && cut_) {
      out_.append(reinterpret_cast<const char*>(copiedTo_), end_ - copiedTo_);
      skimmed.wasCut = true;
      skimmed.cutText = std::move(out_);
    }
    return skimmed;
  }

 private:
  // Each open container takes one byte: 0 for an object; for a list, 1 + the commas seen so far,
  // stopping at 255 (lists are cut only when fewer entries are kept than that).
  static constexpr Byte objectLevel = 0;
  static constexpr Byte listLevel = 1;
  static constexpr std::size_t mostEntriesCounted = 250;

  bool skipByteOrderMark() {
    if (p_ == end_ || *p_ != 0xEF) return true;
    if (end_ - p_ < 3 || p_[1] != 0xBB || p_[2] != 0xBF) return false;
    p_ += 3;
    return true;
  }

  void skipSpace() {
    while (p_ != end_ && isSpace(*p_)) ++p_;
  }

  bool cutting() const { return cutDepth_ != 0; }

  // One value, its containers walked with an explicit stack so that nesting depth costs no stack.
  bool document() {
    std::vector<Byte> open;
  value:
    skipSpace();
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        ++p_;
        open.push_back(objectLevel);
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
          ++p_;
          open.pop_back();
          goto after;
        }
        goto key;
      case '[':
        ++p_;
        open.push_back(listLevel);
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          open.pop_back();
          goto after;
        }
        if (keptEntries_ == 0 && !cutting()) startCut(open.size());
        goto value;
      case '"':
        if (!text()) return false;
        goto after;
      case 't':
        if (!literal("true")) return false;
        goto after;
      case 'f':
        if (!literal("false")) return false;
        goto after;
      case 'n':
        if (!literal("null")) return false;
        goto after;
      default:
        if (!number()) return false;
        goto after;
    }
  key:
    if (p_ == end_ || *p_ != '"' || !text()) return false;
    skipSpace();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    goto value;
  after:
    skipSpace();
    if (open.empty()) return p_ == end_;
    if (p_ == end_) return false;
    if (open.back() != objectLevel) {
      if (*p_ == ',') {
        if (open.back() < 255) ++open.back();
        if (open.back() == listLevel + keptEntries_ && !cutting()) startCut(open.size());
        ++p_;
        goto value;
      }
      if (*p_ != ']') return false;
      if (cutDepth_ == open.size()) endCut();
    } else {
      if (*p_ == ',') {
        ++p_;
        skipSpace();
        goto key;
      }
      if (*p_ != '}') return false;
    }
    ++p_;
    open.pop_back();
    goto after;
  }

  // Entries from here to the list's closing bracket are cut.
  void startCut(std::size_t depth) {
    cutDepth_ = depth;
    cutFrom_ = p_;
  }
  void endCut() {
    replace(cutFrom_, p_, {});
    cutDepth_ = 0;
  }
  void replace(const Byte* from, const Byte* to, std::string_view with) {
    cut_ = true;
    out_.append(reinterpret_cast<const char*>(copiedTo_), from - copiedTo_);
    out_.append(with);
    copiedTo_ = to;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(reinterpret_cast<const char*>(p_), word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  bool number() {
    const Byte* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (isDigit(*p_)) {
      while (p_ != end_ && isDigit(*p_)) ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !isDigit(*p_)) return false;
      while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !isDigit(*p_)) return false;
      while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    const std::string_view token(reinterpret_cast<const char*>(start), p_ - start);
    // A whole number of up to 300 digits is far below the largest double.
    if (whole && token.size() <= 301) return true;
    if (!whole) {
      double value = 0;
      if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc{}) return true;
    }
    return !overflowsWhenRead(token);
  }

  // A quoted text (p_ at its opening quote), checked byte by byte: escapes, surrogate pairs and
  // UTF-8 as the reader checks them. Counts the bytes it reads as, to cut over-long ones.
  bool text() {
    const Byte* start = p_++;
    std::size_t bytes = 0;
    for (;;) {
      const Byte* run = p_;
      while (p_ != end_ && plainTextBytes[*p_]) ++p_;
      bytes += p_ - run;
      if (p_ == end_) return false;
      const Byte c = *p_;
      if (c == '"') break;
      if (c == '\\') {
        const int read = escape();
        if (read == 0) return false;
        bytes += read;
      } else if (c < 0x20) {
        return false;
      } else {
        const int length = utf8Length();
        if (length == 0) return false;
        p_ += length;
        bytes += length;
      }
    }
    ++p_;
    if (bytes > keptTextBytes_ && !cutting()) {
      std::string standIn(keptTextBytes_ + 3, 'x');
      standIn.front() = standIn.back() = '"';
      replace(start, p_, standIn);
    }
    return true;
  }

  int hex4(const Byte* at) const {
    if (end_ - at < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(at[i]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  }

  // An escape (p_ at its backslash): the bytes it reads as, or 0 when it is invalid.
  int escape() {
    if (end_ - p_ < 2) return 0;
    switch (p_[1]) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        p_ += 2;
        return 1;
      case 'u': break;
      default: return 0;
    }
    const int unit = hex4(p_ + 2);
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (end_ - p_ < 12 || p_[6] != '\\' || p_[7] != 'u') return 0;
      const int low = hex4(p_ + 8);
      if (low < 0xDC00 || low > 0xDFFF) return 0;
      p_ += 12;
      return 4;
    }
    p_ += 6;
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  }

  // The length of the UTF-8 sequence at p_ (a byte of 0x80 or more), or 0 when it is invalid.
  int utf8Length() const {
    const std::ptrdiff_t left = end_ - p_;
    const Byte c = p_[0];
    auto follows = [&](int i, Byte low = 0x80, Byte high = 0xBF) { return i < left && inRange(p_[i], low, high); };
    if (inRange(c, 0xC2, 0xDF)) return follows(1) ? 2 : 0;
    if (c == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (inRange(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF) return follows(1) && follows(2) ? 3 : 0;
    if (c == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (c == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (inRange(c, 0xF1, 0xF3)) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (c == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
  }

  static constexpr std::size_t noListCut = 1000;

  const Byte* p_;
  const Byte* end_;
  const Byte* copiedTo_;
  const Byte* cutFrom_ = nullptr;
  std::size_t cutDepth_ = 0;  // depth of the list being cut; 0: none
  std::size_t keptEntries_;
  std::size_t keptTextBytes_;
  std::string out_;
  bool cut_ = false;
};

}  // namespace

SkimmedJson skimJson(std::string_view text, std::size_t keptEntries, std::size_t keptTextBytes) {
  return Skimmer(text, keptEntries, keptTextBytes).run();
}

}  // namespace sproutle::garden

#include "garden/json_skim.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
      : start_(reinterpret_cast<const Byte*>(text.data())),
        end_(start_ + text.size()),
        copiedTo_(start_),
        keptEntries_(keptEntries <= mostEntriesCounted ? keptEntries : noListCut),
        keptTextBytes_(keptTextBytes) {}

  SkimmedJson run() {
    SkimmedJson skimmed;
    const Byte* at = start_;
    skimmed.valid = skipByteOrderMark(at) && document(at);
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

  bool skipByteOrderMark(const Byte*& at) {
    if (at == end_ || *at != 0xEF) return true;
    if (end_ - at < 3 || at[1] != 0xBB || at[2] != 0xBF) return false;
    at += 3;
    return true;
  }

  void skipSpace(const Byte*& at) {
    while (at != end_ && isSpace(*at)) ++at;
  }

  bool cutting() const { return cutDepth_ != 0; }

  // One value, its containers walked with an explicit stack so that nesting depth costs no stack.
  bool document(const Byte* at) {
    std::vector<Byte> open;
  value:
    skipSpace(at);
    if (at == end_) return false;
    switch (*at) {
      case '{':
        ++at;
        open.push_back(objectLevel);
        skipSpace(at);
        if (at != end_ && *at == '}') {
          ++at;
          open.pop_back();
          goto after;
        }
        goto key;
      case '[':
        ++at;
        open.push_back(listLevel);
        skipSpace(at);
        if (at != end_ && *at == ']') {
          ++at;
          open.pop_back();
          goto after;
        }
        if (keptEntries_ == 0 && !cutting()) startCut(at, open.size());
        goto value;
      case '"':
        if (!text(at)) return false;
        goto after;
      case 't':
        if (!literal(at, "true")) return false;
        goto after;
      case 'f':
        if (!literal(at, "false")) return false;
        goto after;
      case 'n':
        if (!literal(at, "null")) return false;
        goto after;
      default:
        if (!number(at)) return false;
        goto after;
    }
  key:
    if (at == end_ || *at != '"' || !text(at)) return false;
    skipSpace(at);
    if (at == end_ || *at != ':') return false;
    ++at;
    goto value;
  after:
    skipSpace(at);
    if (open.empty()) return at == end_;
    if (at == end_) return false;
    if (open.back() != objectLevel) {
      if (*at == ',') {
        if (open.back() < 255) ++open.back();
        if (open.back() == listLevel + keptEntries_ && !cutting()) startCut(at, open.size());
        ++at;
        goto value;
      }
      if (*at != ']') return false;
      if (cutDepth_ == open.size()) endCut(at);
    } else {
      if (*at == ',') {
        ++at;
        skipSpace(at);
        goto key;
      }
      if (*at != '}') return false;
    }
    ++at;
    open.pop_back();
    goto after;
  }

  // Entries from here to the list's closing bracket are cut.
  void startCut(const Byte* at, std::size_t depth) {
    cutDepth_ = depth;
    cutFrom_ = at;
  }
  void endCut(const Byte* at) {
    replace(cutFrom_, at, {});
    cutDepth_ = 0;
  }
  void replace(const Byte* from, const Byte* to, std::string_view with) {
    cut_ = true;
    out_.append(reinterpret_cast<const char*>(copiedTo_), from - copiedTo_);
    out_.append(with);
    copiedTo_ = to;
  }

  // The steps below run for every token, so they are made part of the loop itself.
  [[gnu::always_inline]] bool literal(const Byte*& at, std::string_view word) {
    if (static_cast<std::size_t>(end_ - at) < word.size() ||
        std::string_view(reinterpret_cast<const char*>(at), word.size()) != word)
      return false;
    at += word.size();
    return true;
  }

  [[gnu::always_inline]] bool number(const Byte*& at) {
    const Byte* start = at;
    if (*at == '-') ++at;
    if (at == end_) return false;
    if (*at == '0') {
      ++at;
    } else if (isDigit(*at)) {
      while (at != end_ && isDigit(*at)) ++at;
    } else {
      return false;
    }
    bool whole = true;
    if (at != end_ && *at == '.') {
      whole = false;
      ++at;
      if (at == end_ || !isDigit(*at)) return false;
      while (at != end_ && isDigit(*at)) ++at;
    }
    if (at != end_ && (*at == 'e' || *at == 'E')) {
      whole = false;
      ++at;
      if (at != end_ && (*at == '+' || *at == '-')) ++at;
      if (at == end_ || !isDigit(*at)) return false;
      while (at != end_ && isDigit(*at)) ++at;
    }
    const std::string_view token(reinterpret_cast<const char*>(start), at - start);
    // A whole number of up to 300 digits is far below the largest double.
    if (whole && token.size() <= 301) return true;
    if (!whole) {
      double value = 0;
      if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc{}) return true;
    }
    return !overflowsWhenRead(token);
  }

  // A quoted text (`at` at its opening quote), checked byte by byte: escapes, surrogate pairs and
  // UTF-8 as the reader checks them. Counts the bytes it reads as, to cut over-long ones.
  [[gnu::always_inline]] bool text(const Byte*& at) {
    const Byte* start = at++;
    std::size_t bytes = 0;
    for (;;) {
      const Byte* run = at;
      skipPlainText(at);
      bytes += at - run;
      if (at == end_) return false;
      const Byte c = *at;
      if (c == '"') break;
      if (c == '\\') {
        const int read = escape(at);
        if (read == 0) return false;
        bytes += read;
      } else if (c < 0x20) {
        return false;
      } else {
        const int length = utf8Length(at);
        if (length == 0) return false;
        at += length;
        bytes += length;
      }
    }
    ++at;
    if (bytes > keptTextBytes_ && !cutting()) {
      std::string standIn(keptTextBytes_ + 3, 'x');
      standIn.front() = standIn.back() = '"';
      replace(start, at, standIn);
    }
    return true;
  }

  // Moves at past bytes that stand for themselves, eight at a time while it can.
  void skipPlainText(const Byte*& at) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    while (end_ - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, at, 8);
      const std::uint64_t quote = word ^ (ones * '"'), backslash = word ^ (ones * '\\');
      // A byte's high bit in `special` is set when the byte is a quote, a backslash, below 0x20 or
      // 0x80 and above (each test is exact for bytes below 0x80; those above are caught by `word`).
      const std::uint64_t special =
          ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | ((word - ones * 0x20) & ~word) | word;
      const std::uint64_t found = special & highs;
      if (found) {
        at += std::countr_zero(found) / 8;
        return;
      }
      at += 8;
    }
    while (at != end_ && plainTextBytes[*at]) ++at;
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

  // An escape (`at` at its backslash): the bytes it reads as, or 0 when it is invalid.
  int escape(const Byte*& at) {
    if (end_ - at < 2) return 0;
    switch (at[1]) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        at += 2;
        return 1;
      case 'u': break;
      default: return 0;
    }
    const int unit = hex4(at + 2);
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (end_ - at < 12 || at[6] != '\\' || at[7] != 'u') return 0;
      const int low = hex4(at + 8);
      if (low < 0xDC00 || low > 0xDFFF) return 0;
      at += 12;
      return 4;
    }
    at += 6;
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  }

  // The length of the UTF-8 sequence at `at` (a byte of 0x80 or more), or 0 when it is invalid.
  int utf8Length(const Byte* at) const {
    const std::ptrdiff_t left = end_ - at;
    const Byte c = at[0];
    auto follows = [&](int i, Byte low = 0x80, Byte high = 0xBF) { return i < left && inRange(at[i], low, high); };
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

  const Byte* start_;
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

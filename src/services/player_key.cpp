/*
 * Makes, checks, stores and displays the player key and the device id. A key is a prefix and a
 * body: "tk_" with 20 characters of the key alphabet, or "tp_" with 24 lower-case letters or
 * digits. The display form drops the prefix, and reading a typed key finds it again from the
 * length of the body. Key and id are made on first request and read from the store after that.
 */
#include "services/player_key.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string_view>

namespace sproutle::services {

namespace {

constexpr size_t kMadeKeyLength = 20;
constexpr size_t kIssuedKeyLength = 24;
constexpr size_t kDeviceIdLength = 12;

// strchr also finds the closing zero of the alphabet, so a zero character has to be ruled out
// first.
bool inKeyAlphabet(char c) { return c != '\0' && std::strchr(kKeyAlphabet, c) != nullptr; }
bool isLowerLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

template <typename Pred>
bool allOf(const std::string& text, size_t from, Pred pred) {
  for (size_t i = from; i < text.size(); ++i) {
    if (!pred(text[i])) return false;
  }
  return true;
}

bool isMadeKeyBody(const std::string& body) {
  return body.size() == kMadeKeyLength && allOf(body, 0, inKeyAlphabet);
}
bool isIssuedKeyBody(const std::string& body) {
  return body.size() == kIssuedKeyLength && allOf(body, 0, isLowerLetterOrDigit);
}

// The callback fills the whole buffer, one byte for each character wanted.
std::vector<std::uint8_t> randomBytesOf(const RandomBytes& randomBytes, size_t count) {
  std::vector<std::uint8_t> bytes(count);
  randomBytes(bytes.data(), bytes.size());
  return bytes;
}

// The stored value when it passes `valid`; otherwise a new value made and stored. Empty on failure.
template <typename Valid, typename Make>
std::string storedOrMade(host::Store& store, const char* key, Valid valid, Make make) {
  const auto stored = store.read(key);
  // A failed read must not go on to make a value, or a passing fault would overwrite a good key.
  if (!stored.ok) return {};
  if (stored.value && valid(*stored.value)) return *stored.value;
  std::string made = make();
  // A value that could not be stored is not handed out, since the next call would make a different
  // one.
  if (!store.write(key, made).ok) return {};
  return made;
}

bool isSeparator(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
}

// Expects lower case; capitals pass through unchanged.
char lookAlikeToKeyCharacter(char c) {
  switch (c) {
    case 'o': return '0';
    case 'i':
    case 'l': return '1';
    case 'u': return 'v';
    default: return c;
  }
}

// Unicode white space beyond ASCII, as UTF-8: next line, no-break space, ogham space mark, the
// spaces from en quad to hair space, line and paragraph separators, narrow no-break space, medium
// mathematical space and ideographic space.
constexpr std::string_view kWideWhiteSpace[] = {
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000"};

// The text with every white-space character written as an ASCII space.
std::string withAsciiWhiteSpace(const std::string& text) {
  std::string plain;
  for (size_t at = 0; at < text.size();) {
    const std::string_view rest = std::string_view(text).substr(at);
    const auto wide = std::find_if(std::begin(kWideWhiteSpace), std::end(kWideWhiteSpace),
                                   [&](std::string_view space) { return rest.substr(0, space.size()) == space; });
    if (wide != std::end(kWideWhiteSpace)) {
      plain += ' ';
      // Skips the whole UTF-8 sequence, two or three bytes, so none of its bytes are left in the
      // text. The later steps test single bytes and would not know them as white space.
      at += wide->size();
    } else {
      plain += text[at++];
    }
  }
  return plain;
}

// The position of "tav" after leading ASCII white space, or npos. It matches lower case only.
size_t tavStart(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.compare(start, 3, "tav") == 0 ? start : std::string::npos;
}

// The body's length picks the prefix: 20 or 24 characters once separators are dropped. No text can
// fit both.
std::optional<std::string> keyOfCleanedText(const std::string& text) {
  std::string body;
  for (char c : text) {
    if (!isSeparator(c)) body += lookAlikeToKeyCharacter(c);
  }
  if (isMadeKeyBody(body)) return "tk_" + body;
  if (isIssuedKeyBody(body)) return "tp_" + body;
  return std::nullopt;
}

}  // namespace

std::string keyAlphabetText(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // 256 is a multiple of 32, so each index from 0 to 31 is reached by eight byte values and no
  // character is favoured.
  for (std::uint8_t byte : bytes) text += kKeyAlphabet[byte % 32];
  return text;
}

std::string playerKeyFromBytes(const std::vector<std::uint8_t>& bytes) { return "tk_" + keyAlphabetText(bytes); }

bool isPlayerKey(const std::string& key) {
  if (key.rfind("tk_", 0) == 0) return isMadeKeyBody(key.substr(3));
  if (key.rfind("tp_", 0) == 0) return isIssuedKeyBody(key.substr(3));
  return false;
}

// Ids are made from kKeyAlphabet but checked against a-z and 0-9. The alphabet must stay within
// that set, or a stored id would fail here and be replaced on the next call.
bool isDeviceId(const std::string& id) {
  return id.size() == kDeviceIdLength && allOf(id, 0, isLowerLetterOrDigit);
}

std::string playerKey(host::Store& store, const RandomBytes& randomBytes) {
  return storedOrMade(store, kPlayerKeyStoreKey, isPlayerKey,
                      [&] { return playerKeyFromBytes(randomBytesOf(randomBytes, kMadeKeyLength)); });
}

std::string deviceId(host::Store& store, const RandomBytes& randomBytes) {
  return storedOrMade(store, kDeviceStoreKey, isDeviceId,
                      [&] { return keyAlphabetText(randomBytesOf(randomBytes, kDeviceIdLength)); });
}

// A failed read counts as not active.
bool isKeyActive(host::Store& store) {
  const auto stored = store.read(kKeyOnStoreKey);
  return stored.ok && stored.value == "1";
}

host::StoreStatus turnKeyActiveOn(host::Store& store) { return store.write(kKeyOnStoreKey, "1"); }

// The key is stored as given, so it must already be in prefixed form; playerKey replaces a stored
// value that fails isPlayerKey.
void adoptJoinedKey(host::Store& store, const std::string& key) {
  store.write(kPlayerKeyStoreKey, key);
  turnKeyActiveOn(store);
}

std::string keyDisplayForm(const std::string& key) {
  std::string body = key.size() > 3 ? key.substr(3) : std::string();
  for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Both lengths come out as four groups: 4 x 5 for 20 characters and 4 x 6 for 24.
  const size_t group = body.size() == kMadeKeyLength ? 5 : 6;
  std::string shown = "TAV-";
  for (size_t at = 0; at < body.size(); at += group) {
    if (at > 0) shown += "-";
    shown += body.substr(at, group);
  }
  return shown;
}

std::optional<std::string> normaliseTypedKey(const std::string& typed) {
  // White space is made ASCII and letters lowered before tavStart looks for the prefix, as it
  // knows neither wide spaces nor capitals.
  std::string lower = withAsciiWhiteSpace(typed);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t tav = tavStart(lower);
  if (tav == std::string::npos) return keyOfCleanedText(lower);
  if (auto key = keyOfCleanedText(lower.substr(tav + 3))) return key;
  // A bare key may itself begin with "tav": with no separator after it, those letters may be the key's own.
  const bool separatedPrefix = tav + 3 < lower.size() && isSeparator(lower[tav + 3]);
  // Without this, "tav-" and 17 more characters would pass as a 20-character key that happens to
  // begin with "tav".
  if (separatedPrefix) return std::nullopt;
  return keyOfCleanedText(lower);
}

}  // namespace sproutle::services

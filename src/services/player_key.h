#pragma once
// The player key: the account that carries gems, looks and season progress between devices.
// Keys made here are "tk_" and 20 characters of Crockford's base32 in lower case; keys issued by
// the service are "tp_" and 24 letters and digits.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/store.h"

namespace sproutle::services {

inline constexpr const char* kKeyAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";
inline constexpr const char* kPlayerKeyStoreKey = "tavimo.player";
inline constexpr const char* kDeviceStoreKey = "tavimo.device";
inline constexpr const char* kKeyOnStoreKey = "tavimo.keyon";

using RandomBytes = std::function<void(std::uint8_t* out, std::size_t count)>;

// Each byte modulo 32 picks a character of the key alphabet.
std::string keyAlphabetText(const std::vector<std::uint8_t>& bytes);
// "tk_" and the 20 characters made from 20 bytes.
std::string playerKeyFromBytes(const std::vector<std::uint8_t>& bytes);

bool isPlayerKey(const std::string& key);
bool isDeviceId(const std::string& id);

// The stored player key, or a new one made from 20 strong random bytes and stored at once when
// none of the two forms is stored. Empty when the store cannot be read or written.
std::string playerKey(host::Store& store, const RandomBytes& randomBytes);
// The stored device id (12 letters and digits), or a new one made and stored. Empty when the
// store fails.
std::string deviceId(host::Store& store, const RandomBytes& randomBytes);

bool isKeyActive(host::Store& store);
host::StoreStatus turnKeyActiveOn(host::Store& store);
// After a successful join: the joined key becomes this device's key and the key is active.
void adoptJoinedKey(host::Store& store, const std::string& key);

// "TAV-" and the key without its prefix in capitals, in groups of 5 (made keys) or 6.
std::string keyDisplayForm(const std::string& key);

// A key as the player typed it: any case, the "TAV" start, separators anywhere, and the look-alike
// letters O, I, L and U are accepted. None when it is not a key.
std::optional<std::string> normaliseTypedKey(const std::string& typed);

}  // namespace sproutle::services

#pragma once
// The persistent key-value store: text keys to text values. Every failure comes back as a value;
// callers of the game layers ignore it and go on from memory.
#include <optional>
#include <string>
#include <vector>

namespace sproutle::host {

struct StoreStatus {
  bool ok = true;
  std::string error;  // empty when ok
  static StoreStatus success() { return {}; }
  static StoreStatus failure(std::string why) { return {false, std::move(why)}; }
};

struct StoreRead {
  bool ok = true;                    // false: the store failed (the value is then unknown)
  std::optional<std::string> value;  // nothing stored under the key
  std::string error;
};

struct StoreKeys {
  bool ok = true;
  std::vector<std::string> keys;
  std::string error;
};

class Store {
 public:
  virtual ~Store() = default;
  virtual StoreRead read(const std::string& key) = 0;
  virtual StoreStatus write(const std::string& key, const std::string& value) = 0;
  virtual StoreStatus remove(const std::string& key) = 0;
  virtual StoreKeys keys() = 0;
};

}  // namespace sproutle::host

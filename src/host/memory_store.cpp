/*
 * Serves the store calls from a std::map, and each call checks failing_ first, so a simulated
 * failure leaves the values as they were.
 */
#include "host/memory_store.h"

namespace sproutle::host {

StoreRead MemoryStore::read(const std::string& key) {
  if (failing_) return {false, std::nullopt, "store unavailable"};
  auto it = values_.find(key);
  // A missing key gives a default result without an error text, unlike a failure.
  if (it == values_.end()) return {};
  return {true, it->second, {}};
}

StoreStatus MemoryStore::write(const std::string& key, const std::string& value) {
  if (failing_) return StoreStatus::failure("store unavailable");
  values_[key] = value;
  return StoreStatus::success();
}

StoreStatus MemoryStore::remove(const std::string& key) {
  if (failing_) return StoreStatus::failure("store unavailable");
  // Erasing an absent key succeeds as well.
  values_.erase(key);
  return StoreStatus::success();
}

StoreKeys MemoryStore::keys() {
  if (failing_) return {false, {}, "store unavailable"};
  StoreKeys out;
  // The map's order makes the keys come out sorted.
  for (const auto& [key, value] : values_) out.keys.push_back(key);
  return out;
}

}  // namespace sproutle::host

#pragma once
// A store held in memory: for tests, and for a run that was asked not to touch the disk.
#include <map>

#include "host/store.h"

namespace sproutle::host {

class MemoryStore : public Store {
 public:
  StoreRead read(const std::string& key) override;
  StoreStatus write(const std::string& key, const std::string& value) override;
  StoreStatus remove(const std::string& key) override;
  StoreKeys keys() override;

  // Makes every later call fail, as a broken disk would.
  void setFailing(bool failing) { failing_ = failing; }
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
  bool failing_ = false;
};

}  // namespace sproutle::host

#pragma once
// The frame callbacks of a platform. A callback may add or remove listeners (itself included)
// while frames are being dispatched; a listener added during a frame first runs on the next one.
#include <map>

#include "host/platform.h"

namespace sproutle::host {

class FrameListeners {
 public:
  void add(TimerId id, FrameFn fn) { listeners_.emplace(id, std::move(fn)); }
  void remove(TimerId id) { listeners_.erase(id); }
  bool empty() const { return listeners_.empty(); }

  void fire(double timestampMs) {
    if (listeners_.empty()) return;
    TimerId last = listeners_.rbegin()->first;
    for (auto it = listeners_.begin(); it != listeners_.end() && it->first <= last;) {
      TimerId id = it->first;
      FrameFn fn = it->second;  // a copy: the listener may remove itself
      fn(timestampMs);
      it = listeners_.upper_bound(id);
    }
  }

 private:
  std::map<TimerId, FrameFn> listeners_;
};

}  // namespace sproutle::host

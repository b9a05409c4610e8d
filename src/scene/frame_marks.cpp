/*
 * Compares this frame's marks with the last frame's to find the pixels that may differ, then makes
 * them the last frame's. It must run after all of a frame's marks are in.
 */
#include "scene/frame_marks.h"

namespace sproutle::scene {

void FrameMarks::settle(host::PixelRegion& damage) {
  for (int slot = 0; slot < kSlots; ++slot) {
    const Mark& was = before_[slot];
    const Mark& is = now_[slot];
    if (was.drawn == is.drawn && (!is.drawn || (was.where == is.where && was.look == is.look))) continue;
    if (was.drawn) damage.add(was.where);
    if (is.drawn) damage.add(is.where);
  }
  for (const host::PixelRect& where : passedBefore_) damage.add(where);
  for (const host::PixelRect& where : passing_) damage.add(where);
  before_ = now_;
  now_.fill(Mark{});
  // Swapping before clearing lets both lists keep their storage.
  passedBefore_.swap(passing_);
  passing_.clear();
}

}  // namespace sproutle::scene

#pragma once
// Memory for large pictures (the frame, the still background, veils): each gets a mapping of its
// own that starts on a 2 MiB boundary and asks the system for huge pages. Filling a 2 MB frame the
// first time then costs one page fault instead of five hundred, and the memory goes back to the
// system with the picture.
#include <cstddef>

namespace sproutle::host {

// Pictures at least this large get a mapping of their own; smaller ones come from the heap.
inline constexpr std::size_t kLargePictureBytes = std::size_t{1} << 20;
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

struct PictureBlock {
  unsigned char* data = nullptr;  // zero-filled, aligned to a huge page
  std::size_t mapped = 0;         // bytes mapped, for releasePicture
};

// Pictures smaller than a large one come from the heap, and the heap keeps up to this much freed
// memory for the next ones instead of handing each back to the system: a shop tab paints a dozen
// tiles of about 150 KB, and every fresh page costs a fault, a few microseconds on a virtual machine.
inline constexpr std::size_t kKeptHeapBytes = std::size_t{8} << 20;
// Sets the heap up that way; once per process, before the first picture (glibc's malloc only).
void keepSmallPicturesOnTheHeap();

// How many bytes a picture of `bytes` is given: whole huge pages when rounding up wastes at most an
// eighth of it, whole small pages otherwise (its whole huge pages are huge all the same).
std::size_t pictureMappingSize(std::size_t bytes);
// Nothing (data null) when the system refuses; the caller then uses the heap.
PictureBlock mapPicture(std::size_t bytes);
void releasePicture(PictureBlock block);

}  // namespace sproutle::host

#include "host/picture_memory.h"

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sproutle::host {

namespace {

std::size_t roundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

std::size_t smallPage() {
#ifdef _WIN32
  return 4096;
#else
  static const std::size_t page = [] {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : std::size_t{4096};
  }();
  return page;
#endif
}

}  // namespace

std::size_t pictureMappingSize(std::size_t bytes) {
  const std::size_t huge = roundUp(bytes, kHugePageBytes);
  if (huge - bytes <= bytes / 8) return huge;
  return roundUp(bytes, smallPage());
}

void keepSmallPicturesOnTheHeap() {
#if defined(__GLIBC__)
  // A fixed threshold also stops malloc from moving it up and down as blocks come and go.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargePictureBytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapBytes));
#endif
}

#ifdef _WIN32

PictureBlock mapPicture(std::size_t) { return {}; }
void releasePicture(PictureBlock) {}

#else

PictureBlock mapPicture(std::size_t bytes) {
  if (bytes == 0) return {};
  const std::size_t size = pictureMappingSize(bytes);
  // Map a huge page more than needed, then give back what lies before the boundary and after the end.
  const std::size_t reserve = size + kHugePageBytes;
  void* raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return {};
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = roundUp(start, kHugePageBytes);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + size;
  if (start + reserve > end) munmap(reinterpret_cast<void*>(end), start + reserve - end);
  auto* data = reinterpret_cast<unsigned char*>(aligned);
#ifdef MADV_HUGEPAGE
  madvise(data, size, MADV_HUGEPAGE);  // a hint: without huge pages it is ordinary memory
#endif
  return {data, size};
}

void releasePicture(PictureBlock block) {
  if (block.data) munmap(block.data, block.mapped);
}

#endif

}  // namespace sproutle::host

#include "host/picture_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/canvas.h"

namespace sproutle::host {
namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

TEST(PictureMemory, MappingSizeRoundsToHugePagesOnlyWhenLittleIsWasted) {
  struct Case {
    std::size_t bytes, mapped;
  } cases[] = {
      {560 * 900 * 4, 2 * MiB},         // a frame at scale 1: just under one huge page
      {1120 * 1800 * 4, 8 * MiB},       // the same at scale 2
      {2 * MiB, 2 * MiB},               // exact
      {MiB + 1, MiB + 4096},            // a whole huge page would waste nearly half
      {3 * MiB, 3 * MiB},               // the first 2 MiB are huge, the rest small pages
      {3840 * 2160 * 4, 32 * MiB},      // 31.6 MiB: under an eighth wasted
  };
  for (const Case& c : cases) EXPECT_EQ(pictureMappingSize(c.bytes), c.mapped) << c.bytes;
}

TEST(PictureMemory, BlockIsAlignedZeroedAndWritableToItsEnd) {
  const std::size_t bytes = 560 * 900 * 4;
  PictureBlock block = mapPicture(bytes);
  ASSERT_NE(block.data, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data) % kHugePageBytes, 0u);
  EXPECT_GE(block.mapped, bytes);
  for (std::size_t i = 0; i < block.mapped; i += 4096) EXPECT_EQ(block.data[i], 0) << i;
  std::memset(block.data, 0xab, block.mapped);
  EXPECT_EQ(block.data[block.mapped - 1], 0xab);
  releasePicture(block);
  releasePicture(PictureBlock{});  // nothing to give back
}

TEST(PictureMemory, LargeImagesLiveInTheirOwnMappingAndBehaveAsHeapOnes) {
  Image large(560, 900);
  Image small(40, 30);
  ASSERT_TRUE(large.valid());
  ASSERT_TRUE(small.valid());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % kHugePageBytes, 0u);
  for (Image* image : {&large, &small}) {
    EXPECT_EQ(image->pixel(0, 0).a, 0);
    EXPECT_EQ(image->pixel(image->width() - 1, image->height() - 1).a, 0);
    Canvas canvas(*image);
    canvas.setFillStyle("#ff0000");
    canvas.fillRect(0, 0, image->width(), image->height());
  }
  // A copy shares the pixels and keeps them after the first is gone.
  Image copy = large;
  large = Image();
  Color last = copy.pixel(559, 899);
  EXPECT_DOUBLE_EQ(last.r, 1);
  EXPECT_DOUBLE_EQ(last.a, 1);
}

}  // namespace
}  // namespace sproutle::host

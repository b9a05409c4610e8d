/*
 * Paints one red square through a Canvas and reads a pixel back from the Image behind it.
 */
#include "host/canvas.h"

#include <gtest/gtest.h>

namespace sproutle::host {
namespace {

TEST(Canvas, Smoke) {
  Image image(10, 10);
  Canvas canvas(image);
  canvas.setFillStyle("#ff0000");
  canvas.fillRect(0, 0, 5, 5);
  EXPECT_EQ(image.pixel(2, 2), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace sproutle::host

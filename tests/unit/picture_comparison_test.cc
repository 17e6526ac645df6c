// The comparison the picture check makes between a page's picture and its approved one.
#include <gtest/gtest.h>

#include "picture.h"

namespace tavix::test {
namespace {

// The rule the check stands on: a channel within the tolerance is equal, one step beyond is a
// difference, shown in red; pictures of different sizes never pass.
TEST(PictureComparisonTest, CountsPixelsBeyondTheToleranceAndMarksThem) {
  auto white = [](int width, int height) {
    Picture picture(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height));
    gdk_pixbuf_fill(picture.get(), 0xFFFFFFFF);
    return picture;
  };
  struct Case {
    int seen_height;
    int blue_drop;  // how far the seen picture's pixel (1, 2) falls in blue
    bool same_size;
    long differing;
  } cases[] = {
      {4, 0, true, 0},
      {4, kChannelTolerance, true, 0},
      {4, kChannelTolerance + 1, true, 1},
      {5, 0, false, 4},  // the extra row
  };
  for (const Case& c : cases) {
    Picture approved = white(4, 4);
    Picture seen = white(4, c.seen_height);
    guint8* changed =
        gdk_pixbuf_get_pixels(seen.get()) + 2 * gdk_pixbuf_get_rowstride(seen.get()) + 3;
    changed[2] = static_cast<guint8>(255 - c.blue_drop);
    PictureComparison result = compare_pictures(approved.get(), seen.get(), kChannelTolerance);
    EXPECT_EQ(result.same_size, c.same_size) << c.seen_height << " " << c.blue_drop;
    EXPECT_EQ(result.differing_pixels, c.differing) << c.seen_height << " " << c.blue_drop;
    const guint8* mark = gdk_pixbuf_read_pixels(result.difference.get()) +
                         2 * gdk_pixbuf_get_rowstride(result.difference.get()) + 3;
    EXPECT_EQ(mark[0] == 255 && mark[1] == 0 && mark[2] == 0, c.differing == 1)
        << c.seen_height << " " << c.blue_drop;
  }
}

}  // namespace
}  // namespace tavix::test

#include "picture.h"

#include <cmath>
#include <cstdlib>

namespace tavix::test {

Picture read_picture(const std::filesystem::path& path) {
  return Picture(gdk_pixbuf_new_from_file(path.c_str(), nullptr), &g_object_unref);
}

Picture scaled(GdkPixbuf* picture, int width, int height) {
  return Picture(gdk_pixbuf_scale_simple(picture, width, height, GDK_INTERP_BILINEAR),
                 &g_object_unref);
}

double mean_difference(GdkPixbuf* expected, GdkPixbuf* actual, int x, int y) {
  const int width = gdk_pixbuf_get_width(expected), height = gdk_pixbuf_get_height(expected);
  if (x < 0 || y < 0 || x + width > gdk_pixbuf_get_width(actual) ||
      y + height > gdk_pixbuf_get_height(actual)) {
    return 255;
  }
  auto channel = [](GdkPixbuf* picture, int px, int py, int c) {
    const guchar* pixels = gdk_pixbuf_read_pixels(picture);
    return pixels[py * gdk_pixbuf_get_rowstride(picture) +
                  px * gdk_pixbuf_get_n_channels(picture) + c];
  };
  double total = 0;
  double samples = 0;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      for (int c = 0; c < 3; ++c) {
        total += std::abs(channel(expected, px, py, c) - channel(actual, x + px, y + py, c));
        ++samples;
      }
    }
  }
  return samples ? total / samples : 255;
}

}  // namespace tavix::test

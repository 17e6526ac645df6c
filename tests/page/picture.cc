/*
 * Brings rendered surfaces and PNG files into pixbufs and measures how far two pictures differ.
 * half_size_picture and read_png both end in opaque_copy, so their results share one layout of
 * three 8-bit channels, while read_picture keeps the channels its file has. compare_pictures
 * judges pixel by pixel and draws a map of the differences; mean_difference lays one picture over
 * a part of another and gives a single average. The functions share no state.
 */
#include "picture.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cstdlib>

namespace tavix::test {
namespace {

// Alpha is dropped, not blended: a see-through pixel keeps its stored colour. The source needs at
// least three channels of 8 bits.
Picture opaque_copy(const GdkPixbuf* source) {
  const int width = gdk_pixbuf_get_width(source);
  const int height = gdk_pixbuf_get_height(source);
  const int channels = gdk_pixbuf_get_n_channels(source);
  const int source_stride = gdk_pixbuf_get_rowstride(source);
  const guint8* from = gdk_pixbuf_read_pixels(source);
  Picture copy(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height));
  const int stride = gdk_pixbuf_get_rowstride(copy.get());
  guint8* to = gdk_pixbuf_get_pixels(copy.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows may be padded, so each offset goes by its own picture's stride: three RGB pixels fill
      // 9 bytes, yet their row takes 12.
      std::copy_n(from + y * source_stride + x * channels, 3, to + y * stride + x * 3);
    }
  }
  return copy;
}

// Checks no bounds; compare_pictures asks inside() first.
const guint8* pixel(const GdkPixbuf* picture, int x, int y) {
  return gdk_pixbuf_read_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture) +
         x * gdk_pixbuf_get_n_channels(picture);
}

bool inside(const GdkPixbuf* picture, int x, int y) {
  return x < gdk_pixbuf_get_width(picture) && y < gdk_pixbuf_get_height(picture);
}

}  // namespace

Picture half_size_picture(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  Picture full(gdk_pixbuf_get_from_surface(surface, 0, 0, width, height));
  // A side of 1 would halve to 0, which is no valid size; an odd side rounds down, 801 to 400.
  Picture half(gdk_pixbuf_scale_simple(full.get(), std::max(1, width / 2),
                                       std::max(1, height / 2), GDK_INTERP_BILINEAR));
  return opaque_copy(half.get());
}

Result<Picture> read_png(const std::string& path) {
  gtk::GErrorPtr error;
  Picture picture(gdk_pixbuf_new_from_file(path.c_str(), error.out()));
  if (!picture) return Error::Invalid("cannot read " + path + ": " + error.message());
  return opaque_copy(picture.get());
}

Status write_png(const GdkPixbuf* picture, const std::string& path) {
  gtk::GErrorPtr error;
  if (!gdk_pixbuf_save(const_cast<GdkPixbuf*>(picture), path.c_str(), "png", error.out(),
                       "compression", "9", nullptr)) {
    return Error::Invalid("cannot write " + path + ": " + error.message());
  }
  return OkStatus();
}

PictureComparison compare_pictures(const GdkPixbuf* approved, const GdkPixbuf* seen,
                                   int channel_tolerance) {
  // The map covers the larger width and height, so area only one picture has is marked too: 100 ×
  // 50 against 90 × 60 gives 100 × 60, with at least 6000 - 4500 = 1500 pixels differing.
  const int width = std::max(gdk_pixbuf_get_width(approved), gdk_pixbuf_get_width(seen));
  const int height = std::max(gdk_pixbuf_get_height(approved), gdk_pixbuf_get_height(seen));
  PictureComparison result;
  result.same_size = gdk_pixbuf_get_width(approved) == gdk_pixbuf_get_width(seen) &&
                     gdk_pixbuf_get_height(approved) == gdk_pixbuf_get_height(seen);
  result.difference.reset(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height));
  const int stride = gdk_pixbuf_get_rowstride(result.difference.get());
  guint8* out = gdk_pixbuf_get_pixels(result.difference.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      guint8* mark = out + y * stride + x * 3;
      bool differs = !inside(approved, x, y) || !inside(seen, x, y);
      if (!differs) {
        const guint8* a = pixel(approved, x, y);
        const guint8* b = pixel(seen, x, y);
        // One channel beyond the tolerance is enough: at 2, a gap of 2 passes and 3 counts.
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[c] - b[c]) > channel_tolerance;
        if (!differs) {
          // A faint grey copy of the approved picture, for finding one's way around.
          auto grey = static_cast<guint8>(191 + (a[0] * 3 + a[1] * 6 + a[2]) / 10 / 4);
          // Brightness is squeezed into 191 to 254 (black gives 191, white 191 + 255 / 4 = 254),
          // so the copy stays pale beside the red marks.
          std::fill_n(mark, 3, grey);
          continue;
        }
      }
      ++result.differing_pixels;
      mark[0] = 255;
      mark[1] = 0;
      mark[2] = 0;
    }
  }
  return result;
}

// A failed read gives an empty Picture and no reason, unlike read_png.
Picture read_picture(const std::filesystem::path& path) {
  return Picture(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
}

Picture scaled(GdkPixbuf* picture, int width, int height) {
  return Picture(gdk_pixbuf_scale_simple(picture, width, height, GDK_INTERP_BILINEAR));
}

double mean_difference(GdkPixbuf* expected, GdkPixbuf* actual, int x, int y) {
  const int width = gdk_pixbuf_get_width(expected), height = gdk_pixbuf_get_height(expected);
  if (x < 0 || y < 0 || x + width > gdk_pixbuf_get_width(actual) ||
      y + height > gdk_pixbuf_get_height(actual)) {
    // The largest possible mean, so a placement that overhangs `actual` ranks as the worst match.
    return 255;
  }
  auto channel = [](GdkPixbuf* picture, int px, int py, int c) {
    const guchar* pixels = gdk_pixbuf_read_pixels(picture);
    // Uses each picture's own stride and channel count, so RGB can be held against RGBA.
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
  // Averages over channels, not pixels: in a 2 × 1 picture, one channel off by 30 gives 30 / 6 =
  // 5.
  return samples ? total / samples : 255;
}

}  // namespace tavix::test

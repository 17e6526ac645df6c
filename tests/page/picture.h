// Pictures of rendered pages for the picture check: a web view's snapshot at half size as an
// opaque RGB picture, PNG files, the comparison of a picture with its approved one, and the
// looser comparison of screen pictures taken by other means.
#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <string>

#include "core/result.h"
#include "gtk/gobject_ptr.h"

namespace tavix::test {

using Picture = gtk::GObjectPtr<GdkPixbuf>;

// The surface scaled to half its size, with its alpha dropped (pages paint opaque pixels).
Picture half_size_picture(cairo_surface_t* surface);

Result<Picture> read_png(const std::string& path);
Status write_png(const GdkPixbuf* picture, const std::string& path);

struct PictureComparison {
  bool same_size = false;
  // Pixels where a channel differs by more than the tolerance (every pixel when sizes differ).
  long differing_pixels = 0;
  // The approved picture faded to grey with the differing pixels in red, over both extents.
  Picture difference;
};

// Compares what a page shows now with its approved picture; channel differences up to
// `channel_tolerance` (of 255) count as equal.
PictureComparison compare_pictures(const GdkPixbuf* approved, const GdkPixbuf* seen,
                                   int channel_tolerance);

// The picture check's tolerance. Rendering here is repeatable to the bit; the tolerance only
// forgives a stray pixel. It stays small, since at half size a changed digit in small grey text
// moves only about fifteen pixels.
inline constexpr int kChannelTolerance = 8;

// Pictures of the screen compared as a person would, by their colours on average, so that
// renderers' rounding and a pulsing dot are tolerated while another page or an empty one is not.

// The PNG at `path`; empty when it cannot be read.
Picture read_picture(const std::filesystem::path& path);

// `picture` scaled smoothly to `width` × `height` pixels.
Picture scaled(GdkPixbuf* picture, int width, int height);

// The mean difference per colour channel (0 to 255) between `expected` and the part of `actual`
// of its size whose top-left corner is at `x`, `y`; 255 when that part lies outside `actual`.
double mean_difference(GdkPixbuf* expected, GdkPixbuf* actual, int x = 0, int y = 0);

}  // namespace tavix::test

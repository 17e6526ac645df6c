// Pictures of the screen compared as a person would: by their colours on average, so that
// renderers' rounding and a pulsing dot are tolerated, while another page or an empty one is not.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <memory>

namespace tavix::test {

using Picture = std::unique_ptr<GdkPixbuf, decltype(&g_object_unref)>;

// The PNG at `path`; empty when it cannot be read.
Picture read_picture(const std::filesystem::path& path);

// `picture` scaled smoothly to `width` × `height` pixels.
Picture scaled(GdkPixbuf* picture, int width, int height);

// The mean difference per colour channel (0 to 255) between `expected` and the part of `actual`
// of its size whose top-left corner is at `x`, `y`; 255 when that part lies outside `actual`.
double mean_difference(GdkPixbuf* expected, GdkPixbuf* actual, int x = 0, int y = 0);

}  // namespace tavix::test

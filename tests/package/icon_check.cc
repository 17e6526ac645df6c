// icon_check <png>...   Holds each image of the icon to how a desktop draws it over any
// background: its corners fully transparent, its centre fully opaque.
// icon_check --same <png> <png>   The two images have the same size and the same pixels (a
// committed bundle icon still drawn from the current vector source).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Unref {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using Image = std::unique_ptr<GdkPixbuf, Unref>;

Image load(const char* path) {
  GError* error = nullptr;
  Image image(gdk_pixbuf_new_from_file(path, &error));
  if (!image) {
    std::fprintf(stderr, "%s: %s\n", path, error->message);
    g_error_free(error);
  }
  return image;
}

int alpha_at(const GdkPixbuf* image, int x, int y) {
  const guint8* pixels = gdk_pixbuf_read_pixels(image);
  return pixels[y * gdk_pixbuf_get_rowstride(image) + x * gdk_pixbuf_get_n_channels(image) + 3];
}

// The problem with the image, or an empty text.
std::string corners_and_centre(const GdkPixbuf* image) {
  if (!gdk_pixbuf_get_has_alpha(image)) return "has no alpha channel";
  const int w = gdk_pixbuf_get_width(image);
  const int h = gdk_pixbuf_get_height(image);
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    if (int alpha = alpha_at(image, x, y); alpha != 0) {
      return "corner (" + std::to_string(x) + "," + std::to_string(y) + ") has alpha " +
             std::to_string(alpha);
    }
  }
  if (int alpha = alpha_at(image, w / 2, h / 2); alpha != 255) {
    return "centre has alpha " + std::to_string(alpha);
  }
  return {};
}

bool same_pixels(const GdkPixbuf* a, const GdkPixbuf* b) {
  const int h = gdk_pixbuf_get_height(a);
  const int row_bytes = gdk_pixbuf_get_width(a) * gdk_pixbuf_get_n_channels(a);
  if (gdk_pixbuf_get_width(b) != gdk_pixbuf_get_width(a) || gdk_pixbuf_get_height(b) != h ||
      gdk_pixbuf_get_n_channels(b) != gdk_pixbuf_get_n_channels(a)) {
    return false;
  }
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(gdk_pixbuf_read_pixels(a) + y * gdk_pixbuf_get_rowstride(a),
                    gdk_pixbuf_read_pixels(b) + y * gdk_pixbuf_get_rowstride(b), row_bytes)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--same") == 0) {
    Image a = load(argv[2]);
    Image b = load(argv[3]);
    if (!a || !b) return 1;
    if (same_pixels(a.get(), b.get())) return 0;
    std::fprintf(stderr, "%s and %s differ\n", argv[2], argv[3]);
    return 1;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: icon_check <png>... | icon_check --same <png> <png>\n");
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    Image image = load(argv[i]);
    std::string problem = image ? corners_and_centre(image.get()) : "cannot be read";
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", argv[i], problem.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}

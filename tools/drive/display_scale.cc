/*
 * Reads the leading whole number of GDK_SCALE and limits it to 1 through 8.
 */
#include "drive/display_scale.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tavix::gtk {

int display_scale() {
  const char* text = g_getenv("GDK_SCALE");
  // Stays 0 when nothing parses, which the clamp turns into 1.
  int scale = 0;
  if (text) std::from_chars(text, text + std::strlen(text), scale);
  return std::clamp(scale, 1, 8);
}

}  // namespace tavix::gtk

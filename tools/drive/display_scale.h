// The display scale GDK gives windows: a whole number in GDK_SCALE, else 1.
#pragma once

namespace tavix::gtk {

int display_scale();

}  // namespace tavix::gtk

// Whether web views composite their layers with the GPU. Where the only GL is a software
// renderer (virtual machines, remote desktops, machines without a GPU driver), compositing
// draws every frame of an animation on the CPU, while painting without it redraws only what
// changed; so the client composites on the GPU only where the display offers a hardware one.
#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <string>

namespace tavix::gtk {

// A hardware renderer (its GL_RENDERER text) composites; a software one, or no GL at all,
// does not.
bool use_gpu_compositing(const std::optional<std::string>& renderer);

// The GL renderer of the default display, asked once per process; nothing when the machine has
// no GPU device or no GL context can be made there.
const std::optional<std::string>& display_gl_renderer();

// The GL renderer an OpenGL ES context on `display` (X11 or Wayland) gets; nothing when no
// context can be made there.
std::optional<std::string> gl_renderer_of(GdkDisplay* display);

}  // namespace tavix::gtk

#include "gtk/web_content/gpu_compositing.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <algorithm>
#include <array>
#include <string_view>

#include "core/ascii.h"

namespace tavix::gtk {
namespace {

// GL_RENDERER texts of renderers that draw on the CPU, in lower case: Mesa's, the ones of
// Windows' and macOS's fallbacks, and the ones browsers ship.
constexpr std::array<std::string_view, 8> kSoftwareRenderers = {
    "llvmpipe",    "softpipe",            "swrast",      "software rasterizer",
    "swiftshader", "basic render driver", "gdi generic", "apple software renderer",
};

constexpr EGLenum kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in a GL header

EGLDisplay egl_display(GdkDisplay* display) {
  if (GDK_IS_X11_DISPLAY(display)) {
    return eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, gdk_x11_display_get_xdisplay(display),
                                 nullptr);
  }
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    return eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR,
                                 gdk_wayland_display_get_wl_display(display), nullptr);
  }
#endif
  return EGL_NO_DISPLAY;
}

// The renderer behind an OpenGL ES context on the display, made current without a surface.
std::optional<std::string> ask_renderer(EGLDisplay display) {
  using GetString = const unsigned char* (*)(EGLenum);
  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLConfig config;
  EGLint configs = 0;
  if (!eglBindAPI(EGL_OPENGL_ES_API) ||
      !eglChooseConfig(display, config_attributes, &config, 1, &configs) || configs < 1) {
    return std::nullopt;
  }
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) return std::nullopt;
  std::optional<std::string> renderer;
  auto get_string = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
  if (get_string && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    if (const unsigned char* text = get_string(kGlRenderer)) {
      renderer = reinterpret_cast<const char*>(text);
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(display, context);
  return renderer;
}

// A GPU driver offers a DRM render node; without one only software GL is possible, and asking
// for a renderer (which loads the GL driver) would cost a good part of the start-up.
bool has_render_node() {
  GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
  if (!devices) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(devices)) {
    found = found || g_str_has_prefix(name, "renderD");
  }
  g_dir_close(devices);
  return found;
}

bool is_software_renderer(std::string_view renderer) {
  const std::string lower = ascii_lower(renderer);
  return std::any_of(kSoftwareRenderers.begin(), kSoftwareRenderers.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

}  // namespace

bool use_gpu_compositing(const std::optional<std::string>& renderer) {
  return renderer && !renderer->empty() && !is_software_renderer(*renderer);
}

std::optional<std::string> gl_renderer_of(GdkDisplay* display) {
  if (!display) return std::nullopt;
  EGLDisplay egl = egl_display(display);
  // The display stays initialised: the web engine uses the same one.
  if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return std::nullopt;
  return ask_renderer(egl);
}

const std::optional<std::string>& display_gl_renderer() {
  static const std::optional<std::string> renderer =
      has_render_node() ? gl_renderer_of(gdk_display_get_default()) : std::nullopt;
  return renderer;
}

}  // namespace tavix::gtk

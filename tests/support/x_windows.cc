/*
 * Finds the windows of a process by reading properties from an X server. managed_windows_of()
 * takes the client list from the root window, then asks each client for its pid; both come as raw
 * bytes from window_property() and are read as longs.
 */
#include "x_windows.h"

namespace tavix::test {
namespace {

// A missing property gives -1, which matches no real pid.
long first_long(const std::string& bytes) {
  return bytes.size() >= sizeof(long) ? *reinterpret_cast<const long*>(bytes.data()) : -1;
}

}  // namespace

std::string window_property(Display* display, Window window, const char* name, long longs) {
  Atom type;
  int format = 0;
  unsigned long count = 0, remaining;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, longs, False,
                     AnyPropertyType, &type, &format, &count, &remaining, &data);
  std::string bytes;
  if (data) {
    // Xlib stores each 32-bit item in a long: three of them take 24 bytes where a long has 8, not
    // 12. Formats 8 and 16 give units of 1 and 2 bytes.
    const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    bytes.assign(reinterpret_cast<char*>(data), count * unit);
    XFree(data);
  }
  return bytes;
}

std::optional<Window> managed_window_of(Display* display, pid_t pid) {
  std::vector<Window> windows = managed_windows_of(display, pid);
  if (windows.empty()) return std::nullopt;
  return windows.front();
}

std::vector<Window> managed_windows_of(Display* display, pid_t pid) {
  // The list is read up to 1024 windows; later ones are not looked at.
  const std::string clients =
      window_property(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", 1024);
  std::vector<Window> windows;
  for (size_t at = 0; at + sizeof(long) <= clients.size(); at += sizeof(long)) {
    const auto client = static_cast<Window>(*reinterpret_cast<const long*>(clients.data() + at));
    if (first_long(window_property(display, client, "_NET_WM_PID", 1)) == pid) {
      windows.push_back(client);
    }
  }
  return windows;
}

}  // namespace tavix::test

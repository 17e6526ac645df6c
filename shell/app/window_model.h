// The one model of a window's frame that every backend feeds. Its inputs are what the user or
// the program asks of the window (maximise, un-maximise, full screen and back) and what the
// window manager did with it (the work area, the decorations, the window's state, its frame),
// each as and when it is known. It alone decides what to ask the window manager for next, and
// when: its answers are requests that the backend carries out in the order given.
//
// Frames here are the window's own area, as the toolkit lays it out (menu bar and page), in
// the screen's coordinates; the decorations (title bar, borders) lie around it. A request's
// origin is the outer top-left corner, decorations included.
//
// The rules every window manager here accepts:
// - the minimum size never reaches the room the work area leaves (a few pixels less);
// - a decorated window never asks for exactly the monitor's rectangle;
// - until the decorations are stated, they are assumed at least as large as any drawn;
// - the size limits are stated before asking to maximise;
// - centred puts the frame's outer top-left corner where the record's content rectangle,
//   centred in the work area, would start (then keeps the frame inside the work area);
// - leaving maximised or full screen asks for the normal frame again, fitted to the work area.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/platform.h"
#include "app/window_placement.h"
#include "core/config.h"

namespace tavix {

// The window manager's state of the window, as it last told.
struct WindowState {
  bool maximized = false;
  bool full_screen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// One thing to ask of the window manager.
struct WindowRequest {
  enum class Kind { kSizeLimits, kFrame, kMaximize, kUnmaximize, kFullScreen, kLeaveFullScreen };
  Kind kind = Kind::kFrame;
  // kFrame: where the outer top-left corner goes; nothing where the compositor places windows.
  std::optional<Point> origin;
  // kFrame: the window's own size. kSizeLimits: its least size.
  Size size;
  // kSizeLimits: its largest size, if it has one.
  std::optional<Size> maximum;
  friend bool operator==(const WindowRequest&, const WindowRequest&) = default;
};
using WindowRequests = std::vector<WindowRequest>;

// E.g. "limits 1280x727", "frame 240,90 1440x921", "frame 1440x921", "maximize".
std::string describe(const WindowRequest& request);
std::string describe(const WindowRequests& requests);

// What a window is built with: its record's sizes made the window's own, and what the desktop
// lets it do.
struct WindowTraits {
  Size size;
  std::optional<Size> minimum;
  std::optional<Size> maximum;
  // A fixed outer top-left corner; else centred, or placed by the window manager.
  std::optional<Point> position;
  bool centred = false;
  // The record's content size, which centring places (the page, without the menu bar).
  Size centred_size;
  bool decorated = true;
  bool maximizable = true;
  // False where the compositor places windows (Wayland): frames are asked for by size only.
  bool places_itself = true;
};

// The record's sizes are the page's: the window holds `chrome_height` above the page.
WindowTraits window_traits(const WindowConfig& config, int chrome_height, bool places_itself);

// No title bar or border of the desktops the client runs on is larger.
inline constexpr Insets kAssumedDecorations{.left = 4, .top = 48, .right = 4, .bottom = 4};
// How far the least size keeps below the room the work area leaves.
inline constexpr int kMinimumMargin = 4;

class WindowModel {
 public:
  explicit WindowModel(WindowTraits traits);

  // What the display and the window manager tell.
  // The work area of the monitor that holds the window, and that monitor's rectangle.
  WindowRequests room_changed(Rect work_area, Rect monitor);
  // What is drawn around the window's own area. Window managers state a maximised or full-
  // screen window's thinner frame too, even just after un-maximising: the largest stated holds.
  WindowRequests decorations_stated(Insets decorations);
  WindowRequests state_changed(WindowState now);
  // The window's own area now (its origin means nothing where the compositor places windows).
  WindowRequests configured(Rect content);

  // What the user or the program asks.
  // Before the window is first shown: its size limits and its first frame, centred if its
  // record says so.
  WindowRequests start();
  WindowRequests maximize();
  WindowRequests unmaximize();
  WindowRequests toggle_full_screen();
  WindowRequests enter_full_screen();
  WindowRequests leave_full_screen();

  WindowState state() const { return state_; }
  Insets decorations() const;
  // The frame the window returns to when neither maximised nor full screen, fitted to the
  // room it has now: its outer top-left corner (if it places itself) and its own size.
  WindowRequest normal_frame() const;

 private:
  enum class Place { kCentred, kAt, kAnywhere };
  struct Normal {
    Size size;
    Place place = Place::kAnywhere;
    Point content_origin;  // kAt
  };

  std::optional<ScreenRoom> room() const;
  std::optional<WindowRequest> limits() const;
  WindowRequests limits_if_changed();
  WindowRequests with_limits(WindowRequest request);
  WindowRequest fitted(const Normal& normal) const;
  Point outer_origin(Rect content) const;
  bool settled_normal() const;
  bool below_least(Size size) const;
  bool enlarging() const;
  WindowRequests restore();
  WindowRequests ask_for(WindowRequest frame);
  WindowRequests refit();
  void record(Rect content);

  const WindowTraits traits_;
  std::optional<Rect> work_area_;
  std::optional<Rect> monitor_;
  std::optional<Insets> stated_;
  WindowState state_;
  Normal normal_;
  std::optional<Rect> content_;
  std::optional<WindowRequest> stated_limits_;
  bool started_ = false;
  // Asked for and not yet told.
  bool maximizing_ = false;
  bool entering_full_screen_ = false;
  bool maximized_before_full_screen_ = false;
  // The frame asked for on the way back to normal, until the window has its size.
  std::optional<WindowRequest> restoring_;
  int restore_attempts_ = 0;
};

}  // namespace tavix

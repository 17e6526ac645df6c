#include "app/window_model.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tavix {
namespace {

// A window manager that keeps giving back a larger frame after that many requests is let be.
constexpr int kRestoreAttempts = 3;
// A normal frame this close to where it was asked for has not been moved by the user: the
// window manager states its borders late, and the frame's place is read through them.
constexpr int kLateBorderSlack = 8;

using Kind = WindowRequest::Kind;

WindowRequest request(Kind kind) {
  WindowRequest made;
  made.kind = kind;
  return made;
}

std::string text(Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

Insets largest(Insets a, Insets b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

std::string describe(const WindowRequest& request) {
  switch (request.kind) {
    case Kind::kSizeLimits:
      return "limits " + text(request.size) +
             (request.maximum ? ".." + text(*request.maximum) : std::string());
    case Kind::kFrame:
      return "frame " +
             (request.origin ? std::to_string(request.origin->x) + "," +
                                   std::to_string(request.origin->y) + " "
                             : std::string()) +
             text(request.size);
    case Kind::kMaximize: return "maximize";
    case Kind::kUnmaximize: return "unmaximize";
    case Kind::kFullScreen: return "full screen";
    case Kind::kLeaveFullScreen: return "leave full screen";
  }
  return "?";
}

std::string describe(const WindowRequests& requests) {
  std::string all;
  for (const WindowRequest& request : requests) all += (all.empty() ? "" : "; ") + describe(request);
  return all;
}

WindowTraits window_traits(const WindowConfig& config, int chrome_height, bool places_itself) {
  auto with_chrome = [&](Size page) { return Size{page.width, page.height + chrome_height}; };
  WindowTraits traits;
  traits.size = with_chrome(config.content_size());
  traits.position = config.position();
  traits.centred = config.center;
  traits.centred_size = config.content_size();
  traits.decorated = config.decorations;
  traits.maximizable = config.maximizable;
  traits.places_itself = places_itself;
  if (std::optional<Size> minimum = config.min_size()) traits.minimum = with_chrome(*minimum);
  if (std::optional<Size> maximum = config.max_size()) traits.maximum = with_chrome(*maximum);
  if (traits.position) traits.centred = false;
  return traits;
}

WindowModel::WindowModel(WindowTraits traits)
    : traits_(traits), normal_{traits.size, traits.centred ? Place::kCentred : Place::kAnywhere, {}} {}

Insets WindowModel::decorations() const {
  if (stated_) return *stated_;
  return traits_.decorated ? kAssumedDecorations : Insets{};
}

std::optional<ScreenRoom> WindowModel::room() const {
  if (!work_area_) return std::nullopt;
  return ScreenRoom{*work_area_, decorations()};
}

std::optional<WindowRequest> WindowModel::limits() const {
  if (!traits_.minimum && !traits_.maximum) return std::nullopt;
  WindowRequest limits = request(Kind::kSizeLimits);
  limits.maximum = traits_.maximum;
  if (traits_.minimum) {
    limits.size = *traits_.minimum;
    if (std::optional<ScreenRoom> now = room()) {
      // Window managers refuse to maximise a window whose least size is all the room there is.
      const Size most = room_for(*now);
      limits.size = {std::max(1, std::min(limits.size.width, most.width - kMinimumMargin)),
                     std::max(1, std::min(limits.size.height, most.height - kMinimumMargin))};
    }
  }
  return limits;
}

WindowRequests WindowModel::limits_if_changed() {
  std::optional<WindowRequest> now = limits();
  if (!started_ || !now || now == stated_limits_) return {};
  stated_limits_ = now;
  return {*now};
}

WindowRequests WindowModel::with_limits(WindowRequest then) {
  WindowRequests out;
  if (std::optional<WindowRequest> now = limits()) {
    stated_limits_ = now;
    out.push_back(*now);
  }
  out.push_back(then);
  return out;
}

Point WindowModel::outer_origin(Rect content) const {
  const Insets d = decorations();
  return {content.origin.x - d.left, content.origin.y - d.top};
}

WindowRequest WindowModel::fitted(const Normal& normal) const {
  WindowRequest frame = request(Kind::kFrame);
  frame.size = normal.size;
  std::optional<Point> origin;
  const std::optional<ScreenRoom> now = room();
  if (traits_.position) {
    origin = traits_.position;
  } else if (normal.place == Place::kAt) {
    origin = outer_origin({normal.content_origin, normal.size});
  } else if (normal.place == Place::kAnywhere && content_) {
    origin = outer_origin(*content_);
  }
  if (now) {
    if (normal.place == Place::kCentred && !traits_.position) {
      origin = centred_origin(now->work_area, traits_.centred_size);
    }
    const Rect kept = fit_frame({origin.value_or(now->work_area.origin), frame.size}, *now);
    frame.size = kept.size;
    if (origin) origin = kept.origin;
  }
  // A decorated window asking for the monitor's rectangle asks some window managers for full
  // screen.
  if (traits_.decorated && monitor_ && frame.size == monitor_->size) frame.size.height -= 1;
  if (traits_.places_itself) frame.origin = origin;
  return frame;
}

WindowRequest WindowModel::normal_frame() const { return fitted(normal_); }

bool WindowModel::enlarging() const {
  return state_.maximized || state_.full_screen || maximizing_ || entering_full_screen_;
}

bool WindowModel::settled_normal() const { return started_ && !enlarging(); }

WindowRequests WindowModel::ask_for(WindowRequest frame) {
  restoring_ = frame;
  restore_attempts_ = kRestoreAttempts;
  WindowRequests out = limits_if_changed();
  out.push_back(frame);
  return out;
}

WindowRequests WindowModel::restore() { return ask_for(normal_frame()); }

WindowRequests WindowModel::refit() {
  WindowRequests out = limits_if_changed();
  if (!settled_normal() || !content_ || !room()) return out;
  const Rect current{outer_origin(*content_), content_->size};
  const Size most = room_for(*room());
  const bool fits = traits_.places_itself
                        ? fit_frame(current, *room()) == current
                        : current.size.width <= most.width && current.size.height <= most.height;
  // A centred frame follows the work area and the decorations; any other only when it no
  // longer fits.
  if (fits && normal_.place != Place::kCentred) return out;
  const WindowRequest target = normal_frame();
  if (target.size == current.size && (!target.origin || target.origin == current.origin)) {
    return out;
  }
  WindowRequests asked = ask_for(target);
  out.insert(out.end(), asked.begin(), asked.end());
  return out;
}

WindowRequests WindowModel::room_changed(Rect work_area, Rect monitor) {
  if (work_area_ == work_area && monitor_ == monitor) return {};
  work_area_ = work_area;
  monitor_ = monitor;
  return refit();
}

WindowRequests WindowModel::decorations_stated(Insets decorations) {
  const Insets now = stated_ ? largest(*stated_, decorations) : decorations;
  if (stated_ == now) return {};
  stated_ = now;
  return refit();
}

WindowRequests WindowModel::state_changed(WindowState now) {
  const WindowState was = std::exchange(state_, now);
  if (now == was) return {};
  // A window manager that ignores the maximising withheld from it is overruled at once.
  if (now.maximized && !now.full_screen && !traits_.maximizable) {
    return {request(Kind::kUnmaximize)};
  }
  if (now.full_screen) {
    // Some window managers drop the maximised state for full screen.
    if (!was.full_screen && !entering_full_screen_) {
      maximized_before_full_screen_ = was.maximized || maximizing_;
    }
    entering_full_screen_ = false;
    maximizing_ = false;
    restoring_.reset();
    return {};
  }
  // On the way to full screen: what the window passes through is no un-maximising.
  if (entering_full_screen_) return {};
  if (was.full_screen) {
    if (now.maximized) return {};
    if (maximized_before_full_screen_) {
      maximizing_ = true;
      return with_limits(request(Kind::kMaximize));
    }
    return restore();
  }
  if (now.maximized) {
    maximizing_ = false;
    restoring_.reset();
    return {};
  }
  if (!was.maximized) return {};
  // Un-maximised, by the program or by the user through the window manager.
  maximizing_ = false;
  return restore();
}

bool WindowModel::below_least(Size size) const {
  const std::optional<WindowRequest> least = limits();
  return least && (size.width < least->size.width || size.height < least->size.height);
}

void WindowModel::record(Rect content) {
  // A frame below the least size is the toolkit's passing one, never the user's.
  if (below_least(content.size)) return;
  const WindowRequest expected = normal_frame();
  bool moved = false;
  if (expected.origin) {
    const Point at = outer_origin(content);
    moved = std::abs(at.x - expected.origin->x) > kLateBorderSlack ||
            std::abs(at.y - expected.origin->y) > kLateBorderSlack;
  }
  if (content.size == expected.size && !moved) return;
  // The user's frame, or one the window manager insists on.
  normal_ = {content.size, traits_.places_itself ? Place::kAt : normal_.place, content.origin};
}

WindowRequests WindowModel::configured(Rect content) {
  content_ = content;
  if (!settled_normal()) return {};
  if (restoring_) {
    if (content.size == restoring_->size) {
      restoring_.reset();
      return {};
    }
    // The window manager's own frame for the window, or a late one from before: a frame
    // larger than the one asked for, or below the least size, is asked back a few times; a
    // smaller one is the user's.
    const bool larger = content.size.width > restoring_->size.width ||
                        content.size.height > restoring_->size.height;
    if ((larger || below_least(content.size)) && restore_attempts_ > 0) {
      --restore_attempts_;
      WindowRequests out = limits_if_changed();
      out.push_back(*restoring_);
      return out;
    }
    restoring_.reset();
  }
  record(content);
  return {};
}

WindowRequests WindowModel::start() {
  started_ = true;
  WindowRequests out = limits_if_changed();
  out.push_back(normal_frame());
  return out;
}

WindowRequests WindowModel::maximize() {
  if (!traits_.maximizable || enlarging()) return {};
  maximizing_ = true;
  restoring_.reset();
  return with_limits(request(Kind::kMaximize));
}

WindowRequests WindowModel::unmaximize() {
  if (!state_.maximized && !maximizing_) return {};
  maximizing_ = false;
  return {request(Kind::kUnmaximize)};
}

WindowRequests WindowModel::toggle_full_screen() {
  return state_.full_screen || entering_full_screen_ ? leave_full_screen() : enter_full_screen();
}

WindowRequests WindowModel::enter_full_screen() {
  if (state_.full_screen || entering_full_screen_) return {};
  maximized_before_full_screen_ = state_.maximized || maximizing_;
  entering_full_screen_ = true;
  restoring_.reset();
  return {request(Kind::kFullScreen)};
}

WindowRequests WindowModel::leave_full_screen() {
  if (!state_.full_screen && !entering_full_screen_) return {};
  entering_full_screen_ = false;
  return {request(Kind::kLeaveFullScreen)};
}

}  // namespace tavix

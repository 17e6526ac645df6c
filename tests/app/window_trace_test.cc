// Recorded window managers replayed through the window model: every `*.trace` file in
// tests/app/window_traces/ is what one window manager told a window (and what the user did)
// during start, maximising, un-maximising, full screen and back and user resizes. The model is
// fed each event in turn, and every request it answers with is checked against the rules all
// window managers accept.
//
// A trace is text: `#` comment lines, the first one `# wm=<name> session=<x11|wayland>
// screen=<W>x<H>`; then one event a line, `<milliseconds> <event> <args...>`:
//   work_area X Y W H | extents L R T B | configure X Y W H (the window's own area)
//   state maximized|fullscreen|hidden|focused...|normal
//   user maximize|unmaximize|fullscreen|unfullscreen | user resize W H | user move X Y
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_model.h"
#include "core/config.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

// The client's window as the recorder's client has it: its menu bar above the page.
constexpr int kMenuBar = 21;

struct Header {
  std::string wm;
  bool wayland = false;
  Size screen;
};

std::optional<Header> parse_header(const std::string& line) {
  Header header;
  char session[16] = {};
  char wm[64] = {};
  if (std::sscanf(line.c_str(), "# wm=%63s session=%15s screen=%dx%d", wm, session,
                  &header.screen.width, &header.screen.height) != 4 ||
      header.screen.width <= 0 || header.screen.height <= 0) {
    return std::nullopt;
  }
  const std::string kind = session;
  if (kind != "x11" && kind != "wayland") return std::nullopt;
  header.wm = wm;
  header.wayland = kind == "wayland";
  return header;
}

std::string text(Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Replays one trace; the faults found, each with the line it was found at.
class Replay {
 public:
  Replay(const Header& header)
      : header_(header),
        monitor_{{0, 0}, header.screen},
        work_area_(monitor_),
        traits_(window_traits(make_config().windows.front(), kMenuBar, !header.wayland)),
        model_(traits_) {
    model_.room_changed(work_area_, monitor_);
  }

  void event(int line, const std::string& name, std::istringstream& args) {
    line_ = line;
    int a = 0, b = 0, c = 0, d = 0;
    if (name != "work_area" && name != "extents" && !started_) {
      started_ = true;
      check(model_.start());
    }
    if (name == "work_area" && (args >> a >> b >> c >> d) && c > 0 && d > 0) {
      work_area_ = {{a, b}, {c, d}};
      room_changed_ = true;
      check(model_.room_changed(work_area_, monitor_));
    } else if (name == "extents" && (args >> a >> b >> c >> d)) {
      const Insets before = model_.decorations();
      check(model_.decorations_stated({a, c, b, d}));
      if (model_.decorations() != before) room_changed_ = true;
    } else if (name == "configure" && (args >> a >> b >> c >> d) && c > 0 && d > 0) {
      follow_restore({{a, b}, {c, d}});
      check(model_.configured({{a, b}, {c, d}}));
    } else if (name == "state") {
      WindowState now;
      for (std::string flag; args >> flag;) {
        now.maximized |= flag == "maximized";
        now.full_screen |= flag == "fullscreen";
      }
      state(now);
    } else if (name == "user") {
      user(args);
    } else {
      fault("cannot read the event");
    }
  }

  const std::vector<std::string>& faults() const { return faults_; }

 private:
  void state(WindowState now) {
    const WindowState was = model_.state();
    const bool enlarged = was.maximized || was.full_screen;
    if (!enlarged && (now.maximized || now.full_screen)) {
      // What un-maximising is to return to.
      normal_ = model_.normal_frame();
      room_changed_ = false;
    }
    // Passing through normal on the way to full screen, or back to maximised from it, is no
    // return to the normal frame.
    const bool back = enlarged && !now.maximized && !now.full_screen && !entering_full_screen_ &&
                      !(was.full_screen && maximized_before_full_screen_);
    if (now.full_screen && !was.full_screen) {
      maximized_before_full_screen_ = was.maximized || entering_from_maximized_;
    }
    if (now.full_screen) entering_full_screen_ = false;
    expect_restore_ = back;
    check(model_.state_changed(now));
    if (expect_restore_) fault("left maximised or full screen without asking for the normal frame");
    expect_restore_ = false;
  }

  // A recorded window manager never answered the model's requests: where it put the window
  // back somewhere else than asked, the frames after it are its choice, as a user's would be.
  void follow_restore(Rect content) {
    if (!restore_asked_ || model_.state().maximized || model_.state().full_screen) return;
    const Insets d = model_.decorations();
    const Point outer{content.origin.x - d.left, content.origin.y - d.top};
    if (content.size != restore_asked_->size ||
        (restore_asked_->origin && outer != *restore_asked_->origin)) {
      shaped_by_user_ = true;
    }
    restore_asked_.reset();
  }

  void user(std::istringstream& args) {
    std::string what;
    args >> what;
    int a = 0, b = 0;
    if (what == "maximize") {
      check(model_.maximize());
    } else if (what == "unmaximize") {
      check(model_.unmaximize());
    } else if (what == "fullscreen") {
      if (!model_.state().full_screen) {
        entering_full_screen_ = true;
        entering_from_maximized_ = model_.state().maximized;
      }
      check(model_.enter_full_screen());
    } else if (what == "unfullscreen") {
      check(model_.leave_full_screen());
    } else if ((what == "resize" || what == "move") && (args >> a >> b)) {
      shaped_by_user_ = true;
    } else {
      fault("cannot read the user's action");
    }
  }

  void check(const WindowRequests& requests) {
    for (const WindowRequest& request : requests) check(request);
  }

  void check(const WindowRequest& request) {
    const Insets decorations = model_.decorations();
    const Size room = room_for({work_area_, decorations});
    switch (request.kind) {
      case WindowRequest::Kind::kSizeLimits:
        limits_ = request;
        if (request.size.width >= room.width || request.size.height >= room.height) {
          fault("least size " + text(request.size) + " reaches the room " + text(room));
        }
        return;
      case WindowRequest::Kind::kMaximize:
        if (!limits_ || limits_->size.width >= room.width || limits_->size.height >= room.height) {
          fault("maximise asked without size limits that fit the room " + text(room));
        }
        return;
      case WindowRequest::Kind::kFrame: break;
      default: return;
    }
    const std::string asked = describe(request);
    if (request.size.width > room.width || request.size.height > room.height) {
      fault(asked + " is larger than the room " + text(room));
    }
    if (request.size == monitor_.size) fault(asked + ": the monitor's rectangle");
    if (request.origin.has_value() == header_.wayland) fault(asked + ": place wrongly given");
    const Size outer{request.size.width + decorations.left + decorations.right,
                     request.size.height + decorations.top + decorations.bottom};
    if (request.origin) {
      const Rect frame{*request.origin, outer};
      if (fit_frame({frame.origin, request.size}, {work_area_, decorations}).origin !=
          frame.origin) {
        fault(asked + " lies outside the work area");
      }
    }
    if (!expect_restore_) return;
    expect_restore_ = false;
    restore_asked_ = request;
    if (!shaped_by_user_ && request.origin &&
        *request.origin != fit_frame({centred_origin(work_area_, traits_.centred_size), request.size},
                                     {work_area_, decorations})
                               .origin) {
      fault(asked + " is not centred in the work area");
    }
    if (normal_ && !room_changed_ && request != *normal_) {
      fault(asked + " is not the normal frame " + describe(*normal_));
    }
  }

  void fault(const std::string& what) {
    faults_.push_back("line " + std::to_string(line_) + ": " + what);
  }

  const Header header_;
  const Rect monitor_;
  Rect work_area_;
  const WindowTraits traits_;
  WindowModel model_;
  int line_ = 0;
  bool started_ = false;
  bool shaped_by_user_ = false;
  bool expect_restore_ = false;
  bool maximized_before_full_screen_ = false;
  bool entering_full_screen_ = false;
  bool entering_from_maximized_ = false;
  bool room_changed_ = false;
  std::optional<WindowRequest> limits_;
  std::optional<WindowRequest> normal_;
  std::optional<WindowRequest> restore_asked_;
  std::vector<std::string> faults_;
};

// The faults of the trace in `text`, or why it cannot be read.
std::vector<std::string> replay(std::istream& text) {
  std::string line;
  if (!std::getline(text, line)) return {"empty trace"};
  std::optional<Header> header = parse_header(line);
  if (!header) return {"line 1: not `# wm=<name> session=<x11|wayland> screen=<W>x<H>`"};
  Replay replay(*header);
  for (int number = 2; std::getline(text, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    long milliseconds = 0;
    std::string event;
    if (!(fields >> milliseconds >> event)) {
      return {"line " + std::to_string(number) + ": not `<milliseconds> <event> <args...>`"};
    }
    replay.event(number, event, fields);
  }
  return replay.faults();
}

TEST(WindowTraces, EveryRecordedWindowManagerGetsOnlyRequestsItAccepts) {
  std::vector<fs::path> traces;
  for (const fs::directory_entry& entry : fs::directory_iterator(TAVIX_WINDOW_TRACES)) {
    if (entry.path().extension() == ".trace") traces.push_back(entry.path());
  }
  ASSERT_FALSE(traces.empty()) << "no traces in " << TAVIX_WINDOW_TRACES;
  for (const fs::path& trace : traces) {
    std::ifstream file(trace);
    for (const std::string& fault : replay(file)) {
      ADD_FAILURE() << trace.filename().string() << ", " << fault;
    }
  }
}

TEST(WindowTraces, AFaultyRequestOrAnUnreadableTraceIsReported) {
  struct Case {
    const char* name;
    const char* trace;
    const char* fault;  // the first one
  } cases[] = {
      {"no header", "0 state normal\n",
       "line 1: not `# wm=<name> session=<x11|wayland> screen=<W>x<H>`"},
      {"a bad session", "# wm=x session=mir screen=800x600\n",
       "line 1: not `# wm=<name> session=<x11|wayland> screen=<W>x<H>`"},
      {"a line without its time", "# wm=x session=x11 screen=1920x1080\nstate normal\n",
       "line 2: not `<milliseconds> <event> <args...>`"},
      {"an unknown event", "# wm=x session=x11 screen=1920x1080\n5 explode\n",
       "line 2: cannot read the event"},
      {"a configure short of its size", "# wm=x session=x11 screen=1920x1080\n5 configure 1 2\n",
       "line 2: cannot read the event"},
      {"a user's action unknown", "# wm=x session=x11 screen=1920x1080\n5 user jump\n",
       "line 2: cannot read the user's action"},
  };
  for (const Case& c : cases) {
    std::istringstream text(c.trace);
    std::vector<std::string> faults = replay(text);
    ASSERT_FALSE(faults.empty()) << c.name;
    EXPECT_EQ(faults.front(), c.fault) << c.name;
  }
}

}  // namespace
}  // namespace tavix

#include "app/window_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config.h"

namespace tavix {
namespace {

// The client's window: a 1440×900 page at least 1280×720, under a 21-pixel menu bar.
constexpr int kMenuBar = 21;
// A 37-pixel title bar and nothing else, as mutter and KWin draw it.
constexpr Insets kTitleBar{0, 37, 0, 0};
constexpr Rect kHd{{0, 0}, {1920, 1080}};
constexpr Rect kLaptop{{0, 0}, {1366, 768}};

WindowTraits traits(bool places_itself = true) {
  Config config = make_config();
  return window_traits(config.windows.front(), kMenuBar, places_itself);
}

// A model told the room and, if given, the decorations, then started.
struct Started {
  explicit Started(Rect screen, std::optional<Insets> decorations = kTitleBar,
                   WindowTraits with = traits(), std::optional<Rect> work_area = std::nullopt)
      : model(with) {
    model.room_changed(work_area.value_or(screen), screen);
    if (decorations) model.decorations_stated(*decorations);
    first = describe(model.start());
  }
  // Maximised as the start-up hook does, the window manager carrying it out.
  Started& maximised(Rect content) {
    model.maximize();
    model.state_changed({.maximized = true});
    model.configured(content);
    return *this;
  }
  WindowModel model;
  std::string first;
};

TEST(WindowModel, StartsWithLimitsBelowTheRoomAndCentred) {
  struct Case {
    const char* name;
    Rect screen;
    std::optional<Insets> decorations;
    Rect work_area;
    const char* expected;
  } cases[] = {
      {"roomy: the record's sizes, the frame's corner where the centred page would start", kHd, kTitleBar, kHd,
       "limits 1280x741; frame 240,90 1440x921"},
      {"1366x768: the least size keeps clear of the room, the frame fills it", kLaptop,
       kTitleBar, kLaptop, "limits 1280x727; frame 0,0 1366x731"},
      {"decorations not stated yet: assumed large", kLaptop, std::nullopt, kLaptop,
       "limits 1280x712; frame 0,0 1358x716"},
      {"a panel at the top", kLaptop, kTitleBar, {{0, 27}, {1366, 741}},
       "limits 1280x700; frame 0,27 1366x704"},
      {"borders on a 1024x768 screen", {{0, 0}, {1024, 768}}, Insets{1, 22, 1, 4},
       {{0, 0}, {1024, 768}}, "limits 1018x738; frame 0,0 1022x742"},
      {"no decorations stated: never the monitor's rectangle", kLaptop, Insets{}, kLaptop,
       "limits 1280x741; frame 0,0 1366x767"},
      {"a second monitor to the right", {{1920, 0}, {1920, 1080}}, kTitleBar,
       {{1920, 0}, {1920, 1080}}, "limits 1280x741; frame 2160,90 1440x921"},
  };
  for (const Case& c : cases) {
    Started started(c.screen, c.decorations, traits(), c.work_area);
    EXPECT_EQ(started.first, c.expected) << c.name;
  }
}

TEST(WindowModel, StatesTheLimitsBeforeAskingToMaximise) {
  Started started(kLaptop, std::nullopt);
  EXPECT_EQ(describe(started.model.maximize()), "limits 1280x712; maximize");
  // Asked already, or maximised: nothing more.
  EXPECT_EQ(describe(started.model.maximize()), "");
  started.model.state_changed({.maximized = true});
  EXPECT_EQ(describe(started.model.maximize()), "");
}

// KWin maximises with the limits in force and does not refit when they change: they must fit
// before the title bar is known, and as it becomes known.
TEST(WindowModel, LimitsFollowDecorationsStatedLateAndNeverReachTheRoom) {
  Started started(kLaptop, std::nullopt);
  started.maximised({{0, 37}, {1366, 731}});
  EXPECT_EQ(describe(started.model.decorations_stated(kTitleBar)), "limits 1280x727");
  // A thinner frame stated for the maximised window changes nothing.
  EXPECT_EQ(describe(started.model.decorations_stated(Insets{})), "");
  EXPECT_EQ(describe(started.model.room_changed({{0, 0}, {1366, 740}}, kLaptop)),
            "limits 1280x699");
}

TEST(WindowModel, UnmaximisingReturnsToTheNormalFrame) {
  struct Case {
    const char* name;
    // What happened while the window was normal, before it was maximised.
    std::function<void(WindowModel&)> before;
    const char* expected;
  } cases[] = {
      {"the centred start frame", [](WindowModel&) {}, "frame 240,90 1440x921"},
      {"resized by the user",
       [](WindowModel& m) { m.configured({{240, 98}, {1600, 1000}}); },
       "frame 240,43 1600x1000"},
      {"moved by the user", [](WindowModel& m) { m.configured({{100, 137}, {1440, 921}}); },
       "frame 100,100 1440x921"},
      {"resized past the work area: fitted", [](WindowModel& m) {
         m.configured({{500, 400}, {1900, 1000}});
       }, "frame 20,43 1900x1000"},
      {"a few pixels off, as borders stated late read: still centred",
       [](WindowModel& m) { m.configured({{241, 128}, {1440, 921}}); }, "frame 240,90 1440x921"},
  };
  for (const Case& c : cases) {
    Started started(kHd);
    started.model.configured({{240, 127}, {1440, 921}});
    c.before(started.model);
    started.maximised({{0, 37}, {1920, 1043}});
    EXPECT_EQ(describe(started.model.unmaximize()), "unmaximize") << c.name;
    // The window manager's own frame may come first.
    started.model.configured({{0, 37}, {1920, 1043}});
    EXPECT_EQ(describe(started.model.state_changed({})), c.expected) << c.name;
  }
}

TEST(WindowModel, AsksAgainForAFrameTheWindowManagerEnlargesButLetsTheUserShrinkIt) {
  Started started(kHd);
  started.maximised({{0, 37}, {1920, 1043}});
  ASSERT_EQ(describe(started.model.state_changed({})), "frame 240,90 1440x921");
  // A late frame at the maximised size: asked back, a few times only.
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(describe(started.model.configured({{0, 37}, {1920, 1043}})), "frame 240,90 1440x921")
        << attempt;
  }
  EXPECT_EQ(describe(started.model.configured({{0, 37}, {1920, 1043}})), "");

  Started shrunk(kHd);
  shrunk.maximised({{0, 37}, {1920, 1043}});
  shrunk.model.state_changed({});
  EXPECT_EQ(describe(shrunk.model.configured({{240, 98}, {1300, 800}})), "");
  EXPECT_EQ(describe(shrunk.model.normal_frame()), "frame 240,61 1300x800");

  // GTK on Wayland passes through a size of its own, below the least size: nobody's choice.
  Started passing(kHd, kTitleBar, traits(false));
  passing.maximised({{}, {1920, 1043}});
  passing.model.state_changed({});
  EXPECT_EQ(describe(passing.model.configured({{}, {268, 200}})), "frame 1440x921");
  EXPECT_EQ(describe(passing.model.configured({{}, {1440, 921}})), "");
  EXPECT_EQ(describe(passing.model.normal_frame()), "frame 1440x921");
}

// The user maximises and restores through the window manager's title bar: the same.
TEST(WindowModel, UnmaximisedByTheWindowManagerReturnsToTheNormalFrameToo) {
  Started started(kHd);
  started.model.configured({{240, 98}, {1600, 1000}});
  started.model.state_changed({.maximized = true});
  started.model.configured({{0, 37}, {1920, 1043}});
  // Kept whole inside the work area, title bar included.
  EXPECT_EQ(describe(started.model.state_changed({})), "frame 240,43 1600x1000");
}

// openbox states the normal window's borders only after un-maximising: a centred frame that
// fits stays where it is, and one that no longer fits is moved inside the work area.
TEST(WindowModel, ACentredFrameStaysCentredAsDecorationsAreStatedLate) {
  Started started(kHd, Insets{0, 22, 0, 0});
  started.maximised({{0, 22}, {1920, 1058}});
  ASSERT_EQ(describe(started.model.state_changed({})), "frame 240,90 1440x921");
  // The window manager drew a 1-pixel border left of the window's own area.
  started.model.configured({{241, 112}, {1440, 921}});
  EXPECT_EQ(describe(started.model.decorations_stated({1, 22, 1, 4})), "");

  Started laptop(kLaptop, Insets{0, 22, 0, 0});
  laptop.maximised({{0, 22}, {1366, 746}});
  ASSERT_EQ(describe(laptop.model.state_changed({})), "frame 0,0 1366x746");
  laptop.model.configured({{0, 22}, {1366, 746}});
  EXPECT_EQ(describe(laptop.model.decorations_stated({0, 37, 0, 0})), "limits 1280x727; frame 0,0 1366x731");
}

TEST(WindowModel, FullScreenAndBackReturnsToWhatTheWindowWas) {
  struct Case {
    const char* name;
    bool maximised_before;
    // The window manager's states on the way in and out.
    std::vector<WindowState> states;
    const char* expected;  // what the model asks as the window leaves full screen
  } cases[] = {
      {"maximised, kept maximised by the window manager", true,
       {{.maximized = true, .full_screen = true}, {.maximized = true}}, ""},
      {"maximised, the maximised state dropped on the way in and not brought back", true,
       {{}, {.full_screen = true}, {}}, "limits 1280x741; maximize"},
      {"normal", false, {{.full_screen = true}, {}}, "frame 240,90 1440x921"},
  };
  for (const Case& c : cases) {
    Started started(kHd);
    started.model.configured({{240, 127}, {1440, 921}});
    if (c.maximised_before) started.maximised({{0, 37}, {1920, 1043}});
    EXPECT_EQ(describe(started.model.toggle_full_screen()), "full screen") << c.name;
    std::string last;
    for (const WindowState& state : c.states) {
      if (!state.full_screen) EXPECT_EQ(describe(started.model.configured({{0, 0}, {1920, 1080}})), "");
      last = describe(started.model.state_changed(state));
      if (state.full_screen) {
        EXPECT_EQ(last, "") << c.name;
        EXPECT_EQ(describe(started.model.toggle_full_screen()), "leave full screen") << c.name;
      }
    }
    EXPECT_EQ(last, c.expected) << c.name;
    // Maximised again and back, whichever way: the frame the window started with.
    started.model.maximize();
    started.model.state_changed({.maximized = true});
    EXPECT_EQ(describe(started.model.state_changed({})), "frame 240,90 1440x921") << c.name;
  }
}

TEST(WindowModel, NeitherMaximisesFromFullScreenNorOverAWithheldMaximise) {
  Started started(kHd);
  started.model.enter_full_screen();
  started.model.state_changed({.full_screen = true});
  EXPECT_EQ(describe(started.model.maximize()), "");

  WindowTraits fixed = traits();
  fixed.maximizable = false;
  Started withheld(kHd, kTitleBar, fixed);
  EXPECT_EQ(describe(withheld.model.maximize()), "");
  EXPECT_EQ(describe(withheld.model.state_changed({.maximized = true})), "unmaximize");
}

TEST(WindowModel, OnWaylandAsksForSizesOnlyFittedToTheMonitorWithItsTitleBar) {
  Started started(kLaptop, std::nullopt, traits(false));
  EXPECT_EQ(started.first, "limits 1280x712; frame 1358x716");
  started.maximised({{}, {1366, 731}});
  EXPECT_EQ(describe(started.model.decorations_stated(kTitleBar)), "limits 1280x727");
  EXPECT_EQ(describe(started.model.state_changed({})), "frame 1366x731");
  // The compositor's own place is kept; the size is not.
  EXPECT_EQ(describe(started.model.configured({{}, {1366, 805}})), "frame 1366x731");
}

TEST(WindowModel, ANormalWindowIsFittedAgainWhenTheRoomShrinks) {
  Started started(kHd);
  started.model.configured({{100, 137}, {1600, 1000}});
  EXPECT_EQ(describe(started.model.room_changed(kLaptop, kLaptop)),
            "limits 1280x727; frame 0,0 1366x731");
  // Where it still fits, the user's frame stays.
  Started fits(kHd);
  fits.model.configured({{100, 137}, {1300, 800}});
  EXPECT_EQ(describe(fits.model.room_changed({{0, 0}, {1920, 1040}}, kHd)), "");
}

}  // namespace
}  // namespace tavix

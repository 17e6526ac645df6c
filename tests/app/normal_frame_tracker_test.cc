#include "app/normal_frame_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

constexpr Rect kStart{{560, 350}, {1440, 900}};
constexpr Rect kUsers{{100, 80}, {1600, 1000}};
constexpr Rect kMaximized{{0, 25}, {2560, 1575}};
constexpr Rect kScreen{{0, 0}, {2560, 1600}};

constexpr FrameState kNormal{};
constexpr FrameState kMaximizedState{.maximized = true};
constexpr FrameState kFull{.full_screen = true};
constexpr FrameState kMaximizedAndFull{.maximized = true, .full_screen = true};

struct Step {
  enum Kind { kMove, kMaximize, kUnmaximize, kFullScreen, kConfigure, kEnlargedConfigure, kState } kind;
  Rect frame{};
  FrameState state{};
};
Step move(Point to) { return {Step::kMove, {to, {}}}; }
Step maximize(Rect current) { return {Step::kMaximize, current}; }
Step unmaximize() { return {Step::kUnmaximize}; }
Step full_screen() { return {Step::kFullScreen}; }
Step configure(Rect frame) { return {Step::kConfigure, frame}; }
Step enlarged(Rect frame) { return {Step::kEnlargedConfigure, frame}; }
Step state(FrameState now) { return {Step::kState, {}, now}; }

std::string text(const std::optional<Rect>& frame) {
  if (!frame) return "none";
  return std::to_string(frame->origin.x) + "," + std::to_string(frame->origin.y) + " " +
         std::to_string(frame->size.width) + "x" + std::to_string(frame->size.height);
}

struct Replay {
  std::optional<Rect> restored;  // what the last state report asked the window to go back to
  int put_backs = 0;             // configured frames answered with the frame to go back to
  std::optional<Rect> normal;
};

Replay replay_steps(const std::vector<Step>& steps) {
  NormalFrameTracker tracker;
  Replay replay;
  auto configured = [&](Rect frame, bool enlarged) {
    if (tracker.configured(frame, enlarged)) ++replay.put_backs;
  };
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kMove: tracker.move_requested(step.frame.origin); break;
      case Step::kMaximize: tracker.maximize_requested(step.frame); break;
      case Step::kUnmaximize: tracker.unmaximize_requested(); break;
      case Step::kFullScreen: tracker.full_screen_requested(); break;
      case Step::kConfigure: configured(step.frame, false); break;
      case Step::kEnlargedConfigure: configured(step.frame, true); break;
      case Step::kState: replay.restored = tracker.state_changed(step.state); break;
    }
  }
  replay.normal = tracker.normal_frame();
  return replay;
}

TEST(NormalFrameTracker, KeepsTheFrameToReturnToAcrossMaximisingAndFullScreen) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::optional<Rect> restored;  // what the last state report asks the window to go back to
    std::optional<Rect> normal;
  } cases[] = {
      {"maximised and un-maximised",
       {configure(kStart), maximize(kStart), configure(kMaximized), state(kMaximizedState),
        configure(kMaximized), state(kNormal)},
       kStart, kStart},
      {"maximised before a move was carried out",
       {configure({{0, 0}, {1440, 900}}), move(kStart.origin), maximize({{0, 0}, {1440, 900}}),
        state(kMaximizedState), state(kNormal)},
       kStart, kStart},
      {"maximised by the window manager after a resize",
       {configure(kStart), configure(kUsers), state(kMaximizedState), configure(kMaximized),
        state(kNormal)},
       kUsers, kUsers},
      {"maximised frame configured before the state report",
       {configure(kStart), enlarged(kMaximized), state(kMaximizedState), state(kNormal)},
       kStart, kStart},
      {"un-maximised with no frame known", {state(kMaximizedState), state(kNormal)}, std::nullopt,
       std::nullopt},
      {"still maximised", {configure(kStart), maximize(kStart), state(kMaximizedState)}, std::nullopt, kStart},
      // The window manager drops the maximised state for full screen; on the way back the
      // screen-sized frame comes before the maximised state does.
      {"full screen and back, maximised state dropped meanwhile",
       {configure(kStart), maximize(kStart), state(kMaximizedState), state(kFull), configure(kScreen),
        state(kNormal), configure(kMaximized), state(kMaximizedState), state(kNormal)},
       kStart, kStart},
      {"full screen entered from maximised, maximised state dropped",
       {configure(kStart), maximize(kStart), state(kMaximizedState), state(kFull)}, std::nullopt, kStart},
      {"full screen and back, maximised state kept",
       {configure(kStart), maximize(kStart), state(kMaximizedState), state(kMaximizedAndFull),
        configure(kScreen), state(kMaximizedState), configure(kMaximized), state(kNormal)},
       kStart, kStart},
      // Asked for full screen, the window manager drops the maximised state in a report of its
      // own, before it reports full screen.
      {"full screen asked for, maximised state dropped first",
       {configure(kStart), maximize(kStart), state(kMaximizedState), configure(kMaximized), full_screen(),
        state(kNormal), configure(kScreen), state(kFull), configure(kScreen), state(kNormal),
        configure(kMaximized), state(kMaximizedState), state(kNormal)},
       kStart, kStart},
      {"full screen asked for as a normal window and back",
       {configure(kUsers), full_screen(), state(kFull), configure(kScreen), state(kNormal)},
       kUsers, kUsers},
      {"full screen and back in one report",
       {configure(kStart), maximize(kStart), state(kMaximizedState), state(kFull), configure(kScreen),
        state(kMaximizedState), state(kNormal)},
       kStart, kStart},
      {"full screen while maximising",
       {configure(kStart), maximize(kStart), state(kFull), configure(kScreen), state(kNormal),
        configure(kMaximized), state(kMaximizedState), state(kNormal)},
       kStart, kStart},
      {"full screen and back as a normal window",
       {configure(kUsers), state(kFull), configure(kScreen), state(kNormal)}, kUsers, kUsers},
      {"maximise asked for in full screen", {configure(kStart), state(kFull), maximize(kScreen)},
       std::nullopt, kStart},
      {"resized after un-maximising",
       {configure(kStart), maximize(kStart), state(kMaximizedState), state(kNormal), configure(kUsers)},
       kStart, kUsers},
      // A window manager that leaves the window un-maximised after full screen: once the user
      // asks for something, frames count again.
      {"not maximised again after full screen, then un-maximised",
       {configure(kStart), maximize(kStart), state(kMaximizedState), state(kFull), state(kNormal),
        configure(kScreen), unmaximize(), configure(kUsers)},
       std::nullopt, kUsers},
  };
  for (const Case& c : cases) {
    const Replay replay = replay_steps(c.steps);
    EXPECT_EQ(text(replay.restored), text(c.restored)) << c.name;
    EXPECT_EQ(text(replay.normal), text(c.normal)) << c.name;
  }
}

// After un-maximising, the window manager may still apply a maximised or full-screen frame of
// its own; the window is put back until it holds its normal frame, but never against the user.
TEST(NormalFrameTracker, PutsTheWindowBackOverLateEnlargedFrames) {
  const std::vector<Step> unmaximised_after_full_screen = {
      configure(kStart),  maximize(kStart),   state(kMaximizedState),        state(kFull),
      configure(kScreen), state(kMaximizedState), configure(kMaximized), state(kNormal)};
  auto then = [&](std::vector<Step> more) {
    std::vector<Step> steps = unmaximised_after_full_screen;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int put_backs;
    std::optional<Rect> normal;
  } cases[] = {
      {"full-screen frame after the normal one", then({configure(kStart), configure(kScreen)}), 1,
       kStart},
      {"maximised frame before the normal one",
       then({configure({kStart.origin, kMaximized.size}), configure(kStart)}), 1, kStart},
      {"resized by the user", then({configure(kStart), configure(kUsers), configure(kScreen)}), 0,
       kScreen},
      {"a window manager that insists",
       then({configure(kScreen), configure(kScreen), configure(kScreen), configure(kScreen),
             configure(kScreen), configure(kScreen), configure(kScreen)}),
       5, kScreen},
      {"maximised again", then({maximize(kStart), configure(kMaximized)}), 0, kStart},
      {"maximised again before the normal frame came back",
       then({maximize({kStart.origin, kMaximized.size}), configure(kMaximized)}), 0, kStart},
  };
  for (const Case& c : cases) {
    const Replay replay = replay_steps(c.steps);
    EXPECT_EQ(replay.put_backs, c.put_backs) << c.name;
    EXPECT_EQ(text(replay.normal), text(c.normal)) << c.name;
  }
}

// On a screen too small for it, the frame kept is the one asked for, and the window goes back to
// the part of it that fits the room it has then.
TEST(NormalFrameTracker, GoesBackToTheFrameFittedToItsRoom) {
  const Rect centred{{-37, -66}, {1440, 928}};
  const ScreenRoom laptop{{{0, 0}, {1366, 768}}, {1, 24, 1, 5}};
  const Rect fitted{{0, 0}, {1364, 739}};
  const Rect maximized{{0, 24}, {1366, 739}};
  NormalFrameTracker tracker;
  tracker.room_changed(laptop);
  tracker.move_requested(centred.origin);
  tracker.maximize_requested(centred);
  tracker.state_changed(kMaximizedState);
  tracker.configured(maximized, true);
  EXPECT_EQ(text(tracker.state_changed(kNormal)), text(fitted));
  // A late maximised frame is overruled with the fitted frame, which is then the normal one.
  EXPECT_EQ(text(tracker.configured(maximized, false)), text(fitted));
  EXPECT_EQ(text(tracker.configured(fitted, false)), "none");
  EXPECT_EQ(text(tracker.normal_frame()), text(fitted));
}

TEST(NormalFrameTracker, RefusesToMaximizeFromFullScreen) {
  NormalFrameTracker tracker;
  EXPECT_TRUE(tracker.maximize_requested(kStart));
  tracker.state_changed(kFull);
  EXPECT_FALSE(tracker.maximize_requested(kScreen));
}

}  // namespace
}  // namespace tavix

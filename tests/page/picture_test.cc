// The picture check: every page and every console view, rendered whole in the real engine
// with its animations held still, against its approved picture in tests/page/pictures/ (half
// size). What the text tests cannot see fails here: a colour, a highlight, a size, a layout.
// On a difference the new picture and a difference picture (changes in red) are written under
// the build's tests/page/pictures/. After an intended change,
//   TAVIX_APPROVE_PICTURES=1 build/tests/page/tavix_page_tests --gtest_filter='Pictures/*'
// makes the pictures that differ the approved ones.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console_views.h"
#include "page_harness.h"
#include "picture.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

constexpr long kAllowedDifferingPixels = 4;
constexpr int kViewportHeight = 900;

struct Shot {
  std::string name;  // the approved picture's file name, without ".png"
  std::string page;
  int width;
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.page << " at " << shot.width; }

std::vector<Shot> shots() {
  std::vector<Shot> all = {
      {"index", "index.html", 1440},
      {"download", "download.html", 1440},
      {"mobile_h5", "mobile/h5.html", 1440},
      {"mobile_android", "mobile/android.html", 1440},
      {"mobile_miniapp", "mobile/miniapp.html", 1440},
      {"login", "client/login.html", 1440},
  };
  for (int width : {1440, 1280}) {
    for (std::string view : kConsoleViews) {
      std::string name = "console_" + view + "_" + std::to_string(width);
      std::replace(name.begin(), name.end(), '-', '_');
      all.push_back({name, "client/dashboard.html#" + view, width});
    }
  }
  return all;
}

// Finite animations and transitions jump to their end, endless ones stop at their first frame;
// nothing has the focus (no caret) and the document is scrolled to its top.
constexpr const char* kHoldStill = R"JS(
  (function () {
    if (document.activeElement && document.activeElement !== document.body) {
      document.activeElement.blur();
    }
    window.scrollTo(0, 0);
    document.getAnimations().forEach(function (a) {
      if (a.effect && a.effect.getComputedTiming().endTime !== Infinity) {
        a.finish();
      } else {
        a.pause();
        a.currentTime = 0;
      }
    });
    return true;
  })()
)JS";

// How much taller the viewport must be for no inner scroller (the console's view) to scroll.
constexpr const char* kHiddenHeight = R"JS(
  (function () {
    var extra = 0;
    document.querySelectorAll('body *').forEach(function (e) {
      if (/auto|scroll/.test(getComputedStyle(e).overflowY)) {
        extra = Math.max(extra, e.scrollHeight - e.clientHeight);
      }
    });
    return extra;
  })()
)JS";

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

class PagePictureTest : public PageTest, public ::testing::WithParamInterface<Shot> {
 protected:
  // The page as a whole, in full, once it stands still and nothing hovers over it.
  Picture render_whole(int width) {
    move_pointer(2559, 1599);  // away from the window, which sits at the screen's top left
    (void)eval_async<bool>("await document.fonts.ready; return true;");
    eval(kHoldStill);
    for (int round = 0; round < 4; ++round) {
      int extra = eval<int>(kHiddenHeight);
      if (extra <= 0) break;
      set_window_size(width, eval<int>("innerHeight") + extra);
      eval(kHoldStill);
    }
    // Two frames, so that the held state is what is painted.
    (void)eval_async<bool>(
        "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));"
        "return true;");
    Surface surface = snapshot();
    if (!surface) return Picture();
    return half_size_picture(surface.get());
  }

 private:
  Surface snapshot() {
    // Shared with the callback, which may come after a timeout gave up on it.
    struct Pending {
      Surface surface;
      bool done = false;
    };
    auto pending = std::make_shared<Pending>();
    webkit_web_view_get_snapshot(
        web_view(), WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::shared_ptr<Pending>> state(
              static_cast<std::shared_ptr<Pending>*>(data));
          (*state)->surface.reset(
              webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
          (*state)->done = true;
        },
        new std::shared_ptr<Pending>(pending));
    EXPECT_TRUE(wait_until([&] { return pending->done; }, milliseconds(20000)))
        << "no snapshot came";
    EXPECT_TRUE(pending->surface) << "the web view gave no picture";
    return std::move(pending->surface);
  }
};

TEST_P(PagePictureTest, LooksAsApproved) {
  const Shot& shot = GetParam();
  set_window_size(shot.width, kViewportHeight);
  load(shot.page);
  Picture seen = render_whole(shot.width);
  ASSERT_TRUE(seen);

  const std::filesystem::path approved_path =
      std::filesystem::path(TAVIX_APPROVED_PICTURES) / (shot.name + ".png");
  const std::filesystem::path out_dir(TAVIX_PICTURE_OUTPUT);
  const std::filesystem::path seen_path = out_dir / (shot.name + ".png");
  const std::filesystem::path difference_path = out_dir / (shot.name + "-diff.png");
  std::filesystem::create_directories(out_dir);
  std::filesystem::remove(difference_path);
  const bool approving = std::getenv("TAVIX_APPROVE_PICTURES") != nullptr;

  Result<Picture> approved = read_png(approved_path);
  if (approving) {
    bool unchanged = approved && [&] {
      PictureComparison same = compare_pictures(approved.value().get(), seen.get(),
                                                kChannelTolerance);
      return same.same_size && same.differing_pixels <= kAllowedDifferingPixels;
    }();
    if (!unchanged) {
      Status written = write_png(seen.get(), approved_path);
      ASSERT_TRUE(written) << written.error().message();
    }
    return;
  }
  Status written = write_png(seen.get(), seen_path);
  ASSERT_TRUE(written) << written.error().message();
  ASSERT_TRUE(approved) << approved.error().message() << "\n  the page as rendered now: "
                        << seen_path.string();

  PictureComparison comparison =
      compare_pictures(approved.value().get(), seen.get(), kChannelTolerance);
  if (comparison.same_size && comparison.differing_pixels <= kAllowedDifferingPixels) return;
  (void)write_png(comparison.difference.get(), difference_path);
  ADD_FAILURE() << shot.page << " at " << shot.width << " px no longer looks as approved: "
                << (comparison.same_size
                        ? std::to_string(comparison.differing_pixels) + " pixels differ"
                        : std::string("its size differs"))
                << " (approved " << gdk_pixbuf_get_width(approved.value().get()) << "x"
                << gdk_pixbuf_get_height(approved.value().get()) << ", now "
                << gdk_pixbuf_get_width(seen.get()) << "x" << gdk_pixbuf_get_height(seen.get())
                << ", half size)\n  approved:   " << approved_path.string()
                << "\n  now:        " << seen_path.string()
                << "\n  difference: " << difference_path.string()
                << "\n  if the change is meant, approve it: TAVIX_APPROVE_PICTURES=1 "
                   "tavix_page_tests --gtest_filter='Pictures/*'";
}

INSTANTIATE_TEST_SUITE_P(Pictures, PagePictureTest, ::testing::ValuesIn(shots()),
                         [](const ::testing::TestParamInfo<Shot>& shot) {
                           return shot.param.name;
                         });

}  // namespace
}  // namespace tavix::test

// HiDPI screens: GDK_SCALE=2 gives the same logical sizes with twice the pixels each way. The
// client test program runs once more under it (CTest's client_tests_scale_2); these tests hold in
// either run.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "drive/display_scale.h"
#include "page_harness.h"
#include "picture.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

class DisplayScaleTest : public PageTest {};

TEST_F(DisplayScaleTest, PageRendersAtTheScreensDeviceScale) {
  load("");
  const int scale = gtk::display_scale();
  EXPECT_EQ(gdk_window_get_scale_factor(gtk_widget_get_window(GTK_WIDGET(web_view()))), scale);
  EXPECT_EQ(eval<int>("devicePixelRatio"), scale);
  EXPECT_EQ(eval<int>("innerWidth"), 1440);  // logical sizes do not change
  const std::string dppx = std::to_string(scale) + "dppx";
  EXPECT_TRUE(wait_for("matchMedia('(min-resolution: " + dppx + ")').matches"));
}

// The snapshot tool at scale 1 and 2, each on a private X server of its own.
class SnapshotScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch_template[] = "/tmp/tavix-snapshot-scale-XXXXXX";
    ASSERT_TRUE(mkdtemp(scratch_template));
    scratch_ = scratch_template;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(scratch_);
  }

  Picture snapshot(int scale) {
    const fs::path out = scratch_ / ("scale-" + std::to_string(scale) + ".png");
    Result<std::unique_ptr<ChildProcess>> child = ChildProcess::start(
        {TAVIX_SNAPSHOT_PATH, "", "1440", "900", out.string()},
        with_sanitizer_settings({std::string("PATH=") + std::getenv("PATH"),
                                 "HOME=" + scratch_.string(),
                                 "GDK_SCALE=" + std::to_string(scale)}));
    if (!child) {
      ADD_FAILURE() << child.error().message();
      return Picture();
    }
    const int status = child.value()->wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "at scale " << scale << ": " << child.value()->standard_error();
    return read_picture(out);
  }

  fs::path scratch_;
};

TEST_F(SnapshotScaleTest, ScaleTwoGivesTwiceThePixelsOfTheSamePicture) {
  Picture one = snapshot(1), two = snapshot(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(gdk_pixbuf_get_width(one.get()), 1440);
  EXPECT_EQ(gdk_pixbuf_get_height(one.get()), 900);
  ASSERT_EQ(gdk_pixbuf_get_width(two.get()), 2880);
  ASSERT_EQ(gdk_pixbuf_get_height(two.get()), 1800);
  // Text and edges are sharper at scale 2; scaled down, the picture is the same page (they
  // differ by about 2; another page differs by dozens).
  Picture halved = scaled(two.get(), 1440, 900);
  EXPECT_LT(mean_difference(halved.get(), one.get()), 6) << "pictures kept in " << scratch_;
}

}  // namespace
}  // namespace tavix::test

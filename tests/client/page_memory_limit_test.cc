// A page that keeps allocating is ended once it passes the page's memory limit, long before it
// could take the machine's memory, and its window brings it back as after a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/page_memory.h"
#include "drive/wait.h"
#include "in_process_client.h"
#include "process_tree.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

constexpr milliseconds kScriptTimeout(10000);

// The resident size of the largest web process this program started, in MiB.
long largest_web_process_mib() {
  long largest = 0;
  for (pid_t pid : descendants_of(getpid())) {
    if (!process_name(pid).starts_with("WebKitWebProce")) continue;
    // A process that ended a moment ago has no size and counts for nothing.
    largest = std::max(largest, resident_kib(pid).value_or(0) / 1024);
  }
  return largest;
}

struct Watch {
  bool ended = false;
  WebKitWebProcessTerminationReason reason = WEBKIT_WEB_PROCESS_CRASHED;
  long peak_mib = 0;
};

class PageMemoryLimitTest : public InProcessClientTest {};

TEST_F(PageMemoryLimitTest, ARunawayPageIsEndedAtItsLimitAndComesBack) {
  WebKitWebView* view = window_->web_view();
  ASSERT_TRUE(gtk::spin_until([&] { return !webkit_web_view_is_loading(view); },
                              milliseconds(30000)));
  const std::string page = webkit_web_view_get_uri(view);

  Watch watch;
  const gulong ended = g_signal_connect(
      view, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
        auto* seen = static_cast<Watch*>(data);
        seen->ended = true;
        seen->reason = reason;
      }),
      &watch);
  const guint sampling = g_timeout_add(
      50,
      +[](gpointer data) -> gboolean {
        auto* seen = static_cast<Watch*>(data);
        seen->peak_mib = std::max(seen->peak_mib, largest_web_process_mib());
        return G_SOURCE_CONTINUE;
      },
      &watch);
  // 16 MiB more, every page of it written, twenty times a second.
  const Result<std::string> started = gtk::run_script(view,
                                                     "window.marked = true; window.kept = [];"
                                                     "setInterval(function () {"
                                                     "  var block = new Float64Array(2 << 20);"
                                                     "  block.fill(1);"
                                                     "  kept.push(block);"
                                                     "}, 50); 0",
                                                     kScriptTimeout);
  const bool was_ended =
      started && gtk::spin_until([&] { return watch.ended; }, milliseconds(120000));
  g_source_remove(sampling);
  g_signal_handler_disconnect(view, ended);
  ASSERT_TRUE(started) << started.error().message();
  ASSERT_TRUE(was_ended) << "the page grew to " << watch.peak_mib << " MiB and still runs";

  EXPECT_EQ(watch.reason, WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
  const long limit = page_memory_limit_mib(physical_memory_bytes());
  // The engine looks every 10 s: what the page takes in that time (3.2 GiB) comes on top of the
  // limit.
  EXPECT_LT(watch.peak_mib, limit + 4096) << "limit " << limit << " MiB";
  EXPECT_TRUE(gtk::spin_until(
      [&] {
        Result<std::string> fresh = gtk::run_script(
            view, "window.marked === undefined && document.readyState === 'complete'",
            kScriptTimeout);
        return fresh && fresh.value() == "true" && webkit_web_view_get_uri(view) == page;
      },
      milliseconds(30000)))
      << "the page did not come back";
}

}  // namespace
}  // namespace tavix::test

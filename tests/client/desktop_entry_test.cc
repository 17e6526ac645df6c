// The client as the desktop starts it from its entry: a process of its own, whose window carries
// the class the entry names, so that the desktop groups the window with the entry and its icon.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "child_process.h"
#include "drive/wait.h"
#include "temp_folder.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

std::string desktop_entry_value(const char* key) {
  GKeyFile* entry = g_key_file_new();
  std::string value;
  if (g_key_file_load_from_file(entry, TAVIX_DESKTOP_ENTRY, G_KEY_FILE_NONE, nullptr)) {
    if (gchar* text = g_key_file_get_string(entry, G_KEY_FILE_DESKTOP_GROUP, key, nullptr)) {
      value = text;
      g_free(text);
    }
  }
  g_key_file_free(entry);
  return value;
}

TEST(DesktopEntryTest, RunningWindowCarriesTheClassTheEntryNames) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  const std::string entry_class = desktop_entry_value("StartupWMClass");
  ASSERT_FALSE(entry_class.empty());

  // A home of its own, so that nothing the client might write lands where other tests look.
  TempFolder home("tavix-client");
  std::vector<std::string> environment = environment_without({"HOME"});
  environment.push_back("HOME=" + home.path().string());
  auto client = start_client(environment);
  ASSERT_TRUE(client) << client.error().message();
  ChildProcess& process = *client.value();
  std::optional<WindowClass> shown;
  ASSERT_TRUE(gtk::spin_until(
      [&] { return (shown = managed_window_class(process.pid())).has_value(); },
      milliseconds(30000)))
      << "no window; the client wrote: " << process.standard_error();
  EXPECT_EQ(shown->name, entry_class);
  EXPECT_EQ(shown->instance, entry_class);
}

}  // namespace
}  // namespace tavix::test

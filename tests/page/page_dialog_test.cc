// A page that keeps a modal dialog open (print() again after every Escape) cannot keep the
// user from quitting or closing the window: the client's own window, as the program builds it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/startup.h"
#include "gtk/gtk_platform.h"
#include "gtk/wait.h"
#include "gtk/webkit_compat.h"
#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

class PageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = gtk::GtkPlatform::create();
    ASSERT_TRUE(created);
    platform_ = std::move(created).value();
    application_ =
        std::make_unique<Application>(*platform_, make_config(), builtin_assets(), log_);
    ASSERT_TRUE(application_->start());
    window_ = platform_->window("main");
    ASSERT_TRUE(window_);
    WebKitWebView* view = window_->web_view();
    ASSERT_TRUE(gtk::spin_until([&] { return !webkit_web_view_is_loading(view); },
                                milliseconds(20000)));
  }

  void TearDown() override {
    application_.reset();
    platform_.reset();
  }

  // The modal dialog standing over a window, if any.
  static GtkWindow* page_dialog() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* entry = toplevels; entry; entry = entry->next) {
      GtkWindow* window = GTK_WINDOW(entry->data);
      if (gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
          gtk_window_get_transient_for(window)) {
        found = window;
      }
    }
    g_list_free(toplevels);
    return found;
  }

  // Starts a page script that prints again as soon as its print dialog is dismissed, and
  // checks that it does: Escape brings a fresh dialog.
  void start_print_loop() {
    gtk::evaluate_script(window_->web_view(),
                         "(function again() { print(); setTimeout(again, 0); })(); 0",
                         [](Result<std::string>) {});
    GtkWindow* first = nullptr;
    ASSERT_TRUE(gtk::spin_until([&] { return (first = page_dialog()) != nullptr; },
                                milliseconds(20000)))
        << "no print dialog";
    g_object_add_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
    gtk_window_present(first);
    gtk::spin_until([&] { return is_active_window(first); }, milliseconds(5000));
    press_keys("Escape");
    ASSERT_TRUE(gtk::spin_until([&] { return !first && page_dialog(); }, milliseconds(20000)))
        << "the page did not print again";
    gtk::spin_until([&] { return is_active_window(page_dialog()); }, milliseconds(5000));
  }

  bool ends() {
    return gtk::spin_until([&] { return !platform_->window("main") && !page_dialog(); },
                           milliseconds(20000));
  }

  std::ostringstream log_;
  std::unique_ptr<gtk::GtkPlatform> platform_;
  std::unique_ptr<Application> application_;
  gtk::AppWindow* window_ = nullptr;
};

TEST_F(PageDialogTest, QuitKeyEndsTheApplicationOverAPrintLoop) {
  ASSERT_NO_FATAL_FAILURE(start_print_loop());
  press_keys("<Control>q");
  EXPECT_TRUE(ends());
  platform_->run();  // returns at once: nothing is left open
}

TEST_F(PageDialogTest, CloseButtonClosesTheWindowOverAPrintLoop) {
  ASSERT_NO_FATAL_FAILURE(start_print_loop());
  request_user_close(window_->gtk_window());
  EXPECT_TRUE(ends());
}

}  // namespace
}  // namespace tavix::test

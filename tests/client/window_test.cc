// The client's own window, started as the program starts it, under a real window manager.
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "app/startup.h"
#include "app/window_placement.h"
#include "core/identity.h"
#include "core/origin.h"
#include "drive/wait.h"
#include "gtk/menu/menu_bar.h"
#include "gtk/platform/gtk_platform.h"
#include "gtk/startup/client.h"
#include "page_harness.h"
#include "run_watchdog.h"
#include "in_process_client.h"
#include "test_screen.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

class ClientWindowTest : public InProcessClientTest {
 protected:
  void SetUp() override {
    InProcessClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] { return window_->is_maximized(); })) << "never maximised";
  }

  bool is_full_screen() const {
    return gdk_window_get_state(native()) & GDK_WINDOW_STATE_FULLSCREEN;
  }
  Size content_size() const {
    return {gdk_window_get_width(native()), gdk_window_get_height(native())};
  }
};

TEST_F(ClientWindowTest, StartsMaximisedInFrontWithItsTitle) {
  // The frame covers the whole screen (its borders may lie just outside it), and the content
  // takes all of it but the title bar.
  auto fills_screen = [&] {
    GdkRectangle f = frame();
    int x = 0, y = 0;
    gdk_window_get_origin(native(), &x, &y);
    return f.x <= 0 && f.y <= 0 && f.x + f.width >= kTestScreen.width && f.y + f.height >= kTestScreen.height && x == 0 &&
           content_size().width == kTestScreen.width && y + content_size().height == kTestScreen.height;
  };
  EXPECT_TRUE(eventually(fills_screen)) << frame().x << "," << frame().y << " " << frame().width
                                    << "x" << frame().height;
  EXPECT_EQ(shown_title(window_->gtk_window()), "TAVIX 智能获客系统 v" + std::string(identity::kVersion));
  EXPECT_TRUE(eventually([&] { return is_active_window(window_->gtk_window()); }));
  EXPECT_EQ(log_.str(), "");
}

TEST_F(ClientWindowTest, UnmaximisingReturnsTo1440By900Centred) {
  window_->unmaximize();
  ASSERT_TRUE(
      eventually([&] { return !window_->is_maximized() && view_size() == kMainWindowSize; }))
      << describe();
  Point expected = centred_origin({{0, 0}, kTestScreen}, kMainWindowSize);
  EXPECT_TRUE(eventually([&] { return frame().x == expected.x && frame().y == expected.y; }))
      << describe();
}

TEST_F(ClientWindowTest, CannotBeMadeSmallerThan1280By720) {
  window_->unmaximize();
  ASSERT_TRUE(eventually([&] {
    return window_settled() && !window_->is_maximized() && view_size() == kMainWindowSize;
  })) << describe();
  request_user_resize(window_->gtk_window(), {800, 500});
  EXPECT_TRUE(eventually([&] { return view_size() == Size{1280, 720}; })) << describe();
}

// The user resizes the window and maximises it through the window manager (its title bar), not
// through the client: restoring it returns to the user's frame.
TEST_F(ClientWindowTest, UnmaximisingReturnsToTheFrameTheUserGaveIt) {
  window_->unmaximize();
  ASSERT_TRUE(eventually([&] {
    return window_settled() && !window_->is_maximized() && view_size() == kMainWindowSize;
  })) << describe();
  request_user_resize(window_->gtk_window(), {1600, 1000});
  ASSERT_TRUE(eventually([&] { return content_size() == Size{1600, 1000}; })) << describe();
  const GdkRectangle users = frame();

  request_user_maximize(window_->gtk_window(), true);
  ASSERT_TRUE(eventually([&] { return window_->is_maximized() && frame().width >= kTestScreen.width; }))
      << describe();
  // The window manager restores its own record first; the client asks for its own from its
  // handler of the state change, which runs before this one.
  bool client_reacted = false;
  const gulong watch = g_signal_connect_after(
      window_->gtk_window(), "window-state-event",
      G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer reacted) {
        if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) &&
            !(event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)) {
          *static_cast<bool*>(reacted) = true;
        }
        return FALSE;
      }),
      &client_reacted);
  request_user_maximize(window_->gtk_window(), false);
  const bool reacted = eventually([&] { return client_reacted; });
  g_signal_handler_disconnect(window_->gtk_window(), watch);
  ASSERT_TRUE(reacted) << "the window never saw its restore";
  auto at_users_frame = [&] {
    GdkRectangle now = frame();
    return !window_->is_maximized() && now.x == users.x && now.y == users.y &&
           now.width == users.width && now.height == users.height;
  };
  EXPECT_TRUE(eventually(at_users_frame)) << describe() << ", the user's was " << users.x << ","
                                      << users.y << " " << users.width << "x" << users.height;
}

// The window manager drops the maximised state while the window is full screen and brings it
// back afterwards; the frame to un-maximise to stays the one the window started with, whichever
// way it is un-maximised.
TEST_F(ClientWindowTest, FullScreenAndBackKeepsTheFrameToUnmaximiseTo) {
  const Point centred = centred_origin({{0, 0}, kTestScreen}, kMainWindowSize);
  const std::function<void()> ways[] = {
      [&] { window_->unmaximize(); },
      [&] { request_user_maximize(window_->gtk_window(), false); },
  };
  for (const auto& unmaximise : ways) {
    for (int press = 0; press < 2; ++press) {
      press_keys("F11");
      const bool full_screen = press == 0;
      ASSERT_TRUE(eventually([&] { return is_full_screen() == full_screen; })) << describe();
    }
    ASSERT_TRUE(eventually([&] { return window_->is_maximized(); })) << describe();
    unmaximise();
    EXPECT_TRUE(eventually([&] {
      return !window_->is_maximized() && view_size() == kMainWindowSize &&
             frame().x == centred.x && frame().y == centred.y;
    })) << describe();
    window_->maximize();
    ASSERT_TRUE(eventually([&] { return window_->is_maximized(); })) << describe();
  }
}

TEST_F(ClientWindowTest, BareOriginShowsTheLandingPage) {
  WebKitWebView* view = window_->web_view();
  // A fresh web process's first page takes seconds on a busy machine.
  ASSERT_TRUE(gtk::spin_until([&] { return !webkit_web_view_is_loading(view); },
                              milliseconds(20000)));
  std::string landing = builtin_assets().get("/index.html").value_or("");
  std::smatch title;
  ASSERT_TRUE(std::regex_search(landing, title, std::regex("<title>([^<]*)</title>")));
  Result<std::string> shown = gtk::run_script(view, "document.title", milliseconds(5000));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.value(), "\"" + title[1].str() + "\"");
  EXPECT_EQ(std::string(webkit_web_view_get_uri(view)).rfind("app://localhost", 0), 0u);
}

TEST_F(ClientWindowTest, RunEndsWhenTheLastWindowCloses) {
  g_idle_add([](gpointer window) {
    gtk_window_close(static_cast<GtkWindow*>(window));
    return G_SOURCE_REMOVE;
  }, window_->gtk_window());
  RunWatchdog watchdog(std::chrono::seconds(20));
  platform_->run();
  EXPECT_FALSE(watchdog.fired()) << "run() went on 20 s after the last window closed";
  EXPECT_FALSE(platform_->window(kMainWindowLabel));
}

TEST_F(ClientWindowTest, QuitShortcutEndsTheApplication) {
  // The keys go to the window once it is the active one.
  struct Quit {
    GtkWindow* window;
    bool pressed = false;
  } quit{window_->gtk_window()};
  const guint presser = g_timeout_add(50, [](gpointer data) -> gboolean {
    auto* keys = static_cast<Quit*>(data);
    if (!is_active_window(keys->window)) return G_SOURCE_CONTINUE;
    press_keys("<Control>q");
    keys->pressed = true;
    return G_SOURCE_REMOVE;
  }, &quit);
  RunWatchdog watchdog(std::chrono::seconds(20));
  platform_->run();
  if (!quit.pressed) g_source_remove(presser);
  EXPECT_TRUE(quit.pressed) << "the window never became active";
  EXPECT_FALSE(watchdog.fired()) << "run() went on 20 s after the quit shortcut";
  EXPECT_FALSE(platform_->window(kMainWindowLabel));
}

TEST(ClientAppearanceTest, StaysLightWhenTheDesktopPrefersDark) {
  GtkSettings* settings = gtk_settings_get_default();
  g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, "gtk-theme-name",
               "Adwaita-dark", nullptr);
  std::ostringstream log;
  auto client = gtk::Client::create({.log = &log});
  ASSERT_TRUE(client);
  gboolean dark = TRUE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme,
               nullptr);
  EXPECT_FALSE(dark);
  EXPECT_STREQ(theme, "Adwaita");
  g_free(theme);
}

// The Edit items act on the web view's focused field, through their shortcuts.
TEST(ClientMenuTest, CopyAndPasteShortcutsWorkInAPageField) {
  std::ostringstream log;
  auto client = gtk::Client::create({.assets = &fixture_assets(), .log = &log});
  ASSERT_TRUE(client);
  gtk::AppWindow* window = client.value()->main_window();
  WebKitWebView* view = window->web_view();
  ASSERT_TRUE(gtk::load_and_wait(view, "app://localhost/editing.html", milliseconds(20000)));
  ASSERT_TRUE(gtk::spin_until([&] { return is_active_window(window->gtk_window()); },
                              milliseconds(5000)));

  auto run = [&](const char* script) {
    Result<std::string> value = gtk::run_script(view, script, milliseconds(5000));
    return value ? value.value() : value.error().message();
  };
  run("document.getElementById('from').select()");
  press_keys("<Control>c");
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  ASSERT_TRUE(gtk::spin_until(
      [&] {
        gtk::GCharPtr copied(gtk_clipboard_wait_for_text(clipboard));
        return copied.get() && std::string_view(copied.get()) == "13800138000";
      },
      milliseconds(5000)))
      << "nothing was copied";
  run("document.getElementById('to').focus()");
  press_keys("<Control>v");
  EXPECT_TRUE(gtk::spin_until(
      [&] { return run("document.getElementById('to').value") == "\"13800138000\""; },
      milliseconds(5000)))
      << run("document.getElementById('to').value");
}

// Windows of the client's own kind, with its menu, on the editing fixture; each menu item is
// chosen from the menu bar as a user chooses it.
class MenuActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = gtk::Client::create({.assets = &fixture_assets(), .log = &log_, .start = false});
    ASSERT_TRUE(created);
    client_ = std::move(created).value();
    platform_ = &client_->platform();
    platform_->install_menu(client_->application().menu());
  }

  void TearDown() override {
    for (GtkWindow* dialog : about_dialogs()) gtk_widget_destroy(GTK_WIDGET(dialog));
    client_.reset();
    // The windows are gone from the X server before the next test: one kept above would cover
    // the next test's windows.
    gdk_display_sync(gdk_display_get_default());
  }

  // A window of `record` on the editing fixture, active; nullptr (and a failure) if it fails.
  gtk::AppWindow* open_window(const WindowConfig& record) {
    if (!platform_->create_window(record, client_->application().web_content(), "about:blank")) {
      return nullptr;
    }
    gtk::AppWindow* window = platform_->window(record.label);
    EXPECT_TRUE(gtk::load_and_wait(window->web_view(), "app://localhost/editing.html",
                                   milliseconds(20000)));
    EXPECT_TRUE(eventually([&] { return is_active_window(window->gtk_window()); }));
    return window;
  }

  static GtkMenuItem* item_for(gtk::AppWindow& window, MenuAction action) {
    return menu_item_for(window, action);
  }

  static std::vector<GtkWindow*> about_dialogs() {
    std::vector<GtkWindow*> found;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* window = toplevels; window; window = window->next) {
      if (GTK_IS_ABOUT_DIALOG(window->data)) found.push_back(GTK_WINDOW(window->data));
    }
    g_list_free(toplevels);
    return found;
  }

  Config config_ = make_config();
  std::ostringstream log_;
  std::unique_ptr<gtk::Client> client_;
  gtk::GtkPlatform* platform_ = nullptr;
};

TEST_F(MenuActionTest, EachItemDoesItsActionInTheWindow) {
  // A step chooses a menu item, or runs a script in the page first.
  struct Step {
    Step(MenuAction chosen) : action(chosen) {}
    Step(const char* page_script) : script(page_script) {}
    std::optional<MenuAction> action;
    const char* script = nullptr;
  };
  gtk::AppWindow* window = nullptr;
  auto value = [&](const char* script) {
    Result<std::string> json = gtk::run_script(window->web_view(), script, milliseconds(5000));
    return json ? json.value() : json.error().message();
  };
  auto state = [&] {
    return gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(window->gtk_window())));
  };
  auto gone = [&] { return platform_->window(kMainWindowLabel) == nullptr; };
  // The fixture's fields by their ids: `from` holds a number, `to` is empty.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::function<bool()> done;
  } cases[] = {
      {"About", {MenuAction::kAbout}, [&] {
         std::vector<GtkWindow*> dialogs = about_dialogs();
         return dialogs.size() == 1 &&
                gtk_about_dialog_get_program_name(GTK_ABOUT_DIALOG(dialogs[0])) ==
                    std::string("TAVIX智能获客系统");
       }},
      {"Quit", {MenuAction::kQuit}, gone},
      {"Close Window", {MenuAction::kCloseWindow}, gone},
      {"Minimize", {MenuAction::kMinimize}, [&] { return window->is_minimized(); }},
      {"Zoom", {MenuAction::kZoom}, [&] { return window->is_maximized(); }},
      {"Toggle Full Screen", {MenuAction::kToggleFullScreen},
       [&] { return (state() & GDK_WINDOW_STATE_FULLSCREEN) != 0; }},
      {"Select All", {"from.focus()", MenuAction::kSelectAll},
       [&] { return value("[from.selectionStart, from.selectionEnd].join()") == "\"0,11\""; }},
      {"Copy and Paste", {"from.select()", MenuAction::kCopy, "to.focus()",
                          MenuAction::kPaste},
       [&] { return value("to.value") == "\"13800138000\""; }},
      {"Cut and Paste", {"from.select()", MenuAction::kCut, "to.focus()",
                         MenuAction::kPaste},
       [&] { return value("from.value + '|' + to.value") == "\"|13800138000\""; }},
      {"Undo", {"from.select()", MenuAction::kCut, MenuAction::kUndo},
       [&] { return value("from.value") == "\"13800138000\""; }},
      {"Redo", {"from.select()", MenuAction::kCut, MenuAction::kUndo, MenuAction::kRedo},
       [&] { return value("from.value") == "\"\""; }},
  };
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  auto copied = [&] {
    gtk::GCharPtr text(gtk_clipboard_wait_for_text(clipboard));
    return text.get() && std::string_view(text.get()) == "13800138000";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gtk_clipboard_set_text(clipboard, "", 0);
    window = open_window(config_.windows.front());
    ASSERT_TRUE(window);
    for (const Step& step : c.steps) {
      if (step.script) {
        value(step.script);
        continue;
      }
      GtkMenuItem* item = item_for(*window, *step.action);
      ASSERT_TRUE(item);
      gtk_menu_item_activate(item);
      // The page writes the clipboard as it answers: a paste waits for what it wrote.
      if (step.action == MenuAction::kCopy || step.action == MenuAction::kCut) {
        ASSERT_TRUE(eventually(copied)) << "nothing reached the clipboard";
      }
    }
    EXPECT_TRUE(eventually(c.done));
    for (GtkWindow* dialog : about_dialogs()) gtk_widget_destroy(GTK_WIDGET(dialog));
    if (!gone()) window->close();
    ASSERT_TRUE(eventually(gone));
  }
}

// Without maximizable and minimizable the window can be neither, whoever asks: the window
// manager (which may ignore the functions withheld from it) or the menu, whose items are greyed.
TEST_F(MenuActionTest, WindowNeitherMaximizableNorMinimizableStaysAsItIs) {
  WindowConfig record = config_.windows.front();
  record.maximizable = false;
  record.minimizable = false;
  gtk::AppWindow* window = open_window(record);
  ASSERT_TRUE(window);
  for (MenuAction action : {MenuAction::kZoom, MenuAction::kMinimize}) {
    EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(item_for(*window, action))));
    window->perform(action);
  }
  window->maximize();
  request_user_maximize(window->gtk_window(), true);
  request_user_minimize(window->gtk_window());
  // The window manager answers requests in order: once it keeps the window above others as
  // asked after them, it has dealt with every one of them.
  request_user_keep_above(window->gtk_window(), true);
  EXPECT_TRUE(eventually([&] { return is_kept_above(window->gtk_window()); }))
      << "the window manager never kept the window above";
  EXPECT_TRUE(eventually([&] {
    return !window->is_maximized() && !window->is_minimized();
  }));
}

}  // namespace
}  // namespace tavix::test

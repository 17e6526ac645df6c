#include "page_harness.h"

#include <iostream>
#include <memory>
#include <sstream>

#include "app/page_bridge.h"
#include "app/startup.h"
#include "drive/sized_window.h"
#include "drive/wait.h"
#include "gtk/startup/client.h"
#include "gtk/web_content/page_dialog.h"
#include "gtk/web_content/user_content.h"
#include "gtk/window/x11_window_manager.h"
#include "harness_script.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

constexpr milliseconds kLoadTimeout(20000);
constexpr milliseconds kScriptTimeout(10000);
constexpr Size kDefaultSize = kMainWindowSize;
const std::string kChannel(kHarnessChannel);

// One window for the whole test program, on the client's own web content (page server, page
// script, page bridge) with the harness's script added; its records are cleared before every
// test, and its store is the one the test asks for.
class Harness {
 public:
  static Harness& get() {
    static Harness* harness = new Harness;  // lives until exit, with the display
    return *harness;
  }

  void reset(const AssetStore& store) {
    store_ = store;
    server_log_.str("");
    alerts.clear();
    violations.clear();
    opened.clear();
    downloads.clear();
  }

  gtk::AppWindow& window() { return *window_; }
  std::string server_log() const { return server_log_.str(); }

  std::vector<std::string> alerts;
  std::vector<std::string> violations;
  std::vector<std::string> opened;
  std::vector<std::string> downloads;

 private:
  Harness() : client_(start_client(opened, store_, server_log_)) {
    // The client's own window rests minimised, its landing page not painting, below the tests'.
    client_->main_window()->minimize();
    Result<gtk::AppWindow*> created =
        gtk::open_sized_window(*client_, "page-test", kDefaultSize);
    if (!created) {
      std::cerr << "page tests: " << created.error().diagnostic() << "\n";
      std::abort();
    }
    window_ = created.value();
    WebKitUserContentManager* manager = window_->content_manager();
    gtk::register_reply_channel(manager, kChannel.c_str());
    g_signal_connect(manager, gtk::reply_signal_name(kChannel.c_str()).c_str(),
                     G_CALLBACK(on_report), this);
    // Page dialogs are recorded and answered here, not shown; the dialog tests unblock them.
    g_signal_handlers_block_by_func(window_->web_view(), gpointer(gtk::show_page_dialog), nullptr);
    g_signal_connect(window_->web_view(), "script-dialog", G_CALLBACK(on_dialog), this);
    g_signal_connect(client_->platform().web_context(), "download-started",
                     G_CALLBACK(on_download), this);
  }

  // The client as the program starts it (appearance, menu, main window, start-up hook), on the
  // test's store with the harness's script; its outside opener only records what it was asked
  // to open. The tests' window is one more of its windows, at the size the test sets.
  static std::unique_ptr<gtk::Client> start_client(std::vector<std::string>& opened,
                                                   const AssetStore& store, std::ostream& log) {
    Result<std::unique_ptr<gtk::Client>> created = gtk::Client::create({
        .assets = &store,
        .opener = [&opened](const std::string& address) { opened.push_back(address); },
        .log = &log,
        .document_start_script = std::string(harness_script()),
    });
    if (!created) {
      std::cerr << "page tests: " << created.error().diagnostic() << "\n";
      std::abort();
    }
    return std::move(created).value();
  }

  static gboolean on_report(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<Harness*>(data);
    self->violations.push_back(text_of(value, "kind") + ": " + text_of(value, "text"));
    gtk::GObjectPtr<JSCValue> nothing(jsc_value_new_undefined(jsc_value_get_context(value)));
    webkit_script_message_reply_return_value(reply, nothing.get());
    return TRUE;
  }

  static std::string text_of(JSCValue* object, const char* name) {
    gtk::GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
    if (!value) return "";
    gtk::GCharPtr text(jsc_value_to_string(value.get()));
    return text.get() ? text.get() : "";
  }

  static gboolean on_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* self = static_cast<Harness*>(data);
    self->alerts.push_back(webkit_script_dialog_get_message(dialog));
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    }
    return TRUE;  // answered here: no dialog ever blocks a test
  }

  // A download counts once it has ended: whatever it would write is written by then.
  static void on_download(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    g_signal_connect(download, "finished", G_CALLBACK(on_download_ended), data);
  }

  static void on_download_ended(WebKitDownload* download, gpointer data) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    static_cast<Harness*>(data)->downloads.push_back(webkit_uri_request_get_uri(request));
  }

  AssetStore store_ = builtin_assets();
  std::ostringstream server_log_;
  std::unique_ptr<gtk::Client> client_;
  gtk::AppWindow* window_ = nullptr;
};

// A script expression for the first element `selector` matches.
std::string element_of(std::string_view selector) {
  return "document.querySelector(" + json_string(selector) + ")";
}

// Brings in what the page has reported so far: the page's ordering probe resolves behind the
// events that report, and a round trip more brings in the messages they sent. A page without
// the probe (a blank page, a page whose process is gone) has nothing more to send.
void take_in_reports(WebKitWebView* view) {
  (void)gtk::run_async_function(view, "return await __tavixHarness.settled();", kScriptTimeout);
  (void)gtk::run_script(view, "0", kScriptTimeout);
}

// A script expression for the one element of those `candidates` matches whose text content,
// trimmed, is `text`, or a text saying how many there were.
std::string element_reading(std::string_view candidates, std::string_view text) {
  return "(function (found) {"
         "  return found.length === 1 ? found[0] : found.length + ' match';"
         "})([...document.querySelectorAll(" + json_string(candidates) + ")]"
         "    .filter(e => e.textContent.trim() === " + json_string(text) + "))";
}

std::string without_fragment(std::string_view address) {
  return std::string(address.substr(0, address.find('#')));
}

}  // namespace

const AssetStore& PageTest::assets() const { return builtin_assets(); }

void PageTest::SetUp() {
  Harness& harness = Harness::get();
  harness.reset(assets());
  gtk::AppWindow& window = harness.window();
  if (window.is_maximized()) window.unmaximize();
  ASSERT_TRUE(gtk::load_and_wait(web_view(), "about:blank", kLoadTimeout));
  set_window_size(kDefaultSize.width, kDefaultSize.height);
  harness.reset(assets());
}

void PageTest::TearDown() {
  // Reports still on their way from the page arrive before the last look.
  take_in_reports(web_view());
  for (const std::string& problem : Harness::get().violations) {
    ADD_FAILURE() << "page reported " << problem;
  }
}

void PageTest::load(std::string_view page) {
  std::string address = page_address(page);
  const char* current = webkit_web_view_get_uri(web_view());
  if (current && without_fragment(current) == without_fragment(address) && current != address) {
    // Only the fragment differs: start from a blank page so that this is a full load.
    ASSERT_TRUE(gtk::load_and_wait(web_view(), "about:blank", kLoadTimeout));
  }
  Status loaded = gtk::load_and_wait(web_view(), address, kLoadTimeout);
  ASSERT_TRUE(loaded) << loaded.error().message();
}

std::string PageTest::eval_json(std::string_view script) {
  Result<std::string> value = gtk::run_script(web_view(), std::string(script), kScriptTimeout);
  if (!value) {
    ADD_FAILURE() << "script failed: " << value.error().message() << "\n  in: " << script;
    return "null";
  }
  return value.value();
}

std::string PageTest::eval_async_json(std::string_view body) {
  Result<std::string> value =
      gtk::run_async_function(web_view(), std::string(body), kScriptTimeout);
  if (!value) {
    ADD_FAILURE() << "script failed: " << value.error().message() << "\n  in: " << body;
    return "null";
  }
  return value.value();
}

bool PageTest::wait_for(std::string_view script, milliseconds timeout) {
  std::string check = "!!(" + std::string(script) + ")";
  bool met = gtk::spin_until(
      [&] {
        Result<std::string> value = gtk::run_script(web_view(), check, kScriptTimeout);
        return value && value.value() == "true";
      },
      timeout);
  if (!met) ADD_FAILURE() << "timed out waiting for: " << script;
  return met;
}

std::string PageTest::texts(std::string_view selector) {
  return eval("[...document.querySelectorAll(" + json_string(selector) +
              ")].map(e => e.innerText.trim()).join(' | ')");
}

int PageTest::columns(std::string_view selector) {
  return eval<int>("getComputedStyle(document.querySelector(" + json_string(selector) +
                   ")).gridTemplateColumns.trim().split(/\\s+/).length");
}

double PageTest::box(std::string_view selector, std::string_view side) {
  return eval<double>("document.querySelector(" + json_string(selector) +
                      ").getBoundingClientRect()[" + json_string(side) + "]");
}

std::string PageTest::hrefs(std::string_view selector) {
  return eval("[...document.querySelectorAll(" + json_string(selector) +
              ")].map(e => e.getAttribute('href')).join(' | ')");
}

std::vector<std::string> PageTest::in_window_links() {
  std::istringstream joined(eval(
      "[...document.links].filter(a => a.origin === location.origin && "
      "!a.hasAttribute('download')).map(a => a.pathname + a.hash).join(' ')"));
  std::vector<std::string> links;
  for (std::string link; joined >> link;) links.push_back(link);
  return links;
}

void PageTest::expect_opens_outside(std::string_view selector, std::string_view address) {
  const std::string page = current_url();
  EXPECT_EQ(eval("document.querySelector(" + json_string(selector) + ").rel"),
            "noopener nofollow")
      << selector;
  const size_t opened_before = opened_urls().size();
  click(selector);
  ASSERT_EQ(opened_urls().size(), opened_before + 1) << selector;
  EXPECT_EQ(opened_urls().back(), address) << selector;
  EXPECT_EQ(current_url(), page) << selector;
}

bool PageTest::wait_for_page(std::string_view path, milliseconds timeout) {
  return wait_for("location.pathname === " + json_string(path) +
                      " && document.readyState === 'complete'",
                  timeout);
}

void PageTest::wait_for_pending_tasks() {
  eval_async("return await __tavixHarness.settled();");
  // One more round trip: what the page sent the shell before its answer (a navigation it
  // started, a message) has then reached the shell.
  (void)gtk::run_script(web_view(), "0", kScriptTimeout);
}

bool PageTest::wait_until(const std::function<bool()>& done, milliseconds timeout) {
  return gtk::spin_until(done, timeout);
}

bool PageTest::screen_point(std::string_view element, std::string_view target, int* screen_x,
                            int* screen_y) {
  // Where a user would click: the centre of the element once it stands still (what is still
  // rising or sliding would move away under the pointer) and is scrolled into view.
  std::string point = eval(
      "(function () {"
      "  var el = " + std::string(element) + ";"
      "  if (typeof el === 'string') return el;"
      "  if (!el) return 'no element';"
      "  for (var e = el; e; e = e.parentElement) {"
      "    e.getAnimations().forEach(function (a) {"
      "      if (a.effect && a.effect.getComputedTiming().endTime !== Infinity) a.finish();"
      "    });"
      "  }"
      "  el.scrollIntoView({block: 'center', inline: 'center', behavior: 'instant'});"
      "  var r = el.getBoundingClientRect();"
      "  if (!r.width || !r.height) return 'not shown';"
      "  var x = r.left + r.width / 2, y = r.top + r.height / 2;"
      "  var hit = document.elementFromPoint(x, y);"
      "  if (!hit || (hit !== el && !el.contains(hit)))"
      "    return 'covered by ' + (hit ? hit.outerHTML.slice(0, 120) : 'nothing');"
      "  return Math.round(x) + ',' + Math.round(y);"
      "})()");
  int x = 0, y = 0;
  if (std::sscanf(point.c_str(), "%d,%d", &x, &y) != 2) {
    ADD_FAILURE() << "cannot click " << target << ": " << point;
    return false;
  }
  GtkWidget* view = GTK_WIDGET(web_view());
  GtkWidget* toplevel = gtk_widget_get_toplevel(view);
  int in_window_x = 0, in_window_y = 0, origin_x = 0, origin_y = 0;
  gtk_widget_translate_coordinates(view, toplevel, x, y, &in_window_x, &in_window_y);
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &origin_x, &origin_y);
  *screen_x = origin_x + in_window_x;
  *screen_y = origin_y + in_window_y;
  return true;
}

void PageTest::click(std::string_view selector) {
  click_element(element_of(selector), selector);
}

void PageTest::click_text(std::string_view candidates, std::string_view text) {
  click_element(element_reading(candidates, text),
                std::string(candidates) + " reading " + std::string(text));
}

PageTest::Looks PageTest::click_text_looking(std::string_view candidates, std::string_view text,
                                             std::string_view look) {
  Looks looks;
  look_behind_messages(look);
  click_element(element_reading(candidates, text),
                std::string(candidates) + " reading " + std::string(text),
                [&] { looks.before = eval(look); });
  looks.behind = behind_messages();
  return looks;
}

void PageTest::look_behind_messages(std::string_view look) {
  eval("__tavixHarness.lookBehind(function () { return (" + std::string(look) + "); })");
}

std::vector<std::string> PageTest::behind_messages() {
  const int count = eval<int>("__tavixHarness.behind().length");
  std::vector<std::string> looks;
  for (int i = 0; i < count; ++i) {
    looks.push_back(eval("__tavixHarness.behind()[" + std::to_string(i) + "]"));
  }
  return looks;
}

void PageTest::click_element(std::string_view element, std::string_view target,
                             const std::function<void()>& just_before) {
  // In front and active first: a click that only activates the window never reaches the page.
  GtkWindow* window = Harness::get().window().gtk_window();
  gtk_window_present_with_time(window, gtk::activation_time(GTK_WIDGET(window)));
  if (!wait_until([&] { return is_active_window(window); })) {
    ADD_FAILURE() << "the page's window never became active";
  }
  int x = 0, y = 0;
  if (!screen_point(element, target, &x, &y)) return;
  if (just_before) just_before();
  int before = eval<int>("__tavixHarness.releases()");
  click_on_screen(x, y);
  std::string released = "__tavixHarness.releases() > " + std::to_string(before);
  if (!wait_for(released, milliseconds(15000))) {
    ADD_FAILURE() << "the click on " << target << " never arrived";
  }
}

void PageTest::click_from_another_window(std::string_view selector) {
  GtkWindow* window = Harness::get().window().gtk_window();
  int x = 0, y = 0;
  if (!screen_point(element_of(selector), selector, &x, &y)) return;

  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(other), 300, 200);
  gtk_window_move(GTK_WINDOW(other), 2000, 100);  // clear of the page's window
  gtk_widget_show_all(other);
  gtk_window_present_with_time(GTK_WINDOW(other), gtk::activation_time(other));
  bool other_active = wait_until([&] { return is_active_window(GTK_WINDOW(other)); });
  EXPECT_TRUE(other_active) << "the other window never became active";
  if (other_active) {
    click_on_screen(x, y);
    EXPECT_TRUE(wait_until([&] { return is_active_window(window); }))
        << "the click on " << selector << " did not activate the window";
  }
  gtk_widget_destroy(other);
}

void PageTest::press_keys(std::string_view accelerator) {
  gtk_window_present(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(web_view()))));
  int before = eval<int>("__tavixHarness.keyups()");
  test::press_keys(accelerator);
  if (!wait_for("__tavixHarness.keyups() > " + std::to_string(before))) {
    ADD_FAILURE() << "the keys " << accelerator << " never arrived";
  }
}

void PageTest::advance_ms(int ms) { eval("__tavixHarness.advance(" + std::to_string(ms) + ")"); }

void PageTest::set_window_size(int width, int height) {
  GtkWindow* window = Harness::get().window().gtk_window();
  const int menu_bar_height = gtk_widget_get_allocated_height(GTK_WIDGET(window)) -
                              gtk_widget_get_allocated_height(GTK_WIDGET(web_view()));
  gtk_window_resize(window, width, height + menu_bar_height);
  std::string sized = "innerWidth === " + std::to_string(width) +
                      " && innerHeight === " + std::to_string(height);
  wait_for(sized);
}

const std::vector<std::string>& PageTest::alerts() const { return Harness::get().alerts; }

std::vector<std::string> PageTest::take_violations() {
  take_in_reports(web_view());
  return std::exchange(Harness::get().violations, {});
}

const std::vector<std::string>& PageTest::opened_urls() const { return Harness::get().opened; }

const std::vector<std::string>& PageTest::refused_downloads() const {
  return Harness::get().downloads;
}

std::string PageTest::server_log() const { return Harness::get().server_log(); }

std::string PageTest::current_url() const {
  const char* uri = webkit_web_view_get_uri(web_view());
  return uri ? uri : "";
}

WebKitWebView* PageTest::web_view() const { return Harness::get().window().web_view(); }

}  // namespace tavix::test

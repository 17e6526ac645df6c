// Printing what the window shows, as the File menu's Print… does once the user has chosen the
// desktop's file printer: a PDF on A4 portrait, laid out by the pages' print rules and the
// shell's, which leave the console's side bar and top bar off. The file printer is found by its
// kind, whatever the locale calls it. Chinese text is checked by rendering the first page, as
// the PDF's text layer for it cannot be relied on.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gmock/gmock.h>
#include <gtk/gtkunixprint.h>

#include <filesystem>
#include <string>

#include "gtk/gobject_ptr.h"
#include "gtk/menu/menu_bar.h"
#include "page_harness.h"
#include "temp_folder.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

// The desktop's printer that writes files; null when the toolkit has none.
GtkPrinter* file_printer() {
  GtkPrinter* found = nullptr;
  gtk_enumerate_printers(
      [](GtkPrinter* printer, gpointer found) -> gboolean {
        GtkPrintBackend* backend = gtk_printer_get_backend(printer);
        if (!gtk_printer_is_virtual(printer) || !backend ||
            std::string_view(G_OBJECT_TYPE_NAME(backend)) != "GtkPrintBackendFile") {
          return FALSE;
        }
        *static_cast<GtkPrinter**>(found) = GTK_PRINTER(g_object_ref(printer));
        return TRUE;
      },
      &found, nullptr, TRUE);
  return found;
}

// What a program printed on its standard output; empty when it failed.
std::string output_of(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  char* out = nullptr;
  int status = 0;
  if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                    nullptr, &status, nullptr)) {
    return "";
  }
  gtk::GCharPtr held(out);
  return g_spawn_check_wait_status(status, nullptr) ? out : "";
}

// A rendered page: how much of it is ink, and how much is of a colour.
struct Rendered {
  gtk::GObjectPtr<GdkPixbuf> pixels;

  // The share of pixels whose colour is within `tolerance` of `rgb` on each channel.
  double share_of(guint32 rgb, int tolerance) const {
    return share([&](const guchar* p) {
      return std::abs(p[0] - int(rgb >> 16)) <= tolerance &&
             std::abs(p[1] - int((rgb >> 8) & 0xFF)) <= tolerance &&
             std::abs(p[2] - int(rgb & 0xFF)) <= tolerance;
    });
  }
  double ink() const {
    return share([](const guchar* p) { return p[0] + p[1] + p[2] < 3 * 200; });
  }
  // The share of ink in the band of columns from `from` to `to` (fractions of the width).
  template <class Test>
  double share(Test test, double from = 0, double to = 1) const {
    GdkPixbuf* image = pixels.get();
    const int width = gdk_pixbuf_get_width(image), height = gdk_pixbuf_get_height(image);
    const int stride = gdk_pixbuf_get_rowstride(image), step = gdk_pixbuf_get_n_channels(image);
    const guchar* data = gdk_pixbuf_get_pixels(image);
    const int first = int(from * width), last = int(to * width);
    long hits = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = first; x < last; ++x) hits += test(data + y * stride + x * step);
    }
    return double(hits) / double(std::max(1, (last - first) * height));
  }
  double ink_between(double from, double to) const {
    return share([](const guchar* p) { return p[0] + p[1] + p[2] < 3 * 200; }, from, to);
  }
};

class PrintTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (HasFatalFailure()) return;
    printer_.reset(file_printer());
    ASSERT_TRUE(printer_) << "the toolkit offers no file printer";
    ASSERT_FALSE(folder_.path().empty());
    had_recent_files_ = fs::exists(recent_files());
    g_signal_connect_swapped(gtk_recent_manager_get_default(), "changed",
                             G_CALLBACK(+[](int* saved) { ++*saved; }), &recent_saves_);
  }

  // The toolkit lists a printed file among the recently used ones, and writes the list a moment
  // later, under the home that later tests check is left as it was: once it is written, the
  // list goes again where printing made it.
  void TearDown() override {
    if (!pdf_.empty() && !had_recent_files_) {
      wait_until([&] { return recent_saves_ > 0 && fs::exists(recent_files()); });
    }
    g_signal_handlers_disconnect_by_data(gtk_recent_manager_get_default(), &recent_saves_);
    std::error_code ignored;
    if (!had_recent_files_) fs::remove(recent_files(), ignored);
    PageTest::TearDown();
  }

  static fs::path recent_files() {
    return fs::path(g_get_user_data_dir()) / "recently-used.xbel";
  }

  // Prints the page the view shows to `name`.pdf as the print dialog does once the file
  // printer is chosen; true once the engine has finished.
  bool print_to(const std::string& name) {
    pdf_ = folder_.path() / (name + ".pdf");
    gtk::GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), gtk_printer_get_name(printer_.get()));
    gtk::GCharPtr uri(g_filename_to_uri(pdf_.c_str(), nullptr, nullptr));
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk::GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(setup.get(), a4);
    gtk_paper_size_free(a4);
    gtk_page_setup_set_orientation(setup.get(), GTK_PAGE_ORIENTATION_PORTRAIT);

    gtk::GObjectPtr<WebKitPrintOperation> operation(webkit_print_operation_new(web_view()));
    webkit_print_operation_set_print_settings(operation.get(), settings.get());
    webkit_print_operation_set_page_setup(operation.get(), setup.get());
    struct Outcome {
      bool finished = false;
      std::string error;
    } outcome;
    g_signal_connect(operation.get(), "failed",
                     G_CALLBACK(+[](WebKitPrintOperation*, GError* error, Outcome* seen) {
                       seen->error = error->message;
                     }),
                     &outcome);
    g_signal_connect_swapped(operation.get(), "finished",
                             G_CALLBACK(+[](Outcome* seen) { seen->finished = true; }),
                             &outcome);
    webkit_print_operation_print(operation.get());
    const bool finished = wait_until([&] { return outcome.finished; }, milliseconds(60000));
    g_signal_handlers_disconnect_by_data(operation.get(), &outcome);
    EXPECT_EQ(outcome.error, "");
    return finished && outcome.error.empty() && fs::exists(pdf_);
  }

  int pages() {
    const std::string info = output_of({"pdfinfo", pdf_.string()});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  std::string page_size() {
    const std::string info = output_of({"pdfinfo", pdf_.string()});
    const auto at = info.find("Page size:");
    return at == std::string::npos ? "" : info.substr(at, info.find('\n', at) - at);
  }

  // The first page at 50 dots an inch.
  Rendered first_page() {
    const fs::path png = pdf_.parent_path() / (pdf_.stem().string() + "-1");
    output_of({"pdftoppm", "-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile",
               pdf_.string(), png.string()});
    GError* error = nullptr;
    Rendered rendered{gtk::GObjectPtr<GdkPixbuf>(
        gdk_pixbuf_new_from_file((png.string() + ".png").c_str(), &error))};
    if (error) {
      ADD_FAILURE() << "pdftoppm gave no picture: " << error->message;
      g_error_free(error);
    }
    return rendered;
  }

  TempFolder folder_{"tavix-print"};
  gtk::GObjectPtr<GtkPrinter> printer_;
  fs::path pdf_;
  bool had_recent_files_ = false;
  int recent_saves_ = 0;
};

constexpr guint32 kSideBar = 0x0E1B33;  // the console's side bar

// The console's view prints whole, over as many pages as it needs, without the side bar and
// the top bar; what the view shows fills the page's width.
TEST_F(PrintTest, ConsoleViewPrintsWithoutTheConsolesFrame) {
  load("client/dashboard.html#crm");
  ASSERT_TRUE(print_to("crm"));
  EXPECT_THAT(page_size(), ::testing::EndsWith("pts (A4)"));
  // The board, then the list and the follow-ups, run on past the window's height: as this
  // machine's engine and fonts lay them out (as for the approved pictures), on three pages.
  EXPECT_EQ(pages(), 3);
  Rendered page = first_page();
  ASSERT_TRUE(page.pixels);
  EXPECT_LT(page.share_of(kSideBar, 6), 0.001) << "the side bar is on paper";
  EXPECT_GT(page.ink(), 0.03) << "the page is all but blank";
  // The view's own content spans the paper: ink on the left and on the right half alike.
  EXPECT_GT(page.ink_between(0.08, 0.3), 0.01);
  EXPECT_GT(page.ink_between(0.6, 0.92), 0.01);
}

// The landing page prints whole in its narrow layout, its sections one under another.
TEST_F(PrintTest, LandingPagePrintsOverSeveralPages) {
  load("index.html");
  ASSERT_TRUE(print_to("landing"));
  EXPECT_EQ(pages(), 10);
  Rendered page = first_page();
  ASSERT_TRUE(page.pixels);
  EXPECT_GT(page.ink(), 0.03) << "the page is all but blank";
}

// Ctrl+P opens the desktop's print dialog, modal to the window; while a page loads, Print… is
// greyed out.
TEST_F(PrintTest, ControlPOpensThePrintDialogOnTheWindow) {
  load("client/dashboard.html#pay");
  GtkWindow* window = GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(web_view())));
  // The dialog runs a loop of its own: it is looked at, and cancelled, from there.
  struct Seen {
    GtkWindow* window;
    bool dialog = false, modal = false, on_window = false;
  } seen{window};
  const guint watch = g_timeout_add(
      50,
      +[](gpointer data) -> gboolean {
        auto* seen = static_cast<Seen*>(data);
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* each = toplevels; each; each = each->next) {
          if (!GTK_IS_PRINT_UNIX_DIALOG(each->data) ||
              !gtk_widget_get_mapped(GTK_WIDGET(each->data))) {
            continue;
          }
          GtkWindow* dialog = GTK_WINDOW(each->data);
          seen->dialog = true;
          seen->modal = gtk_window_get_modal(dialog);
          seen->on_window = gtk_window_get_transient_for(dialog) == seen->window;
          gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        }
        g_list_free(toplevels);
        return G_SOURCE_CONTINUE;
      },
      &seen);
  gtk_window_present(window);
  test::press_keys("<Control>p");
  EXPECT_TRUE(wait_until([&] { return seen.dialog; }, milliseconds(20000)))
      << "Ctrl+P opened no print dialog";
  g_source_remove(watch);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.on_window);

  // The menu bar sits above the page in the window's box; Print… is in its File menu.
  GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(web_view()));
  GList* rows = gtk_container_get_children(GTK_CONTAINER(box));
  GtkWidget* print = gtk::menu_bar_item(GTK_WIDGET(rows->data), MenuAction::kPrint);
  g_list_free(rows);
  ASSERT_TRUE(print);
  EXPECT_TRUE(gtk_widget_get_sensitive(print));
  bool greyed_while_loading = false;
  using Check = std::pair<GtkWidget*, bool*>;
  Check check{print, &greyed_while_loading};
  const gulong watching = g_signal_connect(
      web_view(), "load-changed",
      G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* check = static_cast<Check*>(data);
        if (event == WEBKIT_LOAD_COMMITTED && !gtk_widget_get_sensitive(check->first)) {
          *check->second = true;
        }
      }),
      &check);
  load("index.html");
  g_signal_handler_disconnect(web_view(), watching);
  EXPECT_TRUE(greyed_while_loading);
  EXPECT_TRUE(gtk_widget_get_sensitive(print));
}

}  // namespace
}  // namespace tavix::test

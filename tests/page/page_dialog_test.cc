// A page's alert, confirm and prompt as the application's own dialogs: read from the window's
// widgets and answered with real key presses, while the page's script waits for the answer.
#include <gmock/gmock.h>
#include <gtk/gtk.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "app/page_bridge.h"
#include "drive/script_calls.h"
#include "drive/wait.h"
#include "gtk/gobject_ptr.h"
#include "gtk/web_content/page_dialog.h"
#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;

// What the dialog shows: its title, its message and its buttons' texts.
struct Shown {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::string entry;
};

void collect(GtkWidget* widget, Shown& shown, bool in_button) {
  if (GTK_IS_BUTTON(widget)) {
    in_button = true;
  } else if (GTK_IS_ENTRY(widget)) {
    shown.entry = gtk_entry_get_text(GTK_ENTRY(widget));
  } else if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget)) {
    const char* text = gtk_label_get_text(GTK_LABEL(widget));
    if (in_button) {
      shown.buttons.push_back(text);
    } else if (gtk_label_get_selectable(GTK_LABEL(widget))) {
      shown.message = text;
    }
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next) {
      collect(GTK_WIDGET(child->data), shown, in_button);
    }
    g_list_free(children);
  }
}

// The language of the toolkit's texts, from construction to destruction.
class MessagesIn {
 public:
  explicit MessagesIn(const char* locale) : before_(std::setlocale(LC_MESSAGES, nullptr)) {
    if (const char* language = g_getenv("LANGUAGE")) language_ = language;
    g_unsetenv("LANGUAGE");  // it would outrank the locale
    valid_ = std::setlocale(LC_MESSAGES, locale) != nullptr;
  }
  ~MessagesIn() {
    std::setlocale(LC_MESSAGES, before_.c_str());
    if (language_) g_setenv("LANGUAGE", language_->c_str(), TRUE);
  }
  MessagesIn(const MessagesIn&) = delete;
  MessagesIn& operator=(const MessagesIn&) = delete;
  bool valid() const { return valid_; }

 private:
  std::string before_;
  std::optional<std::string> language_;
  bool valid_ = false;
};

class PageDialogTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    g_signal_handlers_unblock_by_func(web_view(), gpointer(gtk::show_page_dialog), nullptr);
  }
  void TearDown() override {
    // A test that stopped early leaves no page waiting on a dialog for the next one.
    if (GtkWindow* left = open_dialog()) gtk_dialog_response(GTK_DIALOG(left), GTK_RESPONSE_CANCEL);
    if (started_) wait_until([&] { return answer_.has_value(); });
    g_signal_handlers_block_by_func(web_view(), gpointer(gtk::show_page_dialog), nullptr);
    PageTest::TearDown();
  }

  GtkWindow* page_window() { return GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(web_view()))); }

  // The dialog shown on the page's window, if any.
  GtkWindow* open_dialog() {
    GtkWindow* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
      auto* window = GTK_WINDOW(item->data);
      if (GTK_IS_DIALOG(window) && gtk_window_get_transient_for(window) == page_window() &&
          gtk_widget_get_mapped(GTK_WIDGET(window))) {
        found = window;
      }
    }
    g_list_free(toplevels);
    return found;
  }
  // The dialog on the page's window, once it is shown and has the keyboard; on a busy machine
  // the key press, the page's handler and the window manager take a while.
  GtkWindow* dialog() {
    GtkWindow* found = nullptr;
    wait_until(
        [&] {
          found = open_dialog();
          return found && is_active_window(found);
        },
        milliseconds(15000));
    return found;
  }

  Shown shown(GtkWindow* window) {
    Shown result{gtk_window_get_title(window), "", {}, ""};
    collect(GTK_WIDGET(window), result, false);
    return result;
  }

  // Starts `script` in the page without waiting; answered() is its completion value as JSON.
  void start(const std::string& script) {
    started_ = true;
    answer_.reset();
    gtk::evaluate_script(web_view(), script, [this](Result<std::string> value) {
      answer_ = value ? value.value() : "error: " + value.error().diagnostic();
    });
  }
  bool answered_yet() const { return answer_.has_value(); }
  std::string answered() {
    EXPECT_TRUE(wait_until([&] { return answer_.has_value(); })) << "the page still waits";
    return answer_.value_or("");
  }

  // Answers the dialog with a real key press; true once it is gone.
  bool answer_with(GtkWindow* window, const char* key) {
    auto kept = gtk::GObjectPtr<GtkWindow>::share(window);  // looked at after it is destroyed
    test::press_keys(key);
    return wait_until([&] { return !gtk_widget_get_visible(GTK_WIDGET(kept.get())); });
  }

 private:
  MessagesIn english_{"C"};
  bool started_ = false;
  std::optional<std::string> answer_;
};

TEST_F(PageDialogTest, AlertIsTheApplicationsOwnAndFocusReturnsToThePage) {
  load("client/dashboard.html#pay");
  ASSERT_TRUE(eval<bool>("[...document.querySelectorAll('#p-pay button')]"
                         "  .find(b => b.textContent.trim() === '立即充值 ¥200').focus(),"
                         " document.activeElement.textContent.trim() === '立即充值 ¥200'"));
  gtk_window_present(page_window());
  ASSERT_TRUE(wait_until([&] { return is_active_window(page_window()); }));
  test::press_keys("Return");
  GtkWindow* window = dialog();
  ASSERT_TRUE(window) << "no dialog came up";
  EXPECT_TRUE(gtk_window_get_modal(window));
  Shown alert = shown(window);
  EXPECT_EQ(alert.title, "TAVIX智能获客系统");
  EXPECT_EQ(alert.message,
            "✅ 充值成功！\n\n到账算力：20,000 点\n支付金额：¥200.00\n支付方式：对公转账\n\n"
            "当前算力余额：52,680 点\n\n增值税专用发票将于 3 个工作日内开具。");
  EXPECT_THAT(alert.buttons, ElementsAre("OK"));

  ASSERT_TRUE(answer_with(window, "Return"));
  EXPECT_TRUE(wait_until([&] { return is_active_window(page_window()); }));
  EXPECT_EQ(texts("#creditTop"), "52,680");
  EXPECT_TRUE(wait_for("document.hasFocus() &&"
                       " document.activeElement.textContent.trim() === '立即充值 ¥200'"));
}

TEST_F(PageDialogTest, ConfirmAndPromptAreAnsweredEitherWay) {
  struct Case {
    const char* script;
    const char* key;
    const char* answer;
    std::vector<std::string> buttons;
    const char* entry;
  };
  const Case cases[] = {
      {"confirm('删除？\\n无法撤销')", "Return", "true", {"Cancel", "OK"}, ""},
      {"confirm('删除？\\n无法撤销')", "Escape", "false", {"Cancel", "OK"}, ""},
      {"prompt('删除？\\n无法撤销', '王总')", "Return", "\"王总\"", {"Cancel", "OK"}, "王总"},
      {"prompt('删除？\\n无法撤销', '王总')", "Escape", "null", {"Cancel", "OK"}, "王总"},
  };
  load("client/dashboard.html");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.key);
    start(c.script);
    GtkWindow* window = dialog();
    ASSERT_TRUE(window) << "no dialog came up";
    gtk::spin_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(answered_yet()) << "the page's script went on before the answer";
    Shown asked = shown(window);
    EXPECT_EQ(asked.message, "删除？\n无法撤销");
    EXPECT_EQ(asked.buttons, c.buttons);
    EXPECT_EQ(asked.entry, c.entry);
    ASSERT_TRUE(answer_with(window, c.key));
    EXPECT_EQ(answered(), c.answer);
  }
}

TEST_F(PageDialogTest, ButtonsSpeakTheUsersLanguage) {
  load("client/dashboard.html");
  std::vector<std::string> buttons;
  GtkWindow* window = nullptr;
  {
    MessagesIn chinese("zh_CN.UTF-8");
    if (!chinese.valid()) GTEST_SKIP() << "the zh_CN.UTF-8 locale is not installed";
    start("confirm('删除？')");
    window = dialog();
    if (window) buttons = shown(window).buttons;
  }
  ASSERT_TRUE(window) << "no dialog came up";
  EXPECT_THAT(buttons, ElementsAre("取消(C)", "确定(O)"));
  ASSERT_TRUE(answer_with(window, "Return"));
  EXPECT_EQ(answered(), "true");
}

}  // namespace
}  // namespace tavix::test

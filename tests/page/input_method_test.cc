// Chinese input in the sign-in page, as a user of ibus with its pinyin engine types it: a
// private ibus daemon (its own home and configuration, its own bus) on the test display, the
// page's window taking its input through the toolkit's ibus module. Skipped only where ibus or
// its pinyin engine is not installed.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/page_bridge.h"
#include "child_process.h"
#include "gtk/gobject_ptr.h"
#include "page_harness.h"
#include "polling.h"
#include "temp_folder.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

// Where Debian's ibus keeps its settings in memory only, so that nothing is stored.
constexpr const char* kMemoryConfig = "/usr/libexec/ibus-memconf";

// A program's full path, looked up in PATH; empty when it is not installed.
std::string installed(const char* program) {
  gtk::GCharPtr path(g_find_program_in_path(program));
  return path.get() ? path.get() : "";
}

// An ibus daemon of the test's own, with the pinyin engine as its engine. Its home, cache and
// configuration are a folder of its own, and it keeps its settings in memory; only its address
// is handed to this process, in the file this process's ibus module watches, and taken back
// when the daemon stops.
class PinyinDaemon {
 public:
  // Why there is none: nothing at all, when ibus or its pinyin engine is not installed.
  struct Missing {
    std::string why;
    bool installed;
  };

  static std::unique_ptr<PinyinDaemon> start(Missing* missing) {
    const std::string daemon = installed("ibus-daemon"), command = installed("ibus");
    if (daemon.empty() || command.empty()) {
      *missing = {"ibus is not installed", false};
      return nullptr;
    }
    std::unique_ptr<PinyinDaemon> started(new PinyinDaemon(command));
    if (started->folder_.path().empty()) {
      *missing = {"cannot make a folder for the daemon", true};
      return nullptr;
    }
    auto process = ChildProcess::start(
        {daemon, "--panel=disable", "--emoji-extension=disable",
         "--config=" + std::string(kMemoryConfig), "--cache=none"},
        started->environment());
    if (!process) {
      *missing = {process.error().message(), true};
      return nullptr;
    }
    started->process_ = std::move(process).value();
    if (std::optional<fs::path> address = started->wait_for_address()) {
      started->hand_over(*address);
    } else {
      *missing = {"ibus-daemon never gave its address: " + started->process_->standard_error(),
                  true};
      return nullptr;
    }
    if (started->ibus({"list-engine"}).find("libpinyin") == std::string::npos) {
      *missing = {"the pinyin engine (ibus-libpinyin) is not installed", false};
      return nullptr;
    }
    if (!started->ibus({"engine", "libpinyin"}).empty() ||
        started->ibus({"engine"}) != "libpinyin\n") {
      *missing = {"ibus did not take the pinyin engine", true};
      return nullptr;
    }
    return started;
  }

  ~PinyinDaemon() {
    std::error_code ignored;
    if (!handed_to_.empty()) fs::remove(handed_to_, ignored);
    if (process_) process_->stop(SIGTERM);
  }

 private:
  explicit PinyinDaemon(std::string command) : command_(std::move(command)) {}

  std::vector<std::string> environment() const {
    const fs::path home = folder_.path();
    return {std::string("PATH=") + std::getenv("PATH"),
            std::string("DISPLAY=") + std::getenv("DISPLAY"),
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "GSETTINGS_BACKEND=memory"};
  }

  // The file the daemon writes its address to, once it is there.
  std::optional<fs::path> wait_for_address() {
    const fs::path bus = folder_.path() / "config/ibus/bus";
    std::optional<fs::path> found;
    poll_until(
        [&] {
          std::error_code error;
          for (const auto& entry : fs::directory_iterator(bus, error)) found = entry.path();
          return found.has_value() || process_->wait_for(std::chrono::milliseconds(0));
        },
        std::chrono::seconds(30));
    return found;
  }

  // The address goes where this process's ibus module looks for it, under the same name:
  // the name is made of the machine and the display, which the two share.
  void hand_over(const fs::path& address) {
    const fs::path bus = fs::path(g_get_user_config_dir()) / "ibus/bus";
    fs::create_directories(bus);
    handed_to_ = bus / address.filename();
    fs::copy_file(address, handed_to_, fs::copy_options::overwrite_existing);
  }

  // What `ibus <arguments>` prints, once it has ended.
  std::string ibus(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), command_);
    auto run = ChildProcess::start(arguments, environment());
    if (!run) return "";
    run.value()->wait_for(std::chrono::seconds(30));
    return run.value()->standard_output();
  }

  TempFolder folder_{"tavix-ibus"};
  std::string command_;
  std::unique_ptr<ChildProcess> process_;
  fs::path handed_to_;
};

// An environment variable set (or unset, for nothing) while one lives.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) before_ = was;
    set(value);
  }
  ~Variable() { set(before_ ? before_->c_str() : nullptr); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  void set(const char* value) {
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> before_;
};

// The page's window takes its input through the toolkit's ibus module while one lives, from
// the daemon whose address this process's ibus module was handed, whatever the environment
// chose; the toolkit's own choice comes back afterwards.
class IbusInput {
 public:
  IbusInput() { rechoose(); }
  ~IbusInput() {
    module_.reset();
    address_.reset();
    rechoose();
  }
  IbusInput(const IbusInput&) = delete;
  IbusInput& operator=(const IbusInput&) = delete;

  // Whether the toolkit has an ibus module to take it through.
  static bool available() {
    gtk::GObjectPtr<GtkIMContext> context(gtk_im_multicontext_new());
    gtk_im_context_reset(context.get());  // picks the module
    const char* id = gtk_im_multicontext_get_context_id(GTK_IM_MULTICONTEXT(context.get()));
    return id && std::string_view(id) == "ibus";
  }

 private:
  // The toolkit picks its input method again (from GTK_IM_MODULE first) whenever its setting
  // changes.
  static void rechoose() {
    g_object_set(gtk_settings_get_default(), "gtk-im-module", nullptr, nullptr);
  }

  std::optional<Variable> module_{std::in_place, "GTK_IM_MODULE", "ibus"};
  std::optional<Variable> address_{std::in_place, "IBUS_ADDRESS", nullptr};  // the user's
};

class InputMethodTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (HasFatalFailure()) return;
    PinyinDaemon::Missing missing;
    daemon_ = PinyinDaemon::start(&missing);
    if (!daemon_ && !missing.installed) GTEST_SKIP() << missing.why;
    ASSERT_TRUE(daemon_) << missing.why;
    input_ = std::make_unique<IbusInput>();
    ASSERT_TRUE(IbusInput::available()) << "the toolkit has no ibus module (ibus-gtk3)";

    load("client/login.html");
    // Every step of composing, as the page hears it.
    eval("window.composed = [];"
         "['compositionstart', 'compositionupdate', 'compositionend'].forEach(function (type) {"
         "  document.addEventListener(type, function (e) {"
         "    composed.push(type.slice(11) + ':' + e.data);"
         "  }, true);"
         "})");
    click("#lgAcc");
  }

  void TearDown() override {
    input_.reset();
    daemon_.reset();
    PageTest::TearDown();
  }

  // Types `letters` into the focused field through the input method, the first once the
  // input method takes it (the toolkit's module joins the daemon's bus on its own time: until
  // then a letter goes into the field as it is, and is taken out again).
  void compose(const std::string& letters) {
    const bool composing = wait_until(
        [&] {
          eval("composed = []; lgAcc.value = ''");
          test::press_keys(letters.substr(0, 1));
          wait_until([&] { return eval<bool>("composed.length > 0 || lgAcc.value !== ''"); });
          return eval<bool>("composed[0] === 'start:'");
        },
        milliseconds(30000));
    ASSERT_TRUE(composing) << "the input method never took the keys";
    for (char letter : letters.substr(1)) test::press_keys(std::string(1, letter));
    // Each letter changes what the field shows while composing: the engine's first candidate.
    ASSERT_TRUE(wait_for("composed.filter(e => e.startsWith('update:')).length === " +
                         std::to_string(letters.size())))
        << eval("composed.join()");
  }

  // What the field shows while composing: the candidate the engine offers first.
  std::string shown_candidate() { return eval("composed[composed.length - 1].slice(7)"); }
  // What the last composing gave the field, once it has ended.
  std::string committed() {
    if (!wait_for("composed[composed.length - 1].startsWith('end:')")) {
      return "still composing: " + eval("composed.join()");
    }
    return eval("composed[composed.length - 1].slice(4)");
  }

  std::unique_ptr<PinyinDaemon> daemon_;
  std::unique_ptr<IbusInput> input_;
};

TEST_F(InputMethodTest, ChosenCandidateGoesIntoTheFieldOnce) {
  compose("zhangsan");
  const std::string candidate = shown_candidate();
  EXPECT_TRUE(eval<bool>("/^[\\u4e00-\\u9fff]{2}$/.test(" + json_string(candidate) + ")"))
      << "the engine offered " << candidate;
  test::press_keys("1");  // the first candidate
  EXPECT_EQ(committed(), candidate);
  EXPECT_EQ(eval("lgAcc.value"), candidate);
  EXPECT_EQ(current_url(), "app://localhost/client/login.html");
}

TEST_F(InputMethodTest, EnterWhileComposingSubmitsNothing) {
  compose("zhangsan");
  // The input method takes the Enter: it gives the field the letters as typed and ends the
  // composing, and the page goes nowhere.
  test::press_keys("Return");
  EXPECT_EQ(committed(), "zhangsan");
  wait_for_pending_tasks();
  EXPECT_EQ(eval("lgAcc.value"), "zhangsan");
  EXPECT_EQ(current_url(), "app://localhost/client/login.html");
  EXPECT_TRUE(alerts().empty());
}

// The first widget of `type` under `widget`, itself included; null when there is none.
GtkWidget* first_of(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child && !found; child = child->next) {
    found = first_of(GTK_WIDGET(child->data), type);
  }
  g_list_free(children);
  return found;
}

// Pinyin typed into the find bar composes inline in its entry, and the chosen candidate goes
// into it once, and is looked for.
TEST_F(InputMethodTest, FindBarComposesInlineAndTakesTheCandidateOnce) {
  GtkWidget* bar = first_of(gtk_widget_get_parent(GTK_WIDGET(web_view())), GTK_TYPE_SEARCH_BAR);
  ASSERT_TRUE(bar);
  GtkWidget* entry = first_of(bar, GTK_TYPE_SEARCH_ENTRY);
  GtkWidget* count = first_of(bar, GTK_TYPE_LABEL);
  test::press_keys("<Control>f");
  ASSERT_TRUE(wait_until([&] { return gtk_widget_has_focus(entry); }));
  std::string preedit;
  g_signal_connect(entry, "preedit-changed",
                   G_CALLBACK(+[](GtkEntry*, const char* text, std::string* preedit) {
                     *preedit = text;
                   }),
                   &preedit);
  auto text = [&] { return std::string(gtk_entry_get_text(GTK_ENTRY(entry))); };
  // As in compose(): until the module has joined the daemon, a letter goes in as it is.
  const bool composing = wait_until(
      [&] {
        gtk_entry_set_text(GTK_ENTRY(entry), "");
        preedit.clear();
        test::press_keys("k");
        wait_until([&] { return !preedit.empty() || !text().empty(); });
        return !preedit.empty() && text().empty();
      },
      milliseconds(30000));
  ASSERT_TRUE(composing) << "the input method never took the keys";
  for (const char* letter : {"e", "h", "u"}) test::press_keys(letter);
  EXPECT_TRUE(wait_until([&] { return preedit.size() > 3; })) << preedit;
  EXPECT_EQ(text(), "") << "the letters went into the entry while composing";
  test::press_keys("1");
  ASSERT_TRUE(wait_until([&] { return !text().empty() && preedit.empty(); })) << text();
  EXPECT_TRUE(eval<bool>("/^[\\u4e00-\\u9fff]{2}$/.test(" + json_string(text()) + ")"))
      << "the entry took " << text();
  EXPECT_TRUE(wait_until([&] { return *gtk_label_get_text(GTK_LABEL(count)) != 0; }))
      << "the committed text was not looked for";
  g_signal_handlers_disconnect_by_data(entry, &preedit);
  test::press_keys("Escape");
  EXPECT_TRUE(wait_until([&] { return !gtk_widget_get_visible(bar); }));
}

}  // namespace
}  // namespace tavix::test

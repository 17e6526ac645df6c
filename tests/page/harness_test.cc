// The harness itself, and the shell's behaviour inside the real engine, on the fixture pages.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <filesystem>

#include "core/identity.h"
#include "gtk/web_content/gpu_compositing.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Contains;

class HarnessTest : public FixturePageTest {};

TEST_F(HarnessTest, HashedHandlerAndStyleAttributeRunWithoutViolations) {
  load("policy.html");
  click("#hashed");
  EXPECT_EQ(eval("document.getElementById('out').textContent"), "handler ran");
  // Computed styles come back in the engine's resolved form, rgb() and px, whatever notation the
  // page used, so the expected strings are written that way.
  EXPECT_EQ(eval("getComputedStyle(document.getElementById('hashed')).color"), "rgb(1, 2, 3)");
  EXPECT_EQ(eval("getComputedStyle(document.getElementById('hashed')).width"), "120px");
  EXPECT_EQ(eval("getComputedStyle(document.getElementById('out')).marginLeft"), "7px");
}

TEST_F(HarnessTest, HandlerAndStyleWithTextsOfTheirOwnAreBlockedAndReported) {
  load("policy.html");
  // setAttribute matters here: the policy judges inline text set through it, whereas assigning to
  // `b.onclick` or `b.style.color` from script is not checked as inline text and would prove
  // nothing.
  eval("var b = document.getElementById('unhashed');"
       "b.setAttribute('onclick', \"mark('injected')\");"
       "b.setAttribute('style', 'color: rgb(9, 9, 9)');");
  click("#unhashed");
  EXPECT_EQ(eval("document.getElementById('out').textContent"), "waiting");
  EXPECT_NE(eval("getComputedStyle(document.getElementById('unhashed')).color"), "rgb(9, 9, 9)");
  std::vector<std::string> violations = take_violations();
  // A report begins with the effective directive, which for attributes can be the narrower
  // script-src-attr or style-src-attr; matching a part of the text accepts either form.
  EXPECT_THAT(violations, Contains(HasSubstr("script-src")));
  EXPECT_THAT(violations, Contains(HasSubstr("style-src")));
}

TEST_F(HarnessTest, AlertsAreKeptInOrderAndScriptErrorsReported) {
  load("timers.html");
  click("#twoAlerts");
  EXPECT_THAT(alerts(), ElementsAre("第一条", "✅ 第二条\n换行"));
  click("#broken");
  // ElementsAre with one matcher demands exactly one report. Its text also holds the engine's
  // wording, the file and the line, so only the missing name is matched.
  EXPECT_THAT(take_violations(), ElementsAre(HasSubstr("noSuchFunction")));
}

TEST_F(HarnessTest, VirtualClockRunsAMinuteCountdownAtOnce) {
  load("timers.html");
  click("#send");
  EXPECT_EQ(eval("document.getElementById('send').textContent"), "60s");
  // The clock stands still between calls, so the edge can be tested to the millisecond: 999 leaves
  // the tick due at 1000 waiting, and one more reaches it.
  advance_ms(999);
  EXPECT_EQ(eval("document.getElementById('send').textContent"), "60s");
  advance_ms(1);
  EXPECT_EQ(eval("document.getElementById('send').textContent"), "59s");
  // Read as a double because milliseconds since 1970 overflow a 32-bit int. One second of the
  // countdown is spent by now, so 59000 more completes the 60.
  double before = eval<double>("Date.now()");
  advance_ms(59000);
  EXPECT_EQ(eval("document.getElementById('send').textContent"), "重新获取");
  EXPECT_FALSE(eval<bool>("document.getElementById('send').disabled"));
  EXPECT_EQ(eval<double>("Date.now()") - before, 59000);
  // An empty timer map shows that the countdown cancelled itself, and did not merely stop changing
  // the button.
  EXPECT_EQ(eval<int>("__tavixHarness.pending()"), 0);
}

TEST_F(HarnessTest, WindowSizeSetsTheViewport) {
  load("policy.html");
  set_window_size(800, 600);
  // The width asked for must be the page's own, with nothing lost to a frame: the 860px query has
  // to hold at 800 and fail at 1440.
  EXPECT_EQ(eval<int>("innerWidth"), 800);
  EXPECT_TRUE(eval<bool>("matchMedia('(max-width: 860px)').matches"));
  set_window_size(1440, 900);
  EXPECT_FALSE(eval<bool>("matchMedia('(max-width: 860px)').matches"));
}

TEST_F(HarnessTest, BareOriginAndUnknownPathsServeTheLandingPage) {
  load("");
  EXPECT_EQ(eval("document.title"), "fixture landing");
  load("no/such/page/");
  EXPECT_EQ(eval("document.title"), "fixture landing");
  // The title is the same for both loads, so only the log proves that the second path was looked
  // up and missed; it names the path without the trailing slash.
  EXPECT_THAT(server_log(), HasSubstr("Asset `no/such/page` not found"));
}

TEST_F(HarnessTest, NewWindowLinksLeavingTheAppReachTheOpener) {
  load("links.html");
  click("#filingText");  // inside the link, as a user clicks its text
  click("#mail");
  EXPECT_THAT(opened_urls(), ElementsAre("https://beian.miit.gov.cn/", "mailto:sales@korvane.cn"));
  // Checked apart from the opener's list, because a link that was handed over and also followed in
  // the window would still pass the line above.
  EXPECT_EQ(current_url(), "app://localhost/links.html");
}

TEST_F(HarnessTest, AClickThatOnlyActivatesTheWindowDoesNotReachThePage) {
  load("policy.html");
  eval("window.presses = {};"
       "['pointerdown', 'mousedown', 'click'].forEach(function (type) {"
       "  document.addEventListener(type, function (e) {"
       "    presses[e.target.id] = (presses[e.target.id] || 0) + 1;"
       "  }, true);"
       "});");
  click_from_another_window("#hashed");
  // Input reaches the page in order: once the next click is in, the first one would be too.
  click("#unhashed");
  // One full click counts three: pointerdown, mousedown and click. Comparing the whole object
  // afterwards also catches a press on any other element, since it would add a key of its own.
  ASSERT_TRUE(wait_for("presses.unhashed === 3"));
  EXPECT_EQ(eval("JSON.stringify(presses)"), R"({"unhashed":3})");
  EXPECT_EQ(eval("document.getElementById('out').textContent"), "waiting");
}

TEST_F(HarnessTest, ClickWaitsForItsTargetToComeToRestButNotForEndlessMotion) {
  load("motion.html");
  // Reading the computed transform makes the engine settle the starting position first. Without it
  // the class change would merge into the same style update and no transition would begin.
  eval("window.clicked = [];"
       "document.addEventListener('click', e => clicked.push(e.target.id), true);"
       "var sliding = document.getElementById('sliding');"
       "getComputedStyle(sliding).transform;"
       "sliding.classList.add('moved');");
  click("#inRising");  // its section's minute-long rise is played out first
  click("#inSliding");  // and so is a transition under way
  click("#inPulsing");
  EXPECT_EQ(eval("clicked.join()"), "inRising,inSliding,inPulsing");
  EXPECT_EQ(eval("getComputedStyle(document.getElementById('rising')).transform"), "none");
  // The matrix is a plain shift of 300px to the right, the transition's end, so the click came
  // after the movement and not during it.
  EXPECT_EQ(eval("getComputedStyle(document.getElementById('sliding')).transform"),
            "matrix(1, 0, 0, 1, 300, 0)");
  // The endless animation must still be running: reaching its target may neither finish nor cancel
  // it.
  EXPECT_EQ(eval("document.getElementById('pulsing').getAnimations()"
                 "    .map(a => a.playState).join()"),
            "running");
}

TEST_F(HarnessTest, EndlessAnimationsStepCalmlyWhenFramesArePaintedOnTheCpu) {
  load("motion.html");
  ASSERT_TRUE(wait_for("document.getAnimations().length === 2"));
  // The expected texts depend on the machine, so the test asks the same functions for the renderer
  // and its verdict instead of assuming one.
  const bool on_the_cpu = !gtk::use_gpu_compositing(gtk::display_gl_renderer());
  // Only the endless animation is slowed, to 10; the finite one keeps auto. Undefined is what
  // JavaScript prints where animations have no frameRate property at all.
  EXPECT_EQ(eval("document.getAnimations()"
                 "    .map(a => a.effect.target.id + ' ' + a.frameRate).join()"),
            on_the_cpu ? "rising auto,pulsing 10" : "rising undefined,pulsing undefined");
  // Shown again, the element starts its endless animation afresh, and the new one is calmed too;
  // the one it dropped lets go of its timeline, or the engine would keep it for good.
  eval("var dropped = document.getAnimations()[1];"
       "var pulsing = document.getElementById('pulsing');"
       "pulsing.style.display = 'none';"
       "getComputedStyle(pulsing).opacity;"
       "pulsing.style.display = '';");
  // With frameRate undefined the second condition holds at once, so one wait serves both cases;
  // otherwise it lasts until the new animation has been slowed.
  ASSERT_TRUE(wait_for("document.getAnimations().length === 2 &&"
                       "    document.getAnimations()[1].frameRate !== 'auto'"));
  EXPECT_EQ(eval("document.getAnimations()"
                 "    .map(a => a.effect.target.id + ' ' + a.frameRate).join()"),
            on_the_cpu ? "rising auto,pulsing 10" : "rising undefined,pulsing undefined");
  // Hiding the element leaves the old animation idle either way; only its timeline tells the two
  // cases apart.
  EXPECT_EQ(eval("dropped.playState + ' ' + String(dropped.timeline)"),
            on_the_cpu ? "idle null" : "idle [object DocumentTimeline]");
}

TEST_F(HarnessTest, ClickTextNeedsExactlyOneElementReadingTheWholeText) {
  load("policy.html");
  click_text("button", "hashed");  // not "unhashed", which only holds the text
  EXPECT_EQ(eval("document.getElementById('out').textContent"), "handler ran");
  // The macro passes only if the statement records exactly one non-fatal failure containing this
  // text, so click_text has to report a bad match count without a fatal assertion.
  EXPECT_NONFATAL_FAILURE(click_text("button", "hash"), "button reading hash: 0 match");
  // With spaces around it the text still counts as a whole match, so the paragraph and the button
  // now both read "hashed".
  eval("document.getElementById('out').textContent = ' hashed '");
  EXPECT_NONFATAL_FAILURE(click_text("button, p", "hashed"), "button, p reading hashed: 2 match");
}

TEST_F(HarnessTest, AVeryLongOutsideLinkIsOpenedLikeAShortOne) {
  load("links.html");
  // The page builds the same address itself with repeat, and all 100,029 characters are compared,
  // so one cut short on its way to the opener fails.
  const std::string address = "https://beian.miit.gov.cn/?q=" + std::string(100'000, 'a');
  eval("document.getElementById('filing').href = 'https://beian.miit.gov.cn/?q=' + "
       "'a'.repeat(100000)");
  click("#filing");
  EXPECT_THAT(opened_urls(), ElementsAre(address));
  EXPECT_EQ(current_url(), "app://localhost/links.html");
}

TEST_F(HarnessTest, LinksFailingTheSchemeOrThePatternOpenNothing) {
  load("links.html");
  // One load serves all three rounds, since none of these clicks may leave the page; the link's
  // name in the message tells which round failed.
  for (const char* link : {"#telPlus", "#file", "#script"}) {
    click(link);
    EXPECT_THAT(opened_urls(), IsEmpty()) << link;
    EXPECT_EQ(current_url(), "app://localhost/links.html") << link;
  }
  take_violations();  // the engine may report the javascript: address under the policy
}

TEST_F(HarnessTest, BaseTargetBlankMakesAPlainLinkOpenOutside) {
  load("base-blank.html");
  // A base element's target applies to links that have none of their own, so this click asks for a
  // new window just as an explicit _blank would.
  click("#outside");
  EXPECT_THAT(opened_urls(), ElementsAre("https://tavix.korvane.cn/h5"));
}

TEST_F(HarnessTest, OrdinaryLinksNavigateInsideTheWindow) {
  for (const char* link : {"#inside", "#insideBlank"}) {
    // Loaded anew in each round, because the click before has left links.html.
    load("links.html");
    click(link);
    EXPECT_TRUE(wait_for_page("/policy.html"))
        << link;
  }
  EXPECT_THAT(opened_urls(), IsEmpty());
}

TEST_F(HarnessTest, DownloadIsRefusedAndWritesNoFile) {
  load("links.html");
  click("#package");
  // The refusal arrives some time after the click. Waiting for it also gives the search below its
  // meaning: before that, a missing file would prove nothing.
  ASSERT_TRUE(wait_until([&] { return !refused_downloads().empty(); }));
  EXPECT_THAT(refused_downloads(), ElementsAre("app://localhost/downloads/TAVIX-3.3.0.dmg"));
  // The toolkit's settings store is no download: a print dialog an earlier test opened may
  // write it at any time.
  const std::filesystem::path settings_store = std::filesystem::path(std::getenv("HOME")) /
                                               ".cache" / "dconf";
  std::vector<std::string> written;
  // The search needs HOME to be a folder kept for the tests; in a home already in use, the files
  // lying there would count as written.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("HOME"))) {
    if (entry.is_regular_file() && entry.path().parent_path() != settings_store) {
      written.push_back(entry.path());
    }
  }
  EXPECT_THAT(written, IsEmpty());
  EXPECT_EQ(current_url(), "app://localhost/links.html");
}

// Meant as the body of an async function, with `command` declared ahead of it. Both outcomes
// return a string, since a rejected promise is caught and turned into "refused: ...".
constexpr const char* kAsk =
    "try {"
    "  var answer = await window.webkit.messageHandlers.tavix.postMessage("
    "      {command: command, argument: ''});"
    "  return JSON.stringify(answer);"
    "} catch (e) {"
    "  return 'refused: ' + (e && e.message || e);"
    "}";

// The command goes between single quotes as it is, so it must hold no quote, backslash or line
// break.
std::string ask(std::string_view command) {
  return "var command = '" + std::string(command) + "';" + kAsk;
}

TEST_F(HarnessTest, PageBridgeAnswersQuestionsAndRefusesEverythingElse) {
  load("policy.html");
  // The inner quotes come from JSON.stringify, which kAsk applies to each answer.
  EXPECT_EQ(eval_async(ask("app.name")), "\"TAVIX智能获客系统\"");
  EXPECT_EQ(eval_async(ask("app.version")), "\"" + std::string(identity::kVersion) + "\"");
  EXPECT_EQ(eval_async("var state = await window.webkit.messageHandlers.tavix.postMessage("
                       "    {command: 'window.state', argument: ''});"
                       "return [state.label, state.maximized, state.minimized].join();"),
            "page-test,false,false");
  for (const char* command : {"window.close", "window.create", "app.hide", "process.exit",
                              "program.run", "notification.show", "shell.execute"}) {
    EXPECT_THAT(eval_async(ask(command)), HasSubstr("refused: NotAllowed")) << command;
  }
  // A refusal in words is not enough: this would show a window.close that was carried out all the
  // same.
  EXPECT_EQ(eval<bool>("!window.closed"), true);
}

TEST_F(HarnessTest, PageBridgeRefusesPagesOfOtherOrigins) {
  load("about:blank");
  // The same question is answered on policy.html, so the page's origin is what makes the
  // difference here.
  EXPECT_THAT(eval_async(ask("app.name")), HasSubstr("refused: NotAllowed"));
}

}  // namespace
}  // namespace tavix::test

// The sign-in and registration page in the real engine: its tabs and wizard, the verification
// code countdowns on the virtual clock, and the ways into and out of the page.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

// Clicks through the sign-in and registration panes and compares what is on screen with short
// expected texts. Both panes stay in the document while one is shown, so the selectors below name
// the pane or step a control belongs to, and a test has to open that pane or step before clicking
// in it. The fixture condenses tabs, wizard discs and step panel into one string, which lets a
// single comparison cover the whole form. The countdown tests step the virtual clock themselves,
// so labels can be checked to the millisecond without real waiting.
const std::string kLogin = "app://localhost/client/login.html";
// The tabs of each pane, in order "登录", "注册", and the wizard's buttons.
constexpr const char* kSignInTabOfLogin = "#paneLogin .fb-tabs > :nth-child(1)";
constexpr const char* kRegTabOfLogin = "#paneLogin .fb-tabs > :nth-child(2)";
constexpr const char* kSignInTabOfReg = "#paneReg .fb-tabs > :nth-child(1)";
constexpr const char* kRegTabOfReg = "#paneReg .fb-tabs > :nth-child(2)";
constexpr const char* kToStep2 = "#rg1 .btn-primary";    // "下一步：填写企业信息"
constexpr const char* kBackToStep1 = "#rg2 .btn-ghost";  // "上一步"
constexpr const char* kToStep3 = "#rg2 .btn-primary";    // "下一步"
constexpr const char* kBackToSignIn = "#rg3 .row-cc a";  // "已有账号？返回登录"
constexpr const char* kLoginCodeButton = "#paneLogin .input-group .btn";
// This button sits in step 2 of the registration, so kRegTabOfLogin and kToStep2 have to be
// clicked first.
constexpr const char* kRegCodeButton = "#rg2 .input-group .btn";

class LoginPageTest : public PageTest {
 protected:
  // The pane on screen with its marked tabs and, for registration, the discs
  // ("<text>/<on|done|->") and the step panel shown:
  // "paneReg 注册 | ✓/done 2/on 3/- | rg2".
  std::string form() {
    // An element counts as shown when it has a layout box, which also rules out one inside a
    // hidden parent. If no pane or both are shown, the ids alone are returned, for example
    // "paneLogin,paneReg", so the failed comparison tells what was on screen. A disc marked both
    // "on" and "done" is reported as "on".
    return eval(
        "(function () {"
        "  function shown(el) { return el.getClientRects().length > 0; }"
        "  var pane = [].filter.call(document.querySelectorAll('#paneLogin, #paneReg'), shown);"
        "  var out = pane.map(function (p) { return p.id; }).join();"
        "  if (pane.length !== 1) return out;"
        "  out += ' ' + [].map.call(pane[0].querySelectorAll('.fb-tab.on'), function (t) {"
        "    return t.textContent; }).join();"
        "  if (pane[0].id !== 'paneReg') return out;"
        "  var discs = [1, 2, 3].map(function (i) {"
        "    var st = document.getElementById('st' + i);"
        "    var state = st.classList.contains('on') ? 'on' :"
        "                st.classList.contains('done') ? 'done' : '-';"
        "    return st.querySelector('.c').textContent + '/' + state; });"
        "  var panels = ['rg1', 'rg2', 'rg3'].filter(function (id) {"
        "    return shown(document.getElementById(id)); });"
        "  return out + ' | ' + discs.join(' ') + ' | ' + panels.join();"
        "})()");
  }
  // The selector is placed inside single quotes in the script, so it must not contain a single
  // quote itself.
  std::string label(const char* button) {
    return eval(std::string("document.querySelector('") + button + "').textContent");
  }
  bool enabled(const char* button) {
    return !eval<bool>(std::string("document.querySelector('") + button + "').disabled");
  }
  bool reached_console() {
    return wait_for_page("/client/dashboard.html");
  }
};

TEST_F(LoginPageTest, LandingSignUpOpensTheSignInPane) {
  load("");
  click_text("a", "🚀 免费注册，送 5,000 算力");
  ASSERT_TRUE(wait_for_page("/client/login.html"));
  // The wait names just a path; comparing the full address also catches an unexpected query or
  // fragment.
  EXPECT_EQ(current_url(), kLogin);
  EXPECT_EQ(form(), "paneLogin 登录");
}

TEST_F(LoginPageTest, TabsAndWizardSteps) {
  struct Case {
    const char* what;
    std::vector<const char*> clicks;
    const char* form;
  };
  // A disc's text changes along with its state: the number gives way to "✓" once the step is done.
  const char* step1 = "paneReg 注册 | 1/on 2/- 3/- | rg1";
  const char* step2 = "paneReg 注册 | ✓/done 2/on 3/- | rg2";
  const char* step3 = "paneReg 注册 | ✓/done ✓/done 3/on | rg3";
  const Case cases[] = {
      {"at load", {}, "paneLogin 登录"},
      {"注册 tab", {kRegTabOfLogin}, step1},
      {"立即注册企业账号", {"#paneLogin .fb-s a"}, step1},
      {"免费注册企业账号 →", {"#paneLogin .footer-tip a"}, step1},
      {"注册 tab of the shown pane", {kRegTabOfLogin, kRegTabOfReg}, step1},
      {"登录 tab", {kRegTabOfLogin, kSignInTabOfReg}, "paneLogin 登录"},
      {"登录 tab of the shown pane", {kSignInTabOfLogin}, "paneLogin 登录"},
      {"下一步：填写企业信息", {kRegTabOfLogin, kToStep2}, step2},
      {"下一步", {kRegTabOfLogin, kToStep2, kToStep3}, step3},
      {"上一步", {kRegTabOfLogin, kToStep2, kBackToStep1}, step1},
      {"step 2 kept while away", {kRegTabOfLogin, kToStep2, kSignInTabOfReg, kRegTabOfLogin},
       step2},
      {"已有账号？返回登录", {kRegTabOfLogin, kToStep2, kToStep3, kBackToSignIn},
       "paneLogin 登录"},
      {"step 3 kept after 返回登录",
       {kRegTabOfLogin, kToStep2, kToStep3, kBackToSignIn, "#paneLogin .fb-s a"}, step3},
  };
  for (const Case& c : cases) {
    // A fresh load for each case is needed because the page remembers the wizard's step when panes
    // are switched; without it, a case would start where the one before it ended.
    load("client/login.html");
    for (const char* control : c.clicks) click(control);
    EXPECT_EQ(form(), c.form) << c.what;
  }
}

TEST_F(LoginPageTest, CodeButtonCountsDownAMinuteThenReturns) {
  load("client/login.html");
  click(kLoginCodeButton);
  EXPECT_EQ(label(kLoginCodeButton), "已发送 60s");
  EXPECT_FALSE(enabled(kLoginCodeButton));
  // 999 ms and then 1 ms straddle the first tick: the label must hold until the full second and
  // then change both its wording and its number.
  advance_ms(999);
  EXPECT_EQ(label(kLoginCodeButton), "已发送 60s");
  advance_ms(1);
  EXPECT_EQ(label(kLoginCodeButton), "重新发送 59s");
  // 58 more ticks take the label from 59 to 1, with the button still disabled.
  advance_ms(58000);
  EXPECT_EQ(label(kLoginCodeButton), "重新发送 1s");
  EXPECT_FALSE(enabled(kLoginCodeButton));
  // The sixtieth tick restores the idle label, so a "0s" is never expected on screen.
  advance_ms(1000);
  EXPECT_EQ(label(kLoginCodeButton), "获取验证码");
  EXPECT_TRUE(enabled(kLoginCodeButton));
  EXPECT_EQ(eval<int>("__tavixHarness.pending()"), 0);  // the timer is gone

  click(kLoginCodeButton);  // and the button serves again
  EXPECT_EQ(label(kLoginCodeButton), "已发送 60s");
}

TEST_F(LoginPageTest, ClickWhileCountingStartsNothing) {
  load("client/login.html");
  click(kLoginCodeButton);
  advance_ms(10000);
  // Clicked with 50 seconds left: the label must neither jump back to 60 nor change at all.
  click(kLoginCodeButton);
  EXPECT_EQ(label(kLoginCodeButton), "重新发送 50s");
  // One second has to take off exactly one. Had the click started a second timer on the same
  // count, the label would drop by two, to 48.
  advance_ms(1000);
  EXPECT_EQ(label(kLoginCodeButton), "重新发送 49s");
  advance_ms(49000);
  EXPECT_EQ(label(kLoginCodeButton), "获取验证码");
  // Nothing pending means that no extra timer outlived the countdown.
  EXPECT_EQ(eval<int>("__tavixHarness.pending()"), 0);
}

TEST_F(LoginPageTest, TwoCodeButtonsCountIndependentlyAcrossPanes) {
  load("client/login.html");
  click(kLoginCodeButton);
  // Puts the two countdowns five seconds apart, so that a shared counter or timer would show up in
  // the labels.
  advance_ms(5000);
  click(kRegTabOfLogin);  // switching panes stops nothing
  click(kToStep2);
  click(kRegCodeButton);
  EXPECT_EQ(label(kRegCodeButton), "已发送 60s");
  // Still 55, because clicks do not move the virtual clock.
  EXPECT_EQ(label(kLoginCodeButton), "重新发送 55s");

  advance_ms(1000);
  EXPECT_EQ(label(kLoginCodeButton), "重新发送 54s");
  EXPECT_EQ(label(kRegCodeButton), "重新发送 59s");

  // The sign-in button uses up its last 54 seconds here, while the registration button goes from
  // 59 to 5 and has to stay disabled when the other is released.
  advance_ms(54000);
  EXPECT_EQ(label(kLoginCodeButton), "获取验证码");
  EXPECT_TRUE(enabled(kLoginCodeButton));
  EXPECT_EQ(label(kRegCodeButton), "重新发送 5s");
  EXPECT_FALSE(enabled(kRegCodeButton));

  advance_ms(5000);
  EXPECT_EQ(label(kRegCodeButton), "获取验证码");
  EXPECT_TRUE(enabled(kRegCodeButton));
}

TEST_F(LoginPageTest, BothWaysInOpenTheConsoleOnTheWorkbenchWhateverTheFields) {
  struct Case {
    const char* what;
    const char* emptying;  // what the user cleared first
    std::vector<const char*> clicks;
  };
  // The second case also clicks the industry that is already chosen, to take the choice back. That
  // click has to come before kToStep2, while the first step is still shown.
  const Case cases[] = {
      {"登 录 with every field empty",
       "document.querySelectorAll('#paneLogin input').forEach(function (i) {"
       "  i.value = ''; i.checked = false; })",
       {"#paneLogin .btn-primary.btn-lg"}},
      {"注册并进入控制台 without agreement or industry",
       "document.querySelectorAll('#paneReg input').forEach(function (i) {"
       "  i.value = ''; i.checked = false; })",
       {kRegTabOfLogin, "#multiInd .pick.on", kToStep2, kToStep3, "#rg3 .btn-primary"}},
  };
  for (const Case& c : cases) {
    load("client/login.html");
    // Setting the fields by script works in the hidden registration pane too, so both cases can
    // empty theirs before the first click.
    eval(c.emptying);
    for (const char* control : c.clicks) click(control);
    // Fatal, since the checks below read elements of the console.
    ASSERT_TRUE(reached_console()) << c.what;
    EXPECT_EQ(current_url(), kConsole) << c.what;
    EXPECT_EQ(eval("document.getElementById('pgName').textContent"), "工作台") << c.what;
    EXPECT_TRUE(eval<bool>("document.getElementById('p-home').classList.contains('on')"))
        << c.what;
  }
}

// Enter in a field does what its part's main button does, with a real key press.
TEST_F(LoginPageTest, EnterInAFieldSignsInOrMovesTheRegistrationOn) {
  load("client/login.html");
  // The click puts the focus into the field, which is where the key press then goes.
  click("#lgCode");
  test::press_keys("Return");  // the page it is pressed on goes: nothing waits for its release
  ASSERT_TRUE(reached_console()) << "Enter in 验证码";
  EXPECT_EQ(current_url(), kConsole);

  // Loaded again because the first half ended on the console.
  load("client/login.html");
  click(kRegTabOfLogin);
  click(kToStep2);
  click("#rgCredit");
  // The field belongs to step 2, so Enter must act as that step's "下一步" and lead to step 3.
  press_keys("Return");
  EXPECT_EQ(form(), "paneReg 注册 | ✓/done ✓/done 3/on | rg3");
  // The unchanged address shows that Enter moved the wizard on without submitting or leaving the
  // page.
  EXPECT_EQ(current_url(), kLogin);
}

// A screen reader names each field by the label shown above it: the label's text less what it
// hides from assistive technology (the red asterisk), never the placeholder.
TEST_F(LoginPageTest, FieldsAreNamedByTheirVisibleLabels) {
  load("client/login.html");
  // Collects the fields of both panes in document order, hidden ones included, so a new field must
  // be added to the expected text at its place. A field without exactly one label yields the
  // number of its labels instead of a name, for example "lgAcc=0", which makes the comparison fail
  // and tells why.
  EXPECT_EQ(eval(R"JS(
      [...document.querySelectorAll('input.input, select')].map(function (field) {
        function spoken(node) {
          if (node.nodeType === Node.TEXT_NODE) return node.textContent;
          if (node.getAttribute('aria-hidden') === 'true') return '';
          return [...node.childNodes].map(spoken).join('');
        }
        var labels = [...field.labels];
        return field.id + '=' + (labels.length === 1 ? spoken(labels[0]).trim() : labels.length);
      }).join(' | '))JS"),
            "lgAcc=账号 | lgCode=验证码 | lgPwd=登录密码 | rgCity=经营城市 | rgCompany=企业名称 | "
            "rgPhone=联系人手机 | rgPwd=设置密码 | rgReferrer=推荐人（选填） | "
            "rgCredit=统一社会信用代码");
}

}  // namespace
}  // namespace tavix::test

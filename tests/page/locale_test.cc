// The desktop's locale decides what the toolkit and the web engine write themselves (dialog
// buttons, date inputs) and nothing else: the pages' own texts and figures stay as written, as
// the page tests check when the program runs once more under zh_CN.UTF-8 (CTest's
// page_tests_zh_CN). These tests hold in either run.
#include <gmock/gmock.h>

#include <clocale>
#include <string>

#include "page_harness.h"

namespace tavix::test {
namespace {

bool chinese_locale() {
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  return messages && std::string(messages).starts_with("zh_CN");
}

class LocaleTest : public PageTest {};

TEST_F(LocaleTest, ToolkitButtonsSpeakTheLocalesLanguage) {
  const bool chinese = chinese_locale();
  EXPECT_STREQ(g_dgettext("gtk30", "_OK"), chinese ? "确定(_O)" : "_OK");
  EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), chinese ? "取消(_C)" : "_Cancel");
}

TEST_F(LocaleTest, TheEnginesDatesFollowTheLocale) {
  load("client/dashboard.html#pay");
  // The engine's language orders a date input's fields: year first in Chinese.
  const bool chinese = chinese_locale();
  EXPECT_EQ(eval("navigator.language").starts_with("zh"), chinese) << eval("navigator.language");
  EXPECT_EQ(eval("new Intl.DateTimeFormat().formatToParts(new Date(2026, 9, 17))"
                 ".filter(p => p.type !== 'literal').map(p => p.type).join(' ')"),
            chinese ? "year month day" : "month day year");
}

}  // namespace
}  // namespace tavix::test

// Every field of the console's twelve views is named for assistive technology, in the real
// engine: by a visible label tied to it, or by an aria-label (or labelling element) carrying the
// label's text; a switch's own label holds only its slider and names nothing. A field shown as
// fixed takes neither typing nor pasting.
#include <gmock/gmock.h>

#include <string>

#include "console_fixture.h"

namespace tavix::test {
namespace {

class ConsoleFieldsTest : public ConsoleTest {};

TEST_F(ConsoleFieldsTest, EveryFieldIsNamedByItsOwnLabel) {
  load("client/dashboard.html");
  // Of each view: the fields with no accessible name, and the controls inside a field that are
  // not tied to that field's label (the others carry a label text of their own).
  const std::string unnamed =
      "(function (view) {"
      "  return [].filter.call(view.querySelectorAll('select, input'), function (c) {"
      "    var named = [].some.call(c.labels || [], function (l) {"
      "      return l.textContent.trim() !== '';"
      "    });"
      "    var by = (c.getAttribute('aria-labelledby') || '').split(' ').filter(Boolean);"
      "    return !named && !(c.getAttribute('aria-label') || '').trim() &&"
      "        !by.some(function (id) {"
      "          var e = document.getElementById(id);"
      "          return e && e.textContent.trim() !== '';"
      "        });"
      "  }).map(function (c) { return c.outerHTML; }).join('\\n');"
      "})";
  const std::string untied =
      "(function (view) {"
      "  return [].filter.call(view.querySelectorAll('select, input'), function (c) {"
      "    var field = c.closest('.field');"
      "    if (field) return !c.labels.length || c.labels[0] !== field.querySelector('label');"
      "    return !(c.getAttribute('aria-label') || '').trim();"
      "  }).map(function (c) { return c.outerHTML; }).join('\\n');"
      "})";
  struct Case {
    const char* view;
    bool one_control_a_field;  // false: a field holds several controls, each named on its own
  };
  const Case cases[] = {
      {"home", true},   {"auto", true},   {"lib", true},      {"svc", false},
      {"mkt", true},    {"free", true},   {"linked", true},   {"biz", false},
      {"crm", true},    {"auto-cfg", true}, {"pay", true},    {"acct", true},
  };
  int fields = 0;
  for (const Case& c : cases) {
    const std::string section = "document.getElementById('p-" + std::string(c.view) + "')";
    EXPECT_EQ(eval(unnamed + "(" + section + ")"), "") << c.view;
    if (c.one_control_a_field) {
      EXPECT_EQ(eval(untied + "(" + section + ")"), "") << c.view;
    }
    fields += eval<int>(section + ".querySelectorAll('select, input').length");
  }
  EXPECT_GE(fields, 27);
  EXPECT_EQ(eval("document.getElementById('autoCity').labels[0].textContent"),
            "获客城市 / 区域");
  EXPECT_EQ(eval("document.getElementById('bizFrom').labels[0].textContent"), "开始时间*");
  // Labels tie by id: every id of the console names one element only.
  EXPECT_EQ(eval("(function () {"
                 "  var seen = {}, twice = [];"
                 "  document.querySelectorAll('[id]').forEach(function (el) {"
                 "    if (seen[el.id]) twice.push(el.id);"
                 "    seen[el.id] = true;"
                 "  });"
                 "  return twice.join();"
                 "})()"),
            "");
}

// A field the console shows as fixed (greyed, disabled) keeps its value whatever the user does
// to it: clicked, then real keys (select all, delete, type) and a real paste with Ctrl+V of
// what the clipboard holds. Each would change the field were it open to editing.
TEST_F(ConsoleFieldsTest, FixedFieldsIgnoreTypingAndPasting) {
  struct Case {
    const char* view;
    const char* tab;  // the recharge panel to open first, if any
    const char* field;
    const char* value;
  };
  const char* invoice = "#payTabs .pick:nth-child(4)";
  const Case cases[] = {
      {"pay", nullptr, "#payAmount", "¥200.00"},
      {"pay", invoice, "#invTitle", "北京好助手企业服务有限公司"},
      {"pay", invoice, "#invCreditCode", "91110105MA01ABCD3X"},
      {"acct", nullptr, "#acctCompany", "北京好助手企业服务有限公司"},
      {"acct", nullptr, "#acctCreditCode", "91110105MA01ABCD3X"},
  };
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    open(c.view);
    if (c.tab) click(c.tab);
    ASSERT_EQ(value(c.field), c.value);
    click(c.field);
    for (const char* key : {"<Control>a", "BackSpace", "9", "x"}) press_keys(key);
    gtk_clipboard_set_text(clipboard, "粘贴 88", -1);
    press_keys("<Control>v");
    wait_for_pending_tasks();
    EXPECT_EQ(value(c.field), c.value);
  }
}

}  // namespace
}  // namespace tavix::test

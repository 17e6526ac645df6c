// The console page as its tests see it: which view is on screen, switching views as a user does,
// typing into fields, and the state of a view's parts. Shared by every console test.
#pragma once

#include <string>

#include "app/page_bridge.h"
#include "page_harness.h"

namespace tavix::test {

class ConsoleTest : public PageTest {
 protected:
  // Opens the console on `view`, or switches to it from the sidebar.
  void open(const std::string& view) { load("client/dashboard.html#" + view); }
  void show(const std::string& view) { click(".nav-i[data-p='" + view + "']"); }

  // "<sections on screen> | <marked sidebar items> | <title>", e.g. "p-pay | pay | 充值算力".
  std::string shown_view() {
    return eval(
        "[[].filter.call(document.querySelectorAll('#viewMain > section'), function (s) {"
        "   return getComputedStyle(s).display !== 'none';"
        " }).map(function (s) { return s.id; }).join(),"
        " [].map.call(document.querySelectorAll('.nav-i.on'), function (i) {"
        "   return i.dataset.p;"
        " }).join(),"
        " document.getElementById('pgName').textContent].join(' | ')");
  }
  void scroll_view_down() { eval("document.getElementById('viewMain').scrollTop = 100000"); }
  int view_scroll() { return eval<int>("document.getElementById('viewMain').scrollTop"); }

  // Replaces the text of a field as a user does: click into it, select all, type.
  void type_into(const std::string& selector, const std::string& digits) {
    click(selector);
    press_keys("<Control>a");
    for (char digit : digits) press_keys(std::string(1, digit));
  }

  std::string value(const std::string& selector) {
    return eval("document.querySelector(" + json_string(selector) + ").value");
  }
  bool checked(const std::string& selector) {
    return eval<bool>("document.querySelector(" + json_string(selector) + ").checked");
  }
  std::string html(const std::string& selector) {
    return eval("document.querySelector(" + json_string(selector) + ").innerHTML");
  }
  // The text content of every element `selector` matches, trimmed and joined by " | ": a filter
  // item's count sits on a line of its own, which the rendered text would show as a line break.
  std::string contents(const std::string& selector) {
    return eval("[...document.querySelectorAll(" + json_string(selector) + ")]"
                "    .map(e => e.textContent.trim()).join(' | ')");
  }

  // Everything a user can see change in a part of a view: its markup (classes, texts, inline
  // widths) and the live state of its form controls.
  std::string state_of(const std::string& selector) {
    return eval(
        "(function (s) {"
        "  return s.innerHTML +"
        "      [].map.call(s.querySelectorAll('input, select'), function (c) {"
        "        return c.type === 'checkbox' ? String(c.checked) : c.value;"
        "      }).join('|');"
        "})(document.querySelector(" + json_string(selector) + "))");
  }

  // The switch of the auto-matching view named `name`, and its checkbox.
  static std::string switch_of(const std::string& name) {
    return "#p-auto-cfg .switch:has([aria-label='" + name + "'])";
  }
  static std::string checkbox_of(const std::string& name) {
    return "#p-auto-cfg input[aria-label='" + name + "']";
  }

  // The chosen chips of each chip group `groups` matches, groups joined by " / ".
  std::string chosen_chips(const std::string& groups) {
    return eval("[].map.call(document.querySelectorAll(" + json_string(groups) + "),"
                "    function (g) {"
                "      return [].map.call(g.querySelectorAll('.pick.on'), function (p) {"
                "        return p.textContent.trim();"
                "      }).join('+');"
                "    }).join(' / ')");
  }

  // Which of the recharge panels are on screen.
  std::string shown_pay_panels() {
    return eval("['payPlan', 'payQuota', 'paySub', 'payInvoice'].filter(function (id) {"
                "  return document.getElementById(id).getClientRects().length > 0;"
                "}).join()");
  }
};

}  // namespace tavix::test

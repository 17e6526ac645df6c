// A bar above a window's page for what the shell itself has to tell about the page (its process
// ended, or stopped answering): a message and the buttons that answer it. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <initializer_list>
#include <string_view>

namespace tavix::gtk {

struct PageBarButton {
  std::string_view label;
  int response;
};

// A hidden bar packed right above `view`, which must sit in a vertical GtkBox; the box owns it.
// nullptr where the view has no such box. The buttons stand from left to right, each with an
// accessible name, and Tab and Shift+Tab in the page reach the buttons of whichever bars are
// shown (the page itself keeps them otherwise, at its end as anywhere). Answers come as the
// GtkInfoBar's "response".
GtkWidget* add_page_bar(WebKitWebView* view, GtkMessageType type, std::string_view message,
                        std::initializer_list<PageBarButton> buttons);

// Hides `bar`; the keyboard, when it was on one of its buttons, goes back to the page.
void hide_page_bar(GtkWidget* bar, WebKitWebView* view);

}  // namespace tavix::gtk

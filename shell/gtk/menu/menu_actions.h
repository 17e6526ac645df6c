// What each item of the menu bar does in the window it was chosen in: the application's About
// panel and Quit, the window's own Close, Minimize, Zoom and Full Screen, and the Edit items
// acting on the web view's focused field.
#pragma once

#include "app/menu.h"

namespace tavix::gtk {

class AppWindow;
class GtkPlatform;

void perform_menu_action(MenuAction action, AppWindow& window, GtkPlatform& platform);

}  // namespace tavix::gtk

/*
 * Carries out a chosen menu item on the window it came from. Application and window items go
 * straight to the platform or the window and return. What is left goes first to a focused text
 * field of the window's own, and only when that declines it to the web view as an editing command.
 * Actions that none of these steps knows end without effect.
 */
#include "gtk/menu/menu_actions.h"

#include "gtk/platform/gtk_platform.h"
#include "gtk/window/app_window.h"

namespace tavix::gtk {
namespace {

// The null pointer ends the list of property names and values, so each name added here needs its
// value before it.
void show_about(GtkWindow* parent, const AboutInfo& about) {
  gtk_show_about_dialog(parent, "program-name", about.name.c_str(), "version",
                        about.version.c_str(), "comments", about.description.c_str(),
                        "copyright", about.rights.c_str(), nullptr);
}

// Null marks an action that is no editing command, which the caller then drops.
const char* editing_command(MenuAction action) {
  switch (action) {
    case MenuAction::kUndo: return WEBKIT_EDITING_COMMAND_UNDO;
    case MenuAction::kRedo: return WEBKIT_EDITING_COMMAND_REDO;
    case MenuAction::kCut: return WEBKIT_EDITING_COMMAND_CUT;
    case MenuAction::kCopy: return WEBKIT_EDITING_COMMAND_COPY;
    case MenuAction::kPaste: return WEBKIT_EDITING_COMMAND_PASTE;
    case MenuAction::kSelectAll: return WEBKIT_EDITING_COMMAND_SELECT_ALL;
    default: return nullptr;
  }
}

// The Edit items act on a field of the window's own, such as the find bar's entry, while it
// has the keyboard. True when `action` was one for it.
bool edit_own_field(MenuAction action, GtkWindow* window) {
  // With nothing focused this is null, which the type check below also turns down, so the action
  // goes on to the page.
  GtkWidget* focus = gtk_window_get_focus(window);
  if (!GTK_IS_EDITABLE(focus)) return false;
  GtkEditable* field = GTK_EDITABLE(focus);
  switch (action) {
    case MenuAction::kCut: gtk_editable_cut_clipboard(field); return true;
    case MenuAction::kCopy: gtk_editable_copy_clipboard(field); return true;
    case MenuAction::kPaste: gtk_editable_paste_clipboard(field); return true;
    // An end of -1 means the end of the text, so 0 to -1 selects all of it.
    case MenuAction::kSelectAll: gtk_editable_select_region(field, 0, -1); return true;
    // Claiming both keeps them from the page, which would otherwise undo an edit of its own while
    // the user types in this field.
    case MenuAction::kUndo:
    case MenuAction::kRedo: return true;  // GTK 3's entries keep no history
    default: return false;
  }
}

}  // namespace

void perform_menu_action(MenuAction action, AppWindow& window, GtkPlatform& platform) {
  // A closed window stays in the platform's list until the idle clean-up runs, so it can still be
  // reached here after its toplevel is gone.
  if (window.closed()) return;
  switch (action) {
    case MenuAction::kAbout:
      // Without an installed menu there is no About text, and the item does nothing.
      if (const Menu* menu = platform.menu()) show_about(window.gtk_window(), menu->about);
      return;
    case MenuAction::kQuit: platform.quit(); return;
    case MenuAction::kCloseWindow: window.close(); return;
    case MenuAction::kPrint: window.print(); return;
    case MenuAction::kFind: window.find_bar().open(); return;
    case MenuAction::kFindNext: window.find_bar().next(); return;
    case MenuAction::kFindPrevious: window.find_bar().previous(); return;
    case MenuAction::kToggleFullScreen: window.toggle_full_screen(); return;
    case MenuAction::kZoomIn: window.zoom_page(ZoomChange::kIn); return;
    case MenuAction::kZoomOut: window.zoom_page(ZoomChange::kOut); return;
    case MenuAction::kActualSize: window.zoom_page(ZoomChange::kActualSize); return;
    case MenuAction::kMinimize: window.minimize(); return;
    case MenuAction::kZoom: window.is_maximized() ? window.unmaximize() : window.maximize(); return;
    default: break;
  }
  // The rest are editing commands, or not offered on this desktop.
  if (edit_own_field(action, window.gtk_window())) return;
  // The command goes to the page as a whole, and the engine applies it to whatever has the focus
  // there.
  if (const char* command = editing_command(action)) {
    webkit_web_view_execute_editing_command(window.web_view(), command);
  }
}

}  // namespace tavix::gtk

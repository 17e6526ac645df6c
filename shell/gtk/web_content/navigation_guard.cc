/*
 * Connects five signals of the view and sorts them into two jobs. Policy decisions and the context
 * menu decide where an address goes: loaded here, dropped, or passed to the outside opener.
 * Clicks, key presses and chosen menu items note a user action in the shared activation record,
 * and a committed load clears it. Apart from the policy handler, which returns TRUE when it has
 * settled a decision itself, the handlers return FALSE so that the view goes on with its own
 * handling.
 */
#include "gtk/web_content/navigation_guard.h"

#include "app/navigation_policy.h"
#include "app/page_bridge.h"
#include "core/config.h"

namespace tavix::gtk {
namespace {

constexpr const char* kAddressKey = "tavix-outside-address";

// A null address, as when the menu was not opened on a link, does not count as outside.
bool outside(const char* address) { return address && origin_of(address) != kAppOrigin; }

// An item of the same title that hands the link to the guard instead of loading it here.
WebKitContextMenuItem* opening_item(const char* title, const char* address, GCallback on_activate,
                                    gpointer guard) {
  GSimpleAction* action = g_simple_action_new("open-outside", nullptr);
  // The action owns a copy of the address, freed along with it, because the menu item can be
  // chosen after the hit test result is gone.
  g_object_set_data_full(G_OBJECT(action), kAddressKey, g_strdup(address), g_free);
  g_signal_connect(action, "activate", on_activate, guard);
  WebKitContextMenuItem* item =
      webkit_context_menu_item_new_from_gaction(G_ACTION(action), title, nullptr);
  // The menu item holds its own reference to the action, so only the creator's is dropped here.
  g_object_unref(action);
  return item;
}

}  // namespace

NavigationGuard::NavigationGuard(WebKitWebView* view, UserActivation& activation,
                                 OpenOutside open_outside)
    : view_(view), activation_(activation), open_outside_(std::move(open_outside)) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_button_release), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(on_key_press), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
}

NavigationGuard::~NavigationGuard() {
  // The weak pointer has set this to null if the view went first; its handlers went with it.
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

gboolean NavigationGuard::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer data) {
  // A response decision is not a navigation decision, so the cast below would not hold for it;
  // FALSE leaves it to the engine.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* self = static_cast<NavigationGuard*>(data);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string address = uri ? uri : "";
  // A load the shell starts is the view's address from the moment it is asked for; a page's
  // own navigation becomes it only once allowed.
  const bool by_shell = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                        g_strcmp0(webkit_web_view_get_uri(view), uri) == 0;
  // Either sign is enough: a left click reports button 1, while a link followed by the keyboard
  // reports 0 and counts through the gesture flag.
  const bool by_user = webkit_navigation_action_is_user_gesture(action) ||
                       webkit_navigation_action_get_mouse_button(action) != 0;
  const NavigationOutcome outcome = decide_navigation({address, by_shell, by_user});
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      outcome == NavigationOutcome::kAllow) {
    return FALSE;
  }
  // One window only: a page of the application asked for in a new window opens in this one.
  if (outcome == NavigationOutcome::kAllow) webkit_web_view_load_uri(view, uri);
  if (outcome == NavigationOutcome::kOpenOutside) self->open_outside_(address);
  // Reached by refused navigations and by every new-window request, even an allowed one, whose
  // address is already loading in this view.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean NavigationGuard::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                          WebKitHitTestResult* hit, gpointer self) {
  const char* link = webkit_hit_test_result_context_is_link(hit)
                         ? webkit_hit_test_result_get_link_uri(hit)
                         : nullptr;
  auto on_activate = G_CALLBACK(+[](GSimpleAction* action, GVariant*, gpointer data) {
    auto* guard = static_cast<NavigationGuard*>(data);
    // Choosing the item is the user's action.
    guard->activation_.note();
    guard->open_outside_(
        static_cast<const char*>(g_object_get_data(G_OBJECT(action), kAddressKey)));
  });
  // The loop inserts and removes items, so it walks a copy of the list; freeing the copy later
  // leaves the items alone.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* entry = items; entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    const char* title = nullptr;
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        // Goes for inside and outside links alike, since this comes before the test of the
        // address.
        webkit_context_menu_remove(menu, item);
        continue;
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK: title = "Open Link"; break;
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        title = "Open Link in New Window";
        break;
      default: continue;
    }
    if (!outside(link)) continue;
    // The engine's own label, in the user's language, where the item still carries one.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkAction* engine_action = webkit_context_menu_item_get_action(item);
    const char* engine_label = engine_action ? gtk_action_get_label(engine_action) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (engine_label && *engine_label) title = engine_label;
    // The new item takes the old one's place: with the old one at 2, the insertion puts the new
    // one at 2 and moves the old one to 3, and the removal closes the gap.
    const int position = g_list_index(webkit_context_menu_get_items(menu), item);
    webkit_context_menu_insert(menu, opening_item(title, link, on_activate, self), position);
    webkit_context_menu_remove(menu, item);
  }
  g_list_free(items);
  return FALSE;
}

gboolean NavigationGuard::on_button_release(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<NavigationGuard*>(self)->activation_.note();
  return FALSE;
}

gboolean NavigationGuard::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
  // Pressing Shift or Ctrl alone is no user action; the key pressed with it is.
  if (!event->is_modifier) static_cast<NavigationGuard*>(self)->activation_.note();
  return FALSE;
}

void NavigationGuard::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Committed is the point where the new page replaces the old one, so an action made on the old
  // page does not count for the new one.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<NavigationGuard*>(self)->activation_.forget();
}

}  // namespace tavix::gtk


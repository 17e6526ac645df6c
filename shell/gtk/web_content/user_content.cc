/*
 * Puts scripts, user style sheets and reply channels on a content manager. Scripts and sheets are
 * released here once added, as the manager holds its own reference, and they carry no address
 * lists, so no page is left out.
 */
#include "gtk/web_content/user_content.h"

namespace tavix::gtk {

void add_document_start_script(WebKitUserContentManager* manager, const std::string& source,
                               const char* world) {
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr)
            : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

void add_user_style_sheet(WebKitUserContentManager* manager, const std::string& source) {
  // At user level a page's own normal rules win over these; only declarations marked !important
  // override the page.
  WebKitUserStyleSheet* sheet =
      webkit_user_style_sheet_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(manager, sheet);
  webkit_user_style_sheet_unref(sheet);
}

// False when the name could not be registered, as when it is already taken in that world. The null
// world is the page's own.
bool register_reply_channel(WebKitUserContentManager* manager, const char* name) {
  return webkit_user_content_manager_register_script_message_handler_with_reply(manager, name,
                                                                                nullptr);
}

// The name becomes the signal's detail, so a handler for "a" hears
// "script-message-with-reply-received::a" and no other channel.
std::string reply_signal_name(const char* name) {
  return std::string("script-message-with-reply-received::") + name;
}

}  // namespace tavix::gtk

/*
 * Passes a page's script message to the handler and settles its reply once, either with the
 * handler's JSON turned into a JavaScript value or with an error message.
 */
#include "gtk/page_channel.h"

#include "app/page_bridge.h"
#include "gtk/gobject_ptr.h"

namespace tavix::gtk {
namespace {

// A missing, undefined or null property gives an empty string; other values are converted as
// JavaScript does, so the number 5 arrives as "5".
std::string text_property(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || jsc_value_is_undefined(value.get()) || jsc_value_is_null(value.get())) return {};
  GCharPtr text(jsc_value_to_string(value.get()));
  return text.get() ? text.get() : "";
}

}  // namespace

void answer_page_message(const MessageHandler& handler, const std::string& window_label,
                         const char* page_address, JSCValue* message,
                         WebKitScriptMessageReply* reply) {
  // This error stands unless the handler runs, so an empty handler gives it too.
  Result<std::string> answer = Error::Invalid("a message is an object with a command");
  if (jsc_value_is_object(message) && handler) {
    answer = handler({window_label, origin_of(page_address ? page_address : ""),
                      text_property(message, "command"), text_property(message, "argument")});
  }
  if (!answer) {
    webkit_script_message_reply_return_error_message(reply, answer.error().diagnostic().c_str());
    return;
  }
  // The value is made in the message's own JavaScript context, where the page receives it.
  GObjectPtr<JSCValue> result(
      jsc_value_new_from_json(jsc_value_get_context(message), answer.value().c_str()));
  webkit_script_message_reply_return_value(reply, result.get());
}

}  // namespace tavix::gtk

/*
 * Reads a posted message, passes it to the handler and settles the reply exactly once, with an
 * error text or a value.
 */
#include "gtk/web_content/page_channel.h"

#include "app/page_bridge.h"
#include "gtk/gobject_ptr.h"
#include "gtk/web_content/page_message.h"

namespace tavix::gtk {

void answer_page_message(const MessageHandler& handler, const std::string& window_label,
                         const char* page_address, JSCValue* message,
                         WebKitScriptMessageReply* reply) {
  Result<PageMessage> read =
      read_page_message(message, window_label, origin_of(page_address ? page_address : ""));
  // A message that was read but has no handler keeps this first error; an unreadable one keeps the
  // reader's own.
  Result<std::string> answer = read ? Error::Invalid("no page bridge") : read.error();
  if (read && handler) answer = handler(read.value());
  if (!answer) {
    webkit_script_message_reply_return_error_message(reply, answer.error().diagnostic().c_str());
    return;
  }
  // The answer is JSON text, parsed into a value in the message's own script context.
  GObjectPtr<JSCValue> result(
      jsc_value_new_from_json(jsc_value_get_context(message), answer.value().c_str()));
  webkit_script_message_reply_return_value(reply, result.get());
}

}  // namespace tavix::gtk

/*
 * Turns a script value into a PageMessage, or into Error::Invalid at the first check that fails:
 * the value must be an object, its command a string, its argument a string, undefined or null. The
 * window label and origin come from the caller and are passed through unread.
 */
#include "gtk/web_content/page_message.h"

#include <optional>

#include "gtk/gobject_ptr.h"

namespace tavix::gtk {
namespace {

// The text of a string value, with any NUL bytes it holds; nothing for any other value.
std::optional<std::string> whole_text(JSCValue* value) {
  if (!jsc_value_is_string(value)) return std::nullopt;
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (!bytes) return std::nullopt;
  // The length comes from the GBytes, not from a search for a terminator, so "a\0b" stays three
  // bytes.
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data ? data : "", data ? size : 0);
  g_bytes_unref(bytes);
  return text;
}

}  // namespace

Result<PageMessage> read_page_message(JSCValue* value, std::string window_label,
                                      std::string origin) {
  // An array is an object in JavaScript too, so it needs a test of its own.
  if (!jsc_value_is_object(value) || jsc_value_is_array(value)) {
    return Error::Invalid("a message is an object with a command");
  }
  GObjectPtr<JSCValue> command_value(jsc_value_object_get_property(value, "command"));
  std::optional<std::string> command = whole_text(command_value.get());
  if (!command) return Error::Invalid("a command is a string");

  GObjectPtr<JSCValue> argument_value(jsc_value_object_get_property(value, "argument"));
  std::optional<std::string> argument;
  // A missing property reads as undefined: {command: "x"} gets an empty argument, while {command:
  // "x", argument: 5} is refused.
  if (jsc_value_is_undefined(argument_value.get()) || jsc_value_is_null(argument_value.get())) {
    argument = std::string();
  } else {
    argument = whole_text(argument_value.get());
  }
  if (!argument) return Error::Invalid("an argument is a string");
  return PageMessage{std::move(window_label), std::move(origin), std::move(*command),
                     std::move(*argument)};
}

}  // namespace tavix::gtk

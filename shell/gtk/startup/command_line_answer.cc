/*
 * Drops the program name from argv and passes the rest, with GLib's language list, to the shared
 * answer_command_line.
 */
#include "gtk/startup/command_line_answer.h"

#include <glib.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tavix::gtk {

std::optional<int> answer_command_line(int argc, char** argv) {
  // For argc 3 this copies argv[1] and argv[2]; for argc 0 std::min keeps the range empty.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  if (arguments.empty()) return std::nullopt;  // the usual start pays for nothing below
  std::vector<std::string> languages;
  for (const gchar* const* name = g_get_language_names(); *name; ++name) {
    languages.emplace_back(*name);
  }
  return tavix::answer_command_line(arguments, text_language(languages), make_config(),
                                    std::cout, std::cerr);
}

}  // namespace tavix::gtk

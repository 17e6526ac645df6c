// The client's command line: the options a desktop program answers by itself, help and
// version. They are answered here, before any display is opened or a running client is asked
// anything, so that they work in a terminal without a desktop and never touch the window of a
// client that runs already. Everything else on the command line is refused: the client opens
// no files or addresses, and its configuration is built in.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/config.h"

namespace tavix {

// The languages the program's own texts are written in.
enum class Language { kEnglish, kChinese };

// The first of the user's languages, most wanted first as the system lists them ("zh_CN.UTF-8",
// "zh", "en_GB", "C"), that the texts are written in; English when none is.
Language text_language(const std::vector<std::string>& preferred);

// Answers `arguments` (the program's, without its name) and gives the exit status: help or the
// name and version on `out` with 0, a refused argument as one line followed by the usage on
// `err` with 2. Nothing when they ask for the client to run (no arguments, or only "--").
// The first argument that decides wins: "--help --bogus" is help, "--bogus --help" an error.
std::optional<int> answer_command_line(const std::vector<std::string>& arguments,
                                       Language language, const Config& config,
                                       std::ostream& out, std::ostream& err);

}  // namespace tavix

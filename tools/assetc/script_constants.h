// The constants the shell's own scripts share with its C++ code (the message channel, the
// commands, the outside prefixes). A script names one as @NAME@, inside a quoted string; the
// build step writes in the value the C++ code reads, so that both come from one definition.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

namespace tavix::build {

using ScriptConstants = std::vector<std::pair<std::string, std::string>>;

// NAME -> value, from app/page_protocol.h and core/outside_schemes.h.
ScriptConstants shell_script_constants();

// `text` with every @NAME@ replaced; an error names a placeholder with no constant, or a value
// that could not stand inside a quoted string.
Result<std::string> substitute_constants(std::string_view text, const ScriptConstants& constants);

}  // namespace tavix::build

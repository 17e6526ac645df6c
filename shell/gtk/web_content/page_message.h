// A page's message to the shell, read strictly from the script value the channel delivers:
// the command must be a string and the argument a string or absent, each taken whole, NUL
// bytes included, so that what the bridge compares is exactly what the page sent.
#pragma once

#include <jsc/jsc.h>

#include <string>

#include "app/platform.h"
#include "core/result.h"

namespace tavix::gtk {

Result<PageMessage> read_page_message(JSCValue* value, std::string window_label,
                                      std::string origin);

}  // namespace tavix::gtk

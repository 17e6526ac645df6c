// Small files the system writes for the asking, such as a process's entries under /proc.
#pragma once

#include <optional>
#include <string>

namespace tavix {

// The whole file at `path`; nothing when it cannot be opened or read. A process's entry can
// fail on the read itself once the process has ended between the open and the read: that is
// nothing too, never an exception.
std::optional<std::string> read_system_file(const std::string& path);

}  // namespace tavix

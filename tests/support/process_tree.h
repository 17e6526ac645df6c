// The processes a program started, read from /proc: for tests that check what outlives it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tavix::test {

// Every process below `ancestor` (children, their children…), as it stands now.
std::vector<pid_t> descendants_of(pid_t ancestor);

// The process's name (its executable's, cut to 15 bytes by the kernel); empty once it is gone.
std::string process_name(pid_t pid);

// The process's resident memory in KiB; nothing once it is gone (or, a zombie, has none).
std::optional<long> resident_kib(pid_t pid);

// True once the process has ended: gone, or a zombie no one has reaped yet.
bool has_ended(pid_t pid);

}  // namespace tavix::test

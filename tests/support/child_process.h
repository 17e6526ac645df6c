// Programs a test or a benchmark starts: the client itself, or a measuring copy of a benchmark.
// Standard input reads nothing; standard output and error go to files of the child's own, to be
// read at any time. A child that still runs when its owner goes is killed and waited for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "temp_folder.h"

namespace tavix::test {

class ChildProcess {
 public:
  // Starts argv[0] (a path) with exactly `environment` ("NAME=value" entries), in `directory`
  // unless it is empty.
  static Result<std::unique_ptr<ChildProcess>> start(std::vector<std::string> argv,
                                                     std::vector<std::string> environment,
                                                     const std::filesystem::path& directory = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Its wait status (as waitpid gives it) once it has ended within `timeout`; nothing while it
  // still runs.
  std::optional<int> wait_for(std::chrono::milliseconds timeout);
  // Waits for it to end, however long it takes.
  int wait();
  // Sends `signal` and waits for it to end.
  int stop(int signal);

  std::string standard_output() const;
  std::string standard_error() const;

 private:
  explicit ChildProcess() : folder_("tavix-child") {}

  TempFolder folder_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// `environment` with this process's settings for the sanitizers added where it gives none, so
// that a program built with them runs under the same settings as the test that starts it.
std::vector<std::string> with_sanitizer_settings(std::vector<std::string> environment);

// The client program of this build, started with `arguments`, `environment` and the sanitizer
// settings, in `directory` unless it is empty.
Result<std::unique_ptr<ChildProcess>> start_client(std::vector<std::string> environment,
                                                   std::vector<std::string> arguments = {},
                                                   const std::filesystem::path& directory = {});

// Runs `argv` (argv[0] looked up in PATH), in `directory` unless it is empty, as a child that
// dies with this process and writes nowhere. Descriptors without close-on-exec stay open in
// the child, so that a server can write to one it was given.
pid_t spawn_quietly(std::vector<std::string> argv, const std::filesystem::path& directory = {});

// Waits `within` for the server `name`, started as `server`, to make the socket file it listens
// on. A server that ends first is waited for, and `server` set to -1.
Status wait_until_listening(pid_t& server, const std::string& name,
                            const std::filesystem::path& socket, std::chrono::seconds within);

}  // namespace tavix::test

/*
 * Starts programs in two ways and follows them to their end. ChildProcess::start spawns with the
 * given environment and sends output to files in the child's own folder, while spawn_quietly
 * forks, keeps this process's environment and discards output. The wait status is collected once
 * and kept in status_, so wait_for, wait and stop can follow one another in any order.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "polling.h"

namespace tavix::test {
namespace {

// The result points into `texts`, which must outlive it unchanged; exec and posix_spawn find the
// end of the list by the closing null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

// The parent returns at once with the child's pid, or -1 if fork failed. Later failures show only
// as exit codes: 126 for a directory that cannot be entered, 127 for a program that cannot be run.
pid_t spawn_quietly(std::vector<std::string> argv, const std::filesystem::path& directory) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
  // and flush a second time.
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
  execvp(argv[0].c_str(), pointers(argv).data());
  _exit(127);
}

Status wait_until_listening(pid_t& server, const std::string& name,
                            const std::filesystem::path& socket, std::chrono::seconds within) {
  bool ended = false;
  const bool listening = poll_until(
      [&] {
        // waitpid gives 0 while the server runs and its pid once it has ended, so an early end
        // stops the polling at once.
        ended = waitpid(server, nullptr, WNOHANG) == server;
        return ended || std::filesystem::exists(socket);
      },
      within);
  if (ended) {
    server = -1;
    return Error::Setup(name + " ended as it started (is its package installed?)");
  }
  // Here the server still runs and `server` keeps its pid, so the caller has to stop it.
  if (!listening) {
    return Error::Setup(name + " did not listen within " + std::to_string(within.count()) +
                        " seconds");
  }
  return OkStatus();
}

Result<std::unique_ptr<ChildProcess>> ChildProcess::start(std::vector<std::string> argv,
                                                          std::vector<std::string> environment,
                                                          const std::filesystem::path& directory) {
  std::unique_ptr<ChildProcess> child(new ChildProcess);
  if (child->folder_.path().empty()) return Error::Setup("cannot make a folder in /tmp");
  const std::string out = (child->folder_.path() / "stdout").string();
  const std::string err = (child->folder_.path() / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
  // The actions run in the child before the program starts, so a relative args[0] is looked up
  // from `directory`.
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<char*> args = pointers(argv);
  std::vector<char*> env = pointers(environment);
  const int failed = posix_spawn(&child->pid_, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    // A failed posix_spawn leaves the pid unspecified; -1 keeps the destructor from signalling it.
    child->pid_ = -1;
    return Error::Setup("cannot start " + argv[0]);
  }
  return child;
}

ChildProcess::~ChildProcess() {
  // Once the status is collected the pid may belong to another process, so it must not be
  // signalled.
  if (pid_ > 0 && !status_) stop(SIGKILL);
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds timeout) {
  poll_until(
      [&] {
        int status = 0;
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
      },
      timeout);
  return status_;
}

int ChildProcess::wait() {
  int status = 0;
  if (!status_ && waitpid(pid_, &status, 0) == pid_) status_ = status;
  return status_.value_or(0);
}

int ChildProcess::stop(int signal) {
  if (!status_) kill(pid_, signal);
  return wait();
}

std::string ChildProcess::standard_output() const { return read_file(folder_.path() / "stdout"); }
std::string ChildProcess::standard_error() const { return read_file(folder_.path() / "stderr"); }

std::vector<std::string> with_sanitizer_settings(std::vector<std::string> environment) {
  for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "G_SLICE"}) {
    const std::string prefix = std::string(variable) + "=";
    bool given = false;
    // The "=" in the prefix makes the whole name match. An entry "ASAN_OPTIONS=" counts as given
    // although empty, and this process's value is then left out.
    for (const std::string& entry : environment) given = given || entry.starts_with(prefix);
    if (const char* value = std::getenv(variable); value && !given) {
      environment.push_back(prefix + value);
    }
  }
  return environment;
}

Result<std::unique_ptr<ChildProcess>> start_client(std::vector<std::string> environment,
                                                   std::vector<std::string> arguments,
                                                   const std::filesystem::path& directory) {
  arguments.insert(arguments.begin(), TAVIX_CLIENT_PATH);
  return ChildProcess::start(std::move(arguments),
                             with_sanitizer_settings(std::move(environment)), directory);
}

}  // namespace tavix::test

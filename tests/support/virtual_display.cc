#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "child_process.h"

namespace tavix::test {
namespace {

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Xvfb writes its display number, then a newline, to the descriptor it was given.
std::string read_display_number(int fd) {
  std::string number;
  pollfd watch{fd, POLLIN, 0};
  while (poll(&watch, 1, 10000) > 0) {
    char c;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

// A caller that closed standard input or output (`<&- >&-`) leaves their numbers free: the pipe
// the server reports on would take them, and the child's own redirection of its standard streams
// would then close it. They are opened on /dev/null instead.
void reopen_closed_standard_streams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int null = open("/dev/null", O_RDWR);
    if (null != fd && null >= 0) {
      dup2(null, fd);
      close(null);
    }
  }
}

}  // namespace

Result<std::unique_ptr<VirtualDisplay>> VirtualDisplay::start(Size screen) {
  reopen_closed_standard_streams();
  std::unique_ptr<VirtualDisplay> display(new VirtualDisplay);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return Error::Setup("pipe failed");
  std::string geometry =
      std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
  // Without -noreset the server starts afresh whenever its last client leaves, and drops
  // whoever is connecting meanwhile: a window manager that connects just as an earlier client
  // leaves never gets its display.
  display->server_ = spawn_quietly({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen",
                                    "0", geometry, "-nolisten", "tcp", "-noreset"});
  close(pipe_fds[1]);
  std::string number = read_display_number(pipe_fds[0]);
  close(pipe_fds[0]);
  if (number.empty()) return Error::Setup("Xvfb did not start (is the xvfb package installed?)");
  display->name_ = ":" + number;
  setenv("DISPLAY", display->name_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  // A backend chosen in the caller's environment ("wayland") would keep GTK off this display.
  setenv("GDK_BACKEND", "x11", 1);

  auto chosen = WindowManager::chosen();
  if (!chosen) return chosen.error();
  auto window_manager = WindowManager::start(chosen.value());
  if (!window_manager) return window_manager.error();
  display->window_manager_ = std::move(window_manager).value();
  return display;
}

VirtualDisplay::~VirtualDisplay() {
  window_manager_.reset();
  stop(server_);
}

}  // namespace tavix::test

// The client program as a user starts it, where no display can be had.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int signal = 0;
  std::string out;
  std::string err;
};

std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

Outcome run_without_display() {
  std::vector<std::string> kept;
  for (char** entry = environ; *entry; ++entry) {
    std::string variable = *entry;
    if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=")) {
      kept.push_back(variable);
    }
  }
  std::vector<char*> env;
  for (std::string& variable : kept) env.push_back(variable.data());
  env.push_back(nullptr);

  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  char* argv[] = {const_cast<char*>(TAVIX_CLIENT_PATH), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, TAVIX_CLIENT_PATH, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  Outcome outcome;
  outcome.out = drain(out[0]);
  outcome.err = drain(err[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

TEST(ClientProcessTest, WithoutADisplayStartUpFailsWithTheMessageAndAborts) {
  const Outcome outcome = run_without_display();
  EXPECT_EQ(outcome.signal, SIGABRT);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "启动 TAVIX 智能获客系统桌面客户端失败: Window(\"cannot open display: \")\n");
}

}  // namespace

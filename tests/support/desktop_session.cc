/*
 * Lays out a session folder and lists the variables that keep a program's files, temporary ones
 * included, inside it.
 */
#include "desktop_session.h"

#include <sys/stat.h>

namespace tavix::test {

std::vector<std::string> desktop_session_environment(const std::filesystem::path& session) {
  const std::filesystem::path home = session / "home", runtime = session / "run";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(runtime);
  // create_directories leaves the mode to the umask, but a runtime folder must be open to its
  // owner alone.
  chmod(runtime.c_str(), 0700);
  return {"HOME=" + home.string(),
          "XDG_CONFIG_HOME=" + (home / ".config").string(),
          "XDG_CACHE_HOME=" + (home / ".cache").string(),
          "XDG_DATA_HOME=" + (home / ".local/share").string(),
          "XDG_RUNTIME_DIR=" + runtime.string(),
          "TMPDIR=" + session.string(),
          "NO_AT_BRIDGE=1"};
}

}  // namespace tavix::test

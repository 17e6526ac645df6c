/*
 * Makes and removes temporary folders, and keeps what programs write inside them.
 * environment_without() builds an edited copy of the environment for a child, while
 * use_private_home() changes this process's own, which later children inherit.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tavix::test {

TempFolder::TempFolder(std::string_view prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string name = std::string(base && *base ? base : "/tmp") + "/" + std::string(prefix) +
                     "-XXXXXX";
  // mkdtemp() writes the chosen name over the X's in the string's own buffer and makes the folder
  // accessible to its owner alone. On failure path_ stays empty, which the destructor checks.
  if (mkdtemp(name.data())) path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::everything_in() const {
  std::vector<std::string> found;
  // Needs a folder that was made, as the iterator throws on an empty path. Links to folders are
  // listed but not followed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    found.push_back(entry.path().string());
  }
  return found;
}

std::vector<std::string> files_written_in_home(const TempFolder& home) {
  // ibus makes the folder it watches for its daemon's address; fcitx5, with no session bus,
  // writes nothing.
  constexpr std::string_view kInputMethodFolders[] = {".config/ibus/bus"};
  std::vector<std::string> written;
  for (const std::string& path : home.everything_in()) {
    const std::string file = std::filesystem::path(path).lexically_relative(home.path()).string();
    bool frameworks = false;
    for (std::string_view folder : kInputMethodFolders) {
      // Drops ".config", ".config/ibus", the folder itself and what lies in it. The added "/"
      // makes whole path components match, so ".config/ibus/bus2" is kept.
      frameworks = frameworks || folder == file || folder.starts_with(file + "/") ||
                   file.starts_with(std::string(folder) + "/");
    }
    if (!frameworks) written.push_back(file);
  }
  return written;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> environment_without(const std::vector<std::string_view>& names) {
  std::vector<std::string> kept;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    const std::string_view name = variable.substr(0, variable.find('='));
    bool dropped = false;
    // Whole names are compared: leaving out "HOME" keeps "HOMEPAGE".
    for (std::string_view unwanted : names) dropped = dropped || name == unwanted;
    if (!dropped) kept.emplace_back(variable);
  }
  return kept;
}

// With their variables unset, the data, cache and config folders fall back to places below HOME.
// Call this before GLib is first asked for such folders, since it remembers them.
void use_private_home(const std::filesystem::path& home) {
  setenv("HOME", home.c_str(), 1);
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                               "XDG_DOWNLOAD_DIR", "XDG_RUNTIME_DIR"}) {
    unsetenv(variable);
  }
}

}  // namespace tavix::test

// Folders of a test's own in the temporary directory ($TMPDIR, else /tmp): a private home for a
// client, a window manager's cache, the files a started process writes. Each goes, with
// everything in it, when its owner does.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::test {

class TempFolder {
 public:
  // A new, empty folder "<temporary directory>/<prefix>-XXXXXX"; path() is empty when none
  // could be made.
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Every file and folder below it, as full paths.
  std::vector<std::string> everything_in() const;

 private:
  std::filesystem::path path_;
};

// What a program wrote in `home` (a private home it was given), as paths relative to it, less
// what the user's input method framework writes in the home of every program that takes input
// through the framework's toolkit module, and the folders that only lead to that.
std::vector<std::string> files_written_in_home(const TempFolder& home);

// The whole of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// This process's environment as "NAME=value" entries, leaving out the variables named.
std::vector<std::string> environment_without(const std::vector<std::string_view>& names);

// Points HOME at `home` and unsets the XDG folder variables, so that whatever this process and
// the programs it starts write goes below `home`.
void use_private_home(const std::filesystem::path& home);

}  // namespace tavix::test

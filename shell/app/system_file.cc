/*
 * Reads in blocks until read() returns 0, so the file's size need not be known beforehand.
 */
#include "app/system_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace tavix {

std::optional<std::string> read_system_file(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t got = read(file, block, sizeof block);
    if (got > 0) {
      text.append(block, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      // EINTR skips this branch and the loop reads again; other errors discard the text gathered
      // so far.
      close(file);
      return std::nullopt;
    }
  }
  close(file);
  return text;
}

}  // namespace tavix

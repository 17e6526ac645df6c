// tavix-snapshot, as a person working on the pages runs it, on the test display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

// Runs the snapshot program as a child process and judges it by its exit code, its standard error
// and the file it leaves. Each test passes arguments to snapshot(), which folds the run into an
// Outcome, with output paths placed in the fixture's temporary folder. The tests expect 0 for a
// written picture, 2 for refused arguments and 1 for an output that cannot be written.
struct Outcome {
  int exit_code = -1;
  std::string err;
};

Outcome snapshot(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {TAVIX_SNAPSHOT_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto process = ChildProcess::start(argv, environment_without({}));
  if (!process) return {-1, process.error().message()};
  std::optional<int> status = process.value()->wait_for(std::chrono::seconds(90));
  // Still running after 90 seconds, or ended by a signal: -1 lies outside the 0 to 255 of a real
  // exit status, so it matches no code a test expects.
  if (!status || !WIFEXITED(*status)) return {-1, "did not end by itself"};
  return {WEXITSTATUS(*status), process.value()->standard_error()};
}

// Width and height from a PNG's header chunk; {0, 0} when the file is no PNG.
std::pair<uint32_t, uint32_t> png_size(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A missing file or one shorter than 24 bytes leaves the stream failed, so it too gives {0, 0}.
  if (!in || !std::equal(signature, signature + 8, head)) return {0, 0};
  auto big_endian = [&](int at) {
    // Each byte is widened before its shift; 800 is stored as 00 00 03 20, giving 3 * 256 + 32.
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 |
           uint32_t{head[at + 3]};
  };
  return {big_endian(16), big_endian(20)};
}

class SnapshotCommandTest : public ::testing::Test {
 protected:
  std::string out(const char* name) const { return (folder_.path() / name).string(); }
  TempFolder folder_{"tavix-snapshot-test"};
};

TEST_F(SnapshotCommandTest, WritesAPictureOfTheRequestedSize) {
  const Outcome outcome = snapshot({"client/dashboard.html#pay", "800", "600", out("pay.png")});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(png_size(out("pay.png")), std::make_pair(800u, 600u));
}

TEST_F(SnapshotCommandTest, RefusesBadSizesAndOutsideAddressesBeforeStarting) {
  // 16385 is one past the limit, and "8OO" is an 8 with two letters O, which a parser stopping at
  // the first non-digit would take for 8.
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"download.html", "0", "600"}, "whole numbers from 1 to 16384"},
      {{"download.html", "800", "16385"}, "whole numbers from 1 to 16384"},
      {{"download.html", "8OO", "600"}, "whole numbers from 1 to 16384"},
      {{"download.html", "800", "-600"}, "whole numbers from 1 to 16384"},
      {{"https://example.org/", "800", "600"}, "is not a page of the client"},
      {{"file:///etc/hostname", "800", "600"}, "is not a page of the client"},
  };
  // Copied, because the table is const and the output path is appended.
  for (auto c : cases) {
    c.arguments.push_back(out("refused.png"));
    const Outcome outcome = snapshot(c.arguments);
    EXPECT_EQ(outcome.exit_code, 2) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(out("refused.png")));
  }
  // The output path is left out here.
  const Outcome missing = snapshot({"download.html", "800", "600"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("usage: tavix-snapshot"), std::string::npos) << missing.err;
}

TEST_F(SnapshotCommandTest, SaysWhenThePictureCannotBeWritten) {
  const Outcome outcome = snapshot({"download.html", "640", "480", out("no/such/folder.png")});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace tavix::test

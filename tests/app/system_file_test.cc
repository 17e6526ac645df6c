#include "app/system_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace tavix {
namespace {

TEST(SystemFile, IsReadWholeOrIsNothing) {
  const test::TempFolder folder("system-file");
  ASSERT_FALSE(folder.path().empty());
  const std::string text(10000, 'x');  // more than one read's worth
  std::ofstream(folder.path() / "entry") << text;

  EXPECT_EQ(read_system_file(folder.path() / "entry"), text);
  EXPECT_EQ(read_system_file(folder.path() / "gone"), std::nullopt) << "no such file";
  // A folder opens but cannot be read, as the entry of a process that ended since it was
  // opened: nothing, and no exception.
  EXPECT_EQ(read_system_file(folder.path()), std::nullopt);
}

}  // namespace
}  // namespace tavix

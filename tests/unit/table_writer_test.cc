/*
 * Writes a bundle of two files out as C++ source in memory and searches that text for the parts
 * the compiler depends on.
 */
#include "assetc/table_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavix::build {
namespace {

TEST(TableWriterTest, KeysBecomeSafeLiteralsAndTheFunctionItsNamespace) {
  AssetBundle bundle;
  ASSERT_TRUE(bundle.add_file("/a\"b\\c?\xE4\xB8\xAD.css", "x"));
  ASSERT_TRUE(bundle.add_file("/p.html", "<!DOCTYPE html><p onclick=\"go()\"></p>"));
  std::ostringstream source;
  write_store_source(bundle, "tavix::test::sample_assets", source);
  const std::string text = source.str();

  // An octal escape ends after three digits, so the c after \134 stays a letter; a hex escape
  // would swallow it.
  EXPECT_NE(text.find(R"({"/a\042b\134c\077\344\270\255.css"sv, kData0, {}, 1, true})"), std::string::npos)
      << text;
  EXPECT_NE(text.find("{HashKind::kScript, true, \"'sha256-"), std::string::npos);
  EXPECT_NE(text.find("namespace tavix::test {\n\nconst AssetStore& sample_assets() {"),
            std::string::npos);
}

}  // namespace
}  // namespace tavix::build

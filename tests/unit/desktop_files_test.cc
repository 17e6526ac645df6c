// The desktop entry and the AppStream file as the build writes them, held against the built-in
// configuration: the desktop must know the client by the id, name and version it carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "core/config.h"
#include "temp_folder.h"

namespace tavix {
namespace {

using test::read_file;

// The keys of the entry's [Desktop Entry] group, localised keys under their full names.
std::map<std::string, std::string> desktop_entry_keys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  bool in_group = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("[")) {
      in_group = line == "[Desktop Entry]";
    } else if (size_t equals = line.find('='); in_group && equals != std::string::npos) {
      keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return keys;
}

// The untranslated text of each `tag` element, in document order.
std::vector<std::string> untranslated(const std::string& xml, const std::string& tag) {
  std::vector<std::string> texts;
  const std::regex element("<" + tag + "(?: [^>]*)?>([^<]*)</" + tag + ">");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
       it != std::sregex_iterator(); ++it) {
    if (it->str(0).find("xml:lang") == std::string::npos) texts.push_back(it->str(1));
  }
  return texts;
}

TEST(DesktopFilesTest, EntryNamesTheClientAsItIdentifiesItself) {
  const Config config = make_config();
  const std::string& id = config.packaging.bundle_identifier;
  EXPECT_EQ(std::filesystem::path(TAVIX_DESKTOP_ENTRY).filename(), id + ".desktop");

  auto keys = desktop_entry_keys(read_file(TAVIX_DESKTOP_ENTRY));
  EXPECT_EQ(keys["Name"], config.package.name);
  EXPECT_EQ(keys["Comment"], config.packaging.short_description);
  EXPECT_EQ(keys["Icon"], id);
  EXPECT_EQ(keys["StartupWMClass"], id);
}

TEST(DesktopFilesTest, MetainfoCarriesTheSameIdNameAndVersion) {
  const Config config = make_config();
  const std::string& id = config.packaging.bundle_identifier;
  EXPECT_EQ(std::filesystem::path(TAVIX_METAINFO).filename(), id + ".metainfo.xml");

  const std::string xml = read_file(TAVIX_METAINFO);
  using Texts = std::vector<std::string>;
  EXPECT_EQ(untranslated(xml, "id"), Texts{id});
  EXPECT_EQ(untranslated(xml, "launchable"), Texts{id + ".desktop"});
  EXPECT_EQ(untranslated(xml, "name"), Texts{config.package.name});
  EXPECT_EQ(untranslated(xml, "summary"), Texts{config.packaging.short_description});
  EXPECT_EQ(untranslated(xml, "developer_name"), Texts{config.packaging.publisher});

  std::smatch release;
  ASSERT_TRUE(std::regex_search(xml, release, std::regex("<release version=\"([^\"]*)\"")));
  EXPECT_EQ(release.str(1), config.package.version.to_string());
}

}  // namespace
}  // namespace tavix

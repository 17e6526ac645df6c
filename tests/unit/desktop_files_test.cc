// The desktop entry and the AppStream file as the build writes them, held against the built-in
// configuration: the desktop must know the client by the id, name and version it carries.
#include <gtest/gtest.h>

#include <algorithm>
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

// The text of each `tag` element in language `lang` (xml:lang), or untranslated when `lang` is
// empty, in document order.
std::vector<std::string> texts(const std::string& xml, const std::string& tag,
                               const std::string& lang = "") {
  std::vector<std::string> found;
  const std::regex element("<" + tag + "((?: [^>]*)?)>([^<]*)</" + tag + ">");
  const std::string lang_attribute = "xml:lang=\"" + lang + "\"";
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
       it != std::sregex_iterator(); ++it) {
    const std::string attributes = it->str(1);
    const bool wanted = lang.empty() ? attributes.find("xml:lang") == std::string::npos
                                     : attributes.find(lang_attribute) != std::string::npos;
    if (wanted) found.push_back(it->str(2));
  }
  return found;
}

// Text any user can read: English, plain ASCII.
bool is_english(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7f; });
}

bool has_chinese(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

TEST(DesktopFilesTest, EntryNamesTheClientAsItIdentifiesItself) {
  const Config config = make_config();
  const std::string& id = config.packaging.bundle_identifier;
  EXPECT_EQ(std::filesystem::path(TAVIX_DESKTOP_ENTRY).filename(), id + ".desktop");

  auto keys = desktop_entry_keys(read_file(TAVIX_DESKTOP_ENTRY));
  EXPECT_EQ(keys["Name"], config.package.name);
  EXPECT_EQ(keys["Comment[zh_CN]"], config.packaging.short_description);
  EXPECT_EQ(keys["Icon"], id);
  EXPECT_EQ(keys["StartupWMClass"], id);
}

TEST(DesktopFilesTest, MetainfoCarriesTheSameIdNameAndVersion) {
  const Config config = make_config();
  const std::string& id = config.packaging.bundle_identifier;
  EXPECT_EQ(std::filesystem::path(TAVIX_METAINFO).filename(), id + ".metainfo.xml");

  const std::string xml = read_file(TAVIX_METAINFO);
  using Texts = std::vector<std::string>;
  EXPECT_EQ(texts(xml, "id"), Texts{id});
  EXPECT_EQ(texts(xml, "launchable"), Texts{id + ".desktop"});
  EXPECT_EQ(texts(xml, "name"), Texts{config.package.name});
  EXPECT_EQ(texts(xml, "summary", "zh-CN"), Texts{config.packaging.short_description});
  EXPECT_EQ(texts(xml, "developer_name"), Texts{config.packaging.publisher});

  std::smatch release;
  ASSERT_TRUE(std::regex_search(xml, release, std::regex("<release version=\"([^\"]*)\"")));
  EXPECT_EQ(release.str(1), config.package.version.to_string());
}

// Untranslated texts are English, so that a user in any language finds the client; Chinese is
// their zh_CN translation.
TEST(DesktopFilesTest, TextsAreEnglishWithChineseTranslations) {
  auto keys = desktop_entry_keys(read_file(TAVIX_DESKTOP_ENTRY));
  for (const char* key : {"Comment", "Keywords"}) {
    EXPECT_TRUE(is_english(keys[key])) << key << "=" << keys[key];
    const std::string chinese = std::string(key) + "[zh_CN]";
    EXPECT_TRUE(has_chinese(keys[chinese])) << chinese << "=" << keys[chinese];
  }

  const std::string xml = read_file(TAVIX_METAINFO);
  for (const char* tag : {"summary", "p", "keyword"}) {
    const auto english = texts(xml, tag);
    const auto chinese = texts(xml, tag, "zh-CN");
    EXPECT_FALSE(english.empty()) << tag;
    EXPECT_EQ(english.size(), chinese.size()) << tag;
    for (const auto& text : english) EXPECT_TRUE(is_english(text)) << text;
    EXPECT_TRUE(std::any_of(chinese.begin(), chinese.end(), has_chinese)) << tag;
  }
}

}  // namespace
}  // namespace tavix

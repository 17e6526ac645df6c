/*
 * Runs answer_command_line with string streams in place of the standard ones and checks its three
 * outcomes: no status, when the client is to start; status 0 with text on the output stream; and
 * status 2 with the error and usage on the error stream. A separate table checks text_language,
 * which picks the language from the user's preferred locales.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavix {
namespace {

struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// Both streams are fresh for each call, so a test can demand that the other one stayed empty.
Answer answer(const std::vector<std::string>& arguments, Language language = Language::kEnglish) {
  std::ostringstream out, err;
  const std::optional<int> status =
      answer_command_line(arguments, language, make_config(), out, err);
  return {status, out.str(), err.str()};
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// Brackets keep an empty argument visible in failure messages: one empty string gives [], while no
// arguments give nothing.
std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "]";
  return text;
}

TEST(CommandLineTest, RunsTheClientWithoutArguments) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
    const Answer got = answer(arguments);
    // Tests whether a status is present, not its value: a status of 0 would fail here.
    EXPECT_FALSE(got.status) << joined(arguments);
    EXPECT_EQ(got.out + got.err, "") << joined(arguments);
  }
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  const Config config = make_config();
  const std::string version =
      config.package.name + " " + config.package.version.to_string() + "\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string first_line;
  };
  const Case table[] = {
      {{"--help"}, "Usage: tavix [OPTION]"},
      {{"-h"}, "Usage: tavix [OPTION]"},
      {{"--help", "--bogus"}, "Usage: tavix [OPTION]"},  // the first that decides wins
      {{"--version"}, first_line(version)},
      {{"--version", "--help"}, first_line(version)},
  };
  for (const Case& c : table) {
    const Answer got = answer(c.arguments);
    EXPECT_EQ(got.status, 0) << joined(c.arguments);
    EXPECT_EQ(first_line(got.out), c.first_line) << joined(c.arguments);
    EXPECT_EQ(got.err, "") << joined(c.arguments);
  }
  EXPECT_EQ(answer({"--version"}).out, version + config.packaging.copyright + "\n");
  const std::string help = answer({"--help"}).out;
  EXPECT_NE(help.find("--help"), std::string::npos);
  EXPECT_NE(help.find("--version"), std::string::npos);
}

TEST(CommandLineTest, RefusesAnythingElseWithOneLineAndTheUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // Options are matched whole, so --help=yes and -hv are refused rather than read as --help or -h.
  // A lone - is an argument, not an option, and after -- even --help is one; only the first --
  // ends the options.
  const Case table[] = {
      {{"--bogus"}, "tavix: unknown option '--bogus'"},
      {{"--bogus", "--help"}, "tavix: unknown option '--bogus'"},
      {{"--help=yes"}, "tavix: unknown option '--help=yes'"},
      {{"-hv"}, "tavix: unknown option '-hv'"},
      {{"-V"}, "tavix: unknown option '-V'"},
      {{"report.pdf"}, "tavix: unexpected argument 'report.pdf'"},
      {{"app://localhost/"}, "tavix: unexpected argument 'app://localhost/'"},
      {{"-"}, "tavix: unexpected argument '-'"},
      {{""}, "tavix: unexpected argument ''"},
      {{"--", "--help"}, "tavix: unexpected argument '--help'"},
      {{"--", "--"}, "tavix: unexpected argument '--'"},
      // Control characters would break the line, or rewrite the terminal.
      {{"--a\nb\r\x1b[2J"}, "tavix: unknown option '--a\\x0ab\\x0d\\x1b[2J'"},
  };
  // The usage after an error must be the very text --help writes, so the two can't drift apart.
  const std::string usage = answer({"--help"}).out;
  for (const Case& c : table) {
    const Answer got = answer(c.arguments);
    EXPECT_EQ(got.status, 2) << joined(c.arguments);
    EXPECT_EQ(got.out, "") << joined(c.arguments);
    EXPECT_EQ(got.err, c.error + "\n" + usage) << joined(c.arguments);
  }
}

TEST(CommandLineTest, SpeaksChineseToAChineseUser) {
  const Answer help = answer({"--help"}, Language::kChinese);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(first_line(help.out), "用法：tavix [选项]");
  EXPECT_NE(help.out.find("显示本帮助并退出"), std::string::npos);

  // Two wrong arguments, one error line: the first is named and x goes unmentioned.
  const Answer refused = answer({"--bogus", "x"}, Language::kChinese);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "tavix：未知选项“--bogus”\n" + help.out);
  EXPECT_EQ(first_line(answer({"x"}, Language::kChinese).err), "tavix：多余的参数“x”");

  // The version line is the same in every language.
  EXPECT_EQ(answer({"--version"}, Language::kChinese).out, answer({"--version"}).out);
}

TEST(CommandLineTest, TextLanguageIsTheFirstPreferredOneThatIsWritten) {
  struct Case {
    std::vector<std::string> preferred;
    Language language;
  };
  // The order of preference decides: en_GB ahead of zh_CN gives English, while fr_FR is passed
  // over for it. The zhx case shows that the language code is matched whole rather than by its
  // first letters, and a list with nothing usable, or an empty one, falls back to English.
  const Case table[] = {
      {{"zh_CN.UTF-8", "zh_CN", "zh", "C"}, Language::kChinese},
      {{"zh_TW.UTF-8", "zh_TW", "zh", "C"}, Language::kChinese},
      {{"zh"}, Language::kChinese},
      {{"zh_CN@pinyin"}, Language::kChinese},
      {{"fr_FR.UTF-8", "fr", "zh_CN", "C"}, Language::kChinese},  // no French: the next one
      {{"en_GB.UTF-8", "en", "zh_CN", "C"}, Language::kEnglish},
      {{"C.UTF-8", "C"}, Language::kEnglish},
      {{"POSIX"}, Language::kEnglish},
      {{"fr_FR", "fr"}, Language::kEnglish},
      {{"zhx"}, Language::kEnglish},
      {{}, Language::kEnglish},
  };
  for (const Case& c : table) {
    EXPECT_EQ(text_language(c.preferred), c.language) << joined(c.preferred);
  }
}

}  // namespace
}  // namespace tavix

/*
 * Answers help and version requests, refuses other arguments and leaves a normal start to the
 * caller as an empty result. answer_command_line has read_command_line reduce the arguments to one
 * request or an error, then writes the matching text. Errors and usage are worded in the language
 * passed in, which text_language can derive from the user's locale names.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "core/result.h"

namespace tavix {
namespace {

constexpr std::string_view kProgram = "tavix";

enum class Request { kRun, kHelp, kVersion };

// An argument as it may be shown inside one line: control characters (a newline above all)
// written as \xNN.
std::string quoted(std::string_view argument, Language language) {
  std::string text = language == Language::kChinese ? "“" : "'";
  for (char c : argument) {
    // Bytes of UTF-8 text beyond ASCII are 0x80 and above; as a signed char they would be negative
    // and pass for control characters, so the test is made unsigned.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      // Room for the backslash, the x, two hex digits and the terminating null: a newline becomes
      // \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  text += language == Language::kChinese ? "”" : "'";
  return text;
}

Error refused(std::string_view argument, bool is_option, Language language) {
  const std::string shown = quoted(argument, language);
  if (language == Language::kChinese) {
    return Error::Invalid(std::string(kProgram) + "：" + (is_option ? "未知选项" : "多余的参数") +
                          shown);
  }
  return Error::Invalid(std::string(kProgram) + ": " +
                        (is_option ? "unknown option " : "unexpected argument ") + shown);
}

Result<Request> read_command_line(const std::vector<std::string>& arguments, Language language) {
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    // "-" names standard input to most programs: an argument, not an option.
    const bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    // Only the first "--" gets here: after it is_option stays false, so a second "--" or a
    // "--help" behind it is refused as an unexpected argument.
    if (is_option && argument == "--") {
      options_ended = true;
      continue;
    }
    if (is_option && (argument == "--help" || argument == "-h")) return Request::kHelp;
    if (is_option && argument == "--version") return Request::kVersion;
    return refused(argument, is_option, language);
  }
  return Request::kRun;
}

std::string usage(Language language, const Config& config) {
  const std::string& name = config.package.name;
  if (language == Language::kChinese) {
    return "用法：" + std::string(kProgram) + " [选项]\n"
           "在一个窗口中打开 " + name + " 桌面客户端；若它已在本会话中运行，则把它的窗口调到最前。\n"
           "\n"
           "  -h, --help     显示本帮助并退出\n"
           "      --version  显示名称和版本并退出\n";
  }
  return "Usage: " + std::string(kProgram) + " [OPTION]\n"
         "Opens the desktop client of " + name + " in one window; when it is already running\n"
         "in this session, brings its window to the front instead.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the name and version and exit\n";
}

}  // namespace

Language text_language(const std::vector<std::string>& preferred) {
  for (const std::string& name : preferred) {
    // Cuts off territory, encoding and modifier, so "zh_CN.UTF-8" is compared as "zh" and
    // "C.UTF-8" as "C". Without any of those marks the search gives npos and the whole name stays.
    const std::string_view code = std::string_view(name).substr(0, name.find_first_of("_.@"));
    if (code == "zh") return Language::kChinese;
    // English is matched here, not left to the fallback, so that a list of "en_GB", "zh_CN" ends
    // at English instead of going on to Chinese.
    if (code == "en" || code == "C" || code == "POSIX") return Language::kEnglish;
  }
  return Language::kEnglish;
}

std::optional<int> answer_command_line(const std::vector<std::string>& arguments,
                                       Language language, const Config& config,
                                       std::ostream& out, std::ostream& err) {
  Result<Request> request = read_command_line(arguments, language);
  if (!request) {
    err << request.error().message() << '\n' << usage(language, config);
    return 2;
  }
  switch (request.value()) {
    case Request::kRun:
      return std::nullopt;
    case Request::kHelp:
      out << usage(language, config);
      return 0;
    case Request::kVersion:
      out << config.package.name << ' ' << config.package.version.to_string() << '\n'
          << config.packaging.copyright << '\n';
      return 0;
  }
  return std::nullopt;
}

}  // namespace tavix

// What the bars shown above a window's page say, for what the shell itself has to tell about the
// page: its process ended twice within a minute, or it stopped answering. Every backend shows
// the same texts.
#pragma once

#include <string_view>

namespace tavix {

// The process behind the page ended again within a minute: the window has stopped loading the
// page again by itself, and offers to try.
inline constexpr std::string_view kWebProcessGaveUpMessage =
    "页面进程在一分钟内两次意外退出，已停止自动重新载入。";
inline constexpr std::string_view kWebProcessTryAgain = "重新载入";

// The page stopped answering: wait for it, or end its process and load it again.
inline constexpr std::string_view kPageNotRespondingMessage = "页面没有响应。";
inline constexpr std::string_view kPageWait = "等待";
inline constexpr std::string_view kPageReload = "重新载入";

// The accessible name of a bar's own close button, which shows only an icon: the window's.
inline constexpr std::string_view kPageBarCloseName = "关闭";

}  // namespace tavix

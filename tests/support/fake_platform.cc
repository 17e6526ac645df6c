/*
 * Stands in for the platform and its windows, answering from fields that a test sets. Windows
 * write to the platform's log through platform_, so the order of calls is kept across both. The
 * windows_* switches are copied in create_window, so a later change affects only windows created
 * after it.
 */
#include "fake_platform.h"

namespace tavix::test {

Status FakeWindow::set_title(const std::string& title) {
  platform_.log.push_back("title " + title);
  if (title_error) return *title_error;
  return OkStatus();
}

bool FakeWindow::is_maximized() const { return maximized; }

void FakeWindow::maximize() {
  platform_.log.push_back("maximize");
  maximized = true;
}

bool FakeWindow::is_minimized() const { return minimized; }

void FakeWindow::present() { platform_.log.push_back("present"); }

// Each true answer spends one action: with user_actions at 2, the third call returns false.
bool FakeWindow::take_user_action() {
  if (user_actions == 0) return false;
  --user_actions;
  return true;
}

void FakePlatform::set_appearance(Theme theme) {
  log.push_back(theme == Theme::kLight ? "appearance light" : "appearance dark");
}

void FakePlatform::install_menu(const Menu& installed) {
  log.push_back("menu");
  menu = installed;
}

Result<PlatformWindow*> FakePlatform::create_window(const WindowConfig& config,
                                                    const WebContent& given,
                                                    const std::string& address) {
  log.push_back("create " + config.label + " " + address);
  // The attempt is already logged, but `content` and the windows stay as they were.
  if (create_error) return *create_error;
  content = given;
  FakeWindow& window = add_window(config.label);
  window.maximized = windows_start_maximized;
  window.minimized = windows_start_minimized;
  window.title_error = windows_title_error;
  return &window;
}

PlatformWindow* FakePlatform::find_window(std::string_view label) {
  for (auto& window : windows_) {
    if (window->label() == label) return window.get();
  }
  return nullptr;
}

FakeWindow& FakePlatform::add_window(std::string_view label) {
  // Windows are held by pointer, so references handed out stay valid when the vector grows.
  windows_.push_back(std::make_unique<FakeWindow>(*this, std::string(label)));
  return *windows_.back();
}

}  // namespace tavix::test

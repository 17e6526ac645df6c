// A Platform that keeps every call in one ordered log, with switches for the states and
// failures the start-up logic has to handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform.h"

namespace tavix::test {

class FakePlatform;

class FakeWindow final : public PlatformWindow {
 public:
  FakeWindow(FakePlatform& platform, std::string label) : platform_(platform), label_(label) {}

  const std::string& label() const override { return label_; }
  Status set_title(const std::string& title) override;
  bool is_maximized() const override;
  void maximize() override;
  bool is_minimized() const override;
  void present() override;
  bool take_user_action() override;

  bool maximized = false;
  bool minimized = false;
  // Clicks and key presses of the user not yet spent on an open.
  int user_actions = 0;
  std::optional<Error> title_error;

 private:
  FakePlatform& platform_;
  std::string label_;
};

class FakePlatform final : public Platform {
 public:
  void set_appearance(Theme theme) override;
  void install_menu(const Menu& menu) override;
  Result<PlatformWindow*> create_window(const WindowConfig& config, const WebContent& content,
                                        const std::string& address) override;
  PlatformWindow* find_window(std::string_view label) override;
  void activate() override { log.push_back("activate"); }
  void open_outside(const std::string& address) override { opened.push_back(address); }
  void run() override { log.push_back("run"); }

  FakeWindow& add_window(std::string_view label);

  // What each call saw, in order, e.g. "create main app://localhost", "maximize".
  std::vector<std::string> log;
  std::vector<std::string> opened;
  std::optional<Error> create_error;
  // Applied to each window as it is created.
  bool windows_start_maximized = false;
  bool windows_start_minimized = false;
  std::optional<Error> windows_title_error;
  std::optional<Menu> menu;
  std::optional<WebContent> content;

 private:
  std::vector<std::unique_ptr<FakeWindow>> windows_;
};

}  // namespace tavix::test

// Errors as values for the shell: every fallible operation returns a Status or a Result<T>.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tavix {

// A failure with the text shown to whoever reads standard error.
class Error {
 public:
  enum class Kind { kSetup, kWindow, kNotAllowed, kInvalid };

  static Error Setup(std::string message) { return {Kind::kSetup, std::move(message)}; }
  static Error Window(std::string message) { return {Kind::kWindow, std::move(message)}; }
  static Error NotAllowed(std::string message) { return {Kind::kNotAllowed, std::move(message)}; }
  static Error Invalid(std::string message) { return {Kind::kInvalid, std::move(message)}; }

  Kind kind() const { return kind_; }
  const std::string& message() const { return message_; }

  // The form written after the start-up failure prefix, e.g. `Setup("主窗口不存在")`.
  std::string diagnostic() const;

 private:
  Error(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  Kind kind_;
  std::string message_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

struct Ok {};
using Status = Result<Ok>;

inline Status OkStatus() { return Ok{}; }

}  // namespace tavix

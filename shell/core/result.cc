/*
 * Builds an error's diagnostic text from its kind's name and its message: kWindow with the message
 * "gone" gives Window("gone").
 */
#include "result.h"

namespace tavix {
namespace {

const char* kind_name(Error::Kind kind) {
  switch (kind) {
    case Error::Kind::kSetup: return "Setup";
    case Error::Kind::kWindow: return "Window";
    case Error::Kind::kNotAllowed: return "NotAllowed";
    case Error::Kind::kInvalid: return "Invalid";
  }
  return "Error";
}

}  // namespace

std::string Error::diagnostic() const {
  return std::string(kind_name(kind_)) + "(\"" + message_ + "\")";
}

}  // namespace tavix

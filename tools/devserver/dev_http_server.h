// Serves a live front-end directory over HTTP on loopback, through the client's page server.
#pragma once

#include <filesystem>

#include "core/result.h"

namespace tavix::dev {

// Runs until the process is stopped; fails when the port cannot be bound.
Status serve_forever(const std::filesystem::path& frontend, int port);

}  // namespace tavix::dev

// How long the page server takes per request: every response decompresses its file again and
// stamps fresh nonces, so this is the cost a page load pays in the shell.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/page_server.h"

namespace {

void ServeUrl(benchmark::State& state, const char* url) {
  const tavix::Config config = tavix::make_config();
  std::ostringstream log;
  const tavix::PageServer server(tavix::builtin_assets(), config.security, log);
  for (auto _ : state) {
    auto response = server.handle(url);
    benchmark::DoNotOptimize(response);
  }
}

BENCHMARK_CAPTURE(ServeUrl, landing, "app://localhost");
BENCHMARK_CAPTURE(ServeUrl, console, "app://localhost/client/dashboard.html");
BENCHMARK_CAPTURE(ServeUrl, theme, "app://localhost/client/assets/theme.css");
BENCHMARK_CAPTURE(ServeUrl, fallback, "app://localhost/client/");

}  // namespace

BENCHMARK_MAIN();

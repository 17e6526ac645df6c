// The page server against its floor: for every stored file, handle() of its address next to
// BrotliDecoderDecompress of the same stored bytes into a buffer that is already there. Every
// response decompresses its file again and stamps fresh nonces, so the floor is what a request
// cannot avoid. Each iteration runs both, in alternating order, so a busy machine slows both
// alike; read the "ratio" column (median handle() time over median decode time). The allocator
// is set up as the client sets it up.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/memory_reuse.h"
#include "core/page_server.h"
#include "median.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavix::bench::median;

template <class Work>
void time_into(std::vector<double>& samples, Work work) {
  const Clock::time_point start = Clock::now();
  work();
  samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
}

void HandleAgainstDecode(benchmark::State& state, const tavix::AssetEntry& entry) {
  const tavix::Config config = tavix::make_config();
  std::ostringstream log;
  const tavix::PageServer server(tavix::builtin_assets(), config.security, log);
  const std::string url = std::string(tavix::kAppOrigin) + std::string(entry.key);
  std::string decoded(tavix::builtin_assets().get(entry.key).value_or("").size(), '\0');

  auto serve = [&] {
    std::optional<tavix::Response> response = server.handle(url);
    benchmark::DoNotOptimize(response);
  };
  auto decode = [&] {
    size_t size = decoded.size();
    BrotliDecoderDecompress(entry.brotli.size(),
                            reinterpret_cast<const uint8_t*>(entry.brotli.data()), &size,
                            reinterpret_cast<uint8_t*>(decoded.data()));
    benchmark::DoNotOptimize(decoded.data());
  };

  std::vector<double> served, floor;
  bool serve_first = true;
  for (auto _ : state) {
    if (serve_first) {
      time_into(served, serve);
      time_into(floor, decode);
    } else {
      time_into(floor, decode);
      time_into(served, serve);
    }
    serve_first = !serve_first;
  }
  const double handle_us = median(served);
  const double decode_us = median(floor);
  state.counters["handle_us"] = handle_us;
  state.counters["decode_us"] = decode_us;
  state.counters["ratio"] = decode_us > 0 ? handle_us / decode_us : 0;
}

}  // namespace

int main(int argc, char** argv) {
  tavix::reuse_freed_memory();
  for (const tavix::AssetEntry& entry : tavix::builtin_assets().entries()) {
    benchmark::RegisterBenchmark(("handle" + std::string(entry.key)).c_str(),
                                 HandleAgainstDecode, entry);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

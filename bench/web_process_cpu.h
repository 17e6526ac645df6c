// CPU time of the web processes this process started, for benchmarks that run the client.
#pragma once

#include <functional>
#include <map>

namespace tavix::bench {

// Clock ticks used so far by every WebKit web process below this one, by process id.
std::map<int, long> web_process_ticks();

// CPU time used so far by every thread of those processes, in nanoseconds: fine enough to
// time a single frame, where clock ticks are not.
long long web_process_cpu_ns();

// The CPU the web processes use while `during` runs, in percent of one core.
double web_process_cpu_percent(const std::function<void()>& during);

}  // namespace tavix::bench

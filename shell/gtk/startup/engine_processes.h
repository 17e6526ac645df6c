// The web engine's helper processes (its web, network and GPU processes) end when the client
// does. The engine ends each on its own once the client has gone, but only when the helper
// hears of it: one that is busy, in a page's dialog loop or stopped hears nothing, and would run
// on (or wait for good). Linux: the helpers are found in /proc.
#pragma once

namespace tavix::gtk {

// Kills, at once, every helper process of the engine that this process started and that still
// runs. For the way out only: nothing of the engine may be used after it.
void end_engine_processes();

}  // namespace tavix::gtk

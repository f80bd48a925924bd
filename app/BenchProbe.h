#pragma once
// Probes for the benchmarks: heap allocations counted by the program's own operator new (which
// Bullet's allocator is routed through too), and the process's resident memory.
#include <cstdint>

namespace app {

// --- allocations ---
// Whether allocations are counted: false in sanitizer builds (their allocator stays in place),
// and false should the replacement not be the one the program links.
bool AllocationsCounted();
// Calls of operator new (any form) made so far by the calling thread, and by all threads.
uint64_t ThreadAllocations();
uint64_t AllAllocations();

// --- memory, in bytes (0 when /proc cannot be read) ---
uint64_t ResidentBytes();      // now
uint64_t PeakResidentBytes();  // the most since the process started

}  // namespace app

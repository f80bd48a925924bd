/*
 * Replaces the global operator new and delete with versions backed by malloc that raise two
 * counters, one for the calling thread and one for the whole process, and reads memory figures
 * from /proc/self/status. Each form of new goes through Counted or CountedAligned, so plain,
 * array, aligned and nothrow requests are counted alike. Sanitizer builds leave the replacement
 * out, and AllocationsCounted tells whether the counters mean anything.
 */
#include "app/BenchProbe.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef HEAP_COUNT_ALLOCATIONS
#define HEAP_COUNT_ALLOCATIONS 1
#endif

namespace {
// Plain counters: constant-initialised, so they work before main and on every thread.
thread_local uint64_t tThreadAllocations = 0;
std::atomic<uint64_t> gAllAllocations{0};
}  // namespace

namespace app {

bool AllocationsCounted() {
    if (!HEAP_COUNT_ALLOCATIONS) return false;
    // The replacement must really be the program's operator new: a probe allocation shows it.
    const uint64_t before = tThreadAllocations;
    // At least 64 characters is past the inline buffer of the usual std::string, so the text has
    // to come from the heap. The length hangs on a run-time value (8 earlier allocations give 8 %
    // 7 + 64 = 65), which keeps the compiler from treating the probe as a constant.
    std::string probe(static_cast<size_t>(before % 7) + 64, 'x');
    return tThreadAllocations > before && !probe.empty();
}
uint64_t ThreadAllocations() { return tThreadAllocations; }
uint64_t AllAllocations() { return gAllAllocations.load(std::memory_order_relaxed); }

namespace {
// Finds the line whose first word equals `key`, colon included, since >> reads up to the next
// blank. "VmRSS: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
uint64_t StatusKilobytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string name;
    while (in >> name) {
        if (name == key) {
            uint64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        in.ignore(1 << 12, '\n');
    }
    // Reached when the file did not open or no line carries the key.
    return 0;
}
}  // namespace

uint64_t ResidentBytes() { return StatusKilobytes("VmRSS:"); }
uint64_t PeakResidentBytes() { return StatusKilobytes("VmHWM:"); }

}  // namespace app

#if HEAP_COUNT_ALLOCATIONS
// The replacement the whole program links: the same malloc underneath, one count per call.
namespace {
void* Counted(std::size_t size) {
    ++tThreadAllocations;
    // Relaxed order is enough: the number is a plain tally and no other data is published through
    // it.
    gAllAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would take for a lack of memory, so an
    // empty request asks for one byte.
    return std::malloc(size ? size : 1);
}
void* CountedAligned(std::size_t size, std::size_t alignment) {
    ++tThreadAllocations;
    gAllAllocations.fetch_add(1, std::memory_order_relaxed);
    // posix_memalign refuses an alignment smaller than a pointer: where pointers take 8 bytes, a
    // request for 4 is raised to 8.
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    void* p = nullptr;
    return posix_memalign(&p, alignment, size ? size : 1) == 0 ? p : nullptr;
}
}  // namespace

// The throwing forms must not return null, so a failed request becomes bad_alloc; the nothrow
// forms below hand the null on.
void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = CountedAligned(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = CountedAligned(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAligned(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAligned(size, static_cast<std::size_t>(a));
}
// Memory from posix_memalign is released by free just as malloc's is, so all the delete forms can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif

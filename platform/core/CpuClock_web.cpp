// The browser's clocks. A page has no CPU-time clock: its thread's CPU time is taken as the
// monotonic time (while the page's code runs it has the thread to itself), so timings that ask
// for CPU time (physics steps, benchmarks) read the same figures as wall-clock time. The system's
// clock_gettime answers only the real-time and monotonic clocks and leaves the others unset.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <ctime>

namespace {

EM_JS(double, heap_date_now, (), { return Date.now(); });

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* out) {
    double ms = 0;
    switch (clock) {
        case CLOCK_REALTIME: ms = heap_date_now(); break;
        case CLOCK_MONOTONIC:
        case CLOCK_MONOTONIC_RAW:
        case CLOCK_PROCESS_CPUTIME_ID:
        case CLOCK_THREAD_CPUTIME_ID: ms = emscripten_get_now(); break;
        default: errno = EINVAL; return -1;
    }
    out->tv_sec = time_t(ms / 1000);
    out->tv_nsec = long((ms - double(out->tv_sec) * 1000) * 1e6);
    return 0;
}

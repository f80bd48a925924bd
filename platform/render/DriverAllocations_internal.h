#pragma once
// Mesa keeps a few allocations for the life of the process in modules it unloads before the
// leak check can name them, so a sanitizer build cannot tell them from ours. A process that
// opens a GL context therefore stops leak tracking from then on; headless runs (the null
// backend), which cover the same scene code, keep it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {

inline void IgnoreDriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    static bool done = false;
    if (!done) __lsan_disable();
    done = true;
#endif
}

}  // namespace eng

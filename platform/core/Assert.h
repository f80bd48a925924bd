#pragma once
// Programmer-mistake checks. A failed HEAP_ASSERT logs its message (which should say how to fix
// the call) and calls the assert handler: abort by default; tests install one that records.
#include <functional>
#include <string_view>

namespace eng {

using AssertHandler = std::function<void(std::string_view message)>;

// Installs a handler and returns the previous one; an empty handler restores the default (abort).
AssertHandler SetAssertHandler(AssertHandler handler);
// Logs `message` as an error and runs the handler. Returns only when the handler returns.
void AssertFailed(std::string_view message);

}  // namespace eng

#define HEAP_ASSERT(cond, message)                \
    do {                                          \
        if (!(cond)) ::eng::AssertFailed(message); \
    } while (0)

/*
 * Keeps one process-wide handler in a function-local static, built on first use so that an assert
 * during static initialisation finds it ready; an empty one means abort.
 */
#include "platform/core/Assert.h"

#include "platform/log/Log.h"

#include <cstdlib>

namespace eng {
namespace {
AssertHandler& Handler() {
    static AssertHandler handler;
    return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void AssertFailed(std::string_view message) {
    Log::Error(message);
    if (Handler()) {
        Handler()(message);
        return;
    }
    std::abort();
}

}  // namespace eng

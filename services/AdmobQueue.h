#pragma once
// The first-in-first-out queue of work that the ads SDK's listeners hand to the frame loop:
// written from the SDK's worker thread, drained on the main thread. Every call takes one lock.
#include <deque>
#include <functional>
#include <mutex>

namespace GameMain::Runtime {

class AdmobQueue {
public:
    using Action = std::function<void()>;

    // Adds `action` at the back (an empty one too: the drain skips it).
    void Enqueue(Action action);
    // Takes the oldest action into `action`; false when the queue is empty.
    bool TryDequeue(Action& action);
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::deque<Action> actions_;
};

}  // namespace GameMain::Runtime

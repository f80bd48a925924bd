/*
 * Passes actions between threads through a deque guarded by one mutex.
 */
#include "services/AdmobQueue.h"

namespace GameMain::Runtime {

void AdmobQueue::Enqueue(Action action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

// The action is moved out and left for the caller to run after the lock is released, so an action
// may itself call Enqueue without deadlocking.
bool AdmobQueue::TryDequeue(Action& action) {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return false;
    action = std::move(actions_.front());
    actions_.pop_front();
    return true;
}

// The count is a snapshot; another thread may change the queue as soon as the lock is released.
size_t AdmobQueue::Count() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

}  // namespace GameMain::Runtime

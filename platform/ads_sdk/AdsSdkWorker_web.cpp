#include "platform/ads_sdk/AdsSdk.h"

namespace eng {

// The main thread is the worker: waits for it (Destroy, WaitIdle) return at once.
void AdsSdk::StartWorker() { workerId_ = std::this_thread::get_id(); }

void AdsSdk::StopWorker() {
    std::lock_guard lock(mutex_);
    stop_ = true;
}

// A callback that moves the clock on again finds the tasks already being run: its new ones join
// the same run, in order.
void AdsSdk::WakeWorker() {
    std::unique_lock lock(mutex_);
    if (draining_) return;
    draining_ = true;
    while (!stop_ && !ready_.empty()) RunNextLocked(lock);
    draining_ = false;
}

}  // namespace eng

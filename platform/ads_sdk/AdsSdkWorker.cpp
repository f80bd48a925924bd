/*
 * Runs the SDK's queued tasks on a background thread, which sleeps on a condition variable until a
 * task is ready or a stop is asked for.
 */
#include "platform/ads_sdk/AdsSdk.h"

namespace eng {

void AdsSdk::StartWorker() { worker_ = std::thread(&AdsSdk::WorkerLoop, this); }

void AdsSdk::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    worker_.join();
}

void AdsSdk::WakeWorker() { wake_.notify_one(); }

void AdsSdk::WorkerLoop() {
    std::unique_lock lock(mutex_);
    workerId_ = std::this_thread::get_id();
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !ready_.empty(); });
        // Stop wins over work: tasks still queued stay unrun.
        if (stop_) return;
        RunNextLocked(lock);
    }
}

}  // namespace eng

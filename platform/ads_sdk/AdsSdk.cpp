/*
 * Simulates the life of ads in two stages: calls change state under mutex_ and schedule tasks by
 * due time, then Advance moves the due ones to ready_, from which RunNextLocked turns each into a
 * listener call. Load and Show therefore never call a listener themselves; even a failure waits
 * for a later Advance. mutex_ guards the ad table, both queues and the clock, and is released
 * while a listener runs. shown_ must be 0 or a key of ads_, which Destroy and FinishShowLocked
 * maintain.
 */
#include "platform/ads_sdk/AdsSdk.h"

#include <exception>

#include "platform/ads_sdk/AdsSdkDriver_internal.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

AdsSdk* gInstalled = nullptr;

// What one impression pays, in millionths of a dollar: a rewarded view is worth more.
AdValue PaidValue(AdFormat format) { return {format == AdFormat::Rewarded ? 18000 : 6000, "USD"}; }

const char* FormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

}  // namespace

AdsSdk::AdsSdk(AdsSettings settings)
    : settings_(settings), random_(settings.seed), self_(std::make_shared<AdsSdk*>(this)) {
    StartWorker();
}

AdsSdk::~AdsSdk() {
    // The worker goes first, so no callback can run while the rest is taken down.
    StopWorker();
    if (gInstalled == this) gInstalled = nullptr;
    *self_ = nullptr;
    if (SceneObject* driver = driver_.Get()) SceneObject::Destroy(driver);
}

void AdsSdk::Install(AdsSdk* sdk) { gInstalled = sdk; }
AdsSdk* AdsSdk::Installed() { return gInstalled; }

// --- start-up ---

void AdsSdk::Initialize(InitComplete onComplete) {
    EnsureDriver();
    std::lock_guard lock(mutex_);
    if (settings_.neverInitialize) {
        Log::Info("ads SDK: initialisation will not complete (neverInitialize)");
        return;
    }
    initStarted_ = true;
    Task task{TaskKind::InitDone};
    task.init = std::move(onComplete);
    ScheduleLocked(now_ + settings_.initDelay, std::move(task));
}

bool AdsSdk::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// --- ads ---

void AdsSdk::Load(AdFormat format, const std::string& adUnitId, const AdRequest&, LoadComplete onComplete) {
    std::lock_guard lock(mutex_);
    Task task{TaskKind::LoadDone};
    task.load = std::move(onComplete);
    // The outcome is settled now and only its delivery waits, so later changes to the settings do
    // not alter a load already asked for.
    if (!initialized_) {
        task.error = AdError{0, "The ads SDK is not initialised."};
    } else if (adUnitId.empty()) {
        task.error = AdError{1, "Invalid request: no ad unit."};
    } else {
        const float fill = settings_.fillRate;
        // Rates of 1 and above or 0 and below decide without a draw, leaving the random sequence
        // where it was. With 0.25, a draw of 0.1 fills and one of 0.6 does not.
        const bool filled = fill >= 1 || (fill > 0 && std::uniform_real_distribution<float>(0, 1)(random_) < fill);
        if (filled) {
            task.adId = nextId_++;
            // The entry starts as Loading, so CanShow stays false until the worker has reached the
            // LoadDone task.
            ads_.emplace(task.adId, Ad{format, adUnitId});
        } else {
            task.error = AdError{3, "No fill."};
        }
    }
    ScheduleLocked(now_ + settings_.loadLatency, std::move(task));
}

bool AdsSdk::CanShow(AdHandle ad) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(ad.id);
    return it != ads_.end() && it->second.state == AdState::Loaded;
}

void AdsSdk::SetEvents(AdHandle ad, AdEvents events) {
    std::lock_guard lock(mutex_);
    if (auto it = ads_.find(ad.id); it != ads_.end()) it->second.events = std::move(events);
}

void AdsSdk::Show(AdHandle ad, RewardEarned onReward) {
    EnsureDriver();
    std::lock_guard lock(mutex_);
    auto it = ads_.find(ad.id);
    if (it == ads_.end()) {
        Log::Warning("ads SDK: Show of an ad that is destroyed or unknown, id " + std::to_string(ad.id));
        return;
    }
    Ad& a = it->second;
    // An error placed in this task marks the show as refused. The ad's own state is tested first,
    // so showing the ad already on screen reports code 1, not 2.
    Task failed{TaskKind::Failed, ad.id};
    if (a.state != AdState::Loaded) {
        failed.error = AdError{1, "The ad is not ready to be shown."};
    } else if (shown_ != 0) {
        failed.error = AdError{2, "Another ad is showing."};
    } else {
        const float rate = settings_.showFailureRate;
        if (rate >= 1 || (rate > 0 && std::uniform_real_distribution<float>(0, 1)(random_) < rate)) {
            // A drawn failure uses the ad up, whereas "Another ad is showing." leaves it Loaded
            // for another try.
            a.state = AdState::Done;
            failed.error = AdError{3, "The ad failed to show full screen content."};
        }
    }
    if (failed.error) {
        ScheduleLocked(now_, std::move(failed));
        return;
    }
    a.state = AdState::Showing;
    a.onReward = std::move(onReward);
    shown_ = ad.id;
    shownElapsed_ = 0;
    runOver_ = false;
    // All three are due at the same moment; the order of these calls is the order the listeners
    // see.
    ScheduleLocked(now_, Task{TaskKind::Opened, ad.id});
    ScheduleLocked(now_, Task{TaskKind::Impression, ad.id});
    ScheduleLocked(now_, Task{TaskKind::Paid, ad.id});
}

void AdsSdk::Destroy(AdHandle ad) {
    std::unique_lock lock(mutex_);
    if (ad.id == 0 || ads_.erase(ad.id) == 0) return;
    // Both queues are purged, as a task may be waiting for its time or already handed to the
    // worker.
    std::erase_if(scheduled_, [&](const auto& entry) { return entry.second.adId == ad.id; });
    std::erase_if(ready_, [&](const Task& t) { return t.adId == ad.id; });
    // Frees the screen for the next Show; no Closed event is raised on this path.
    if (shown_ == ad.id) shown_ = 0;
    if (OnWorkerLocked()) return;
    // A callback taken before the erase may still be running on its own copy of the listener.
    // Waiting for it lets the caller release what the listener uses.
    idle_.wait(lock, [&] { return !(running_ && runningAd_ == ad.id); });
}

std::string AdsSdk::ResponseInfo(AdHandle ad) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(ad.id);
    if (it == ads_.end()) return "";
    return std::string("stand-in network, ") + FormatName(it->second.format) + " ad " + std::to_string(ad.id) +
           " for unit " + it->second.unitId;
}

// --- the ad on screen ---

bool AdsSdk::IsShowing() const {
    std::lock_guard lock(mutex_);
    return shown_ != 0;
}

AdHandle AdsSdk::ShownAd() const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(shown_);
    return it == ads_.end() ? AdHandle{} : AdHandle{shown_, it->second.format};
}

float AdsSdk::ShownSecondsLeft() const {
    std::lock_guard lock(mutex_);
    // runOver_ covers a clock step past the end, where the difference would be negative. With
    // runSeconds 5 and 3.5 elapsed, 1.5 is left.
    if (shown_ == 0 || runOver_) return 0;
    return static_cast<float>(settings_.runSeconds - shownElapsed_);
}

void AdsSdk::ClickShownAd() {
    std::lock_guard lock(mutex_);
    if (shown_ != 0) ScheduleLocked(now_, Task{TaskKind::Clicked, shown_});
}

void AdsSdk::CloseShownAd() {
    std::lock_guard lock(mutex_);
    if (shown_ != 0) FinishShowLocked(true);
}

// --- settings ---

AdsSettings AdsSdk::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void AdsSdk::SetSettings(const AdsSettings& settings) {
    std::lock_guard lock(mutex_);
    // Reseeding only on a new seed keeps a change to some other setting from restarting the random
    // sequence.
    if (settings.seed != settings_.seed) random_.seed(settings.seed);
    settings_ = settings;
}

bool AdsSdk::Configure(const Json& changes, std::string& error) {
    // Changes go into a copy, so a rejected object leaves the current settings untouched.
    AdsSettings next = this->settings();
    if (!AdsSettings::Apply(changes, next, error)) return false;
    SetSettings(next);
    return true;
}

// --- clock and worker ---

void AdsSdk::Advance(float seconds) {
    {
        std::lock_guard lock(mutex_);
        // Zero or negative steps leave the clock alone, yet tasks already due are still handed
        // over below.
        if (seconds > 0) now_ += seconds;
        if (shown_ != 0) {
            if (seconds > 0) shownElapsed_ += seconds;
            if (!runOver_ && shownElapsed_ >= settings_.runSeconds) {
                runOver_ = true;
                // Must come before FinishShowLocked, which clears shown_ and schedules Closed: the
                // reward then reaches its listener ahead of the closing.
                if (ads_.at(shown_).format == AdFormat::Rewarded) ScheduleLocked(now_, Task{TaskKind::Reward, shown_});
                if (settings_.autoClose) FinishShowLocked(false);
            }
        }
        // The map is sorted by due time, so the loop stops at the first later task. At now_ 2.0,
        // tasks due at 1.5 and 2.0 leave and one at 2.5 stays.
        while (!scheduled_.empty() && scheduled_.begin()->first.first <= now_) {
            ready_.push_back(std::move(scheduled_.begin()->second));
            scheduled_.erase(scheduled_.begin());
        }
    }
    WakeWorker();
}

void AdsSdk::WaitIdle() {
    std::unique_lock lock(mutex_);
    if (OnWorkerLocked()) return;
    // running_ is tested too, because a task leaves ready_ before its callback has finished. Tasks
    // still in scheduled_ are not waited for.
    idle_.wait(lock, [&] { return stop_ || (ready_.empty() && !running_); });
}

void AdsSdk::RaiseEventBurst(int rounds) {
    {
        std::lock_guard lock(mutex_);
        if (shown_ == 0) return;
        for (int i = 0; i < rounds; ++i)
            for (TaskKind kind : {TaskKind::Paid, TaskKind::Impression, TaskKind::Clicked})
                ready_.push_back(Task{kind, shown_});
    }
    WakeWorker();
}

size_t AdsSdk::PendingCount() const {
    std::lock_guard lock(mutex_);
    return scheduled_.size() + ready_.size();
}

// The sequence number breaks ties, so tasks with equal due times come out in the order they were
// scheduled.
void AdsSdk::ScheduleLocked(double due, Task task) { scheduled_.emplace(std::make_pair(due, nextSeq_++), std::move(task)); }

// Needs an ad on screen, since at() throws for an unknown id. The ad stays in ads_ as Done, so the
// Closed task can still find its listener.
void AdsSdk::FinishShowLocked(bool closedByPlayer) {
    Ad& a = ads_.at(shown_);
    a.state = AdState::Done;
    if (closedByPlayer && !runOver_ && a.format == AdFormat::Rewarded)
        Log::Info("ads SDK: rewarded ad closed before its end, no reward earned");
    ScheduleLocked(now_, Task{TaskKind::Closed, shown_});
    shown_ = 0;
}

// Call with the lock held and ready_ not empty; the lock is held again on return.
void AdsSdk::RunNextLocked(std::unique_lock<std::mutex>& lock) {
    Task task = std::move(ready_.front());
    ready_.pop_front();

    // Pick the callback under the lock, so that a Destroy that got the lock first wins.
    std::function<void()> call;
    // Initialisation and failed loads carry id 0, which no ad has because ids start at 1, so
    // `live` is false for them.
    auto ad = ads_.find(task.adId);
    const bool live = ad != ads_.end();
    switch (task.kind) {
        case TaskKind::InitDone:
            // Set before the callback runs, so whoever it informs already finds initialized()
            // true.
            initialized_ = true;
            call = std::move(task.init);
            break;
        case TaskKind::LoadDone: {
            AdHandle handle;
            if (live) {
                ad->second.state = AdState::Loaded;
                handle = {task.adId, ad->second.format};
            }
            if (task.load) call = [load = std::move(task.load), handle, error = task.error] { load(handle, error); };
            break;
        }
        case TaskKind::Paid:
            // Listeners are copied into `call`, because the ad may be erased or given new
            // listeners while the lock is released.
            if (live && ad->second.events.paid)
                call = [f = ad->second.events.paid, v = PaidValue(ad->second.format)] { f(v); };
            break;
        case TaskKind::Impression:
            if (live) call = ad->second.events.impressionRecorded;
            break;
        case TaskKind::Clicked:
            if (live) call = ad->second.events.clicked;
            break;
        case TaskKind::Opened:
            if (live) call = ad->second.events.fullScreenOpened;
            break;
        case TaskKind::Closed:
            if (live) call = ad->second.events.fullScreenClosed;
            break;
        case TaskKind::Failed:
            if (live && ad->second.events.fullScreenFailed)
                call = [f = ad->second.events.fullScreenFailed, e = *task.error] { f(e); };
            break;
        case TaskKind::Reward:
            if (live && ad->second.onReward) call = [f = ad->second.onReward] { f(Reward{1, "reward"}); };
            break;
    }
    if (!call) {
        // Taking the task may have emptied ready_, so WaitIdle has to look again even though
        // nothing ran.
        idle_.notify_all();
        return;
    }
    // Recorded before unlocking, so a Destroy that gets the lock next knows which ad to wait for.
    running_ = true;
    runningAd_ = task.adId;
    lock.unlock();
    // An exception escaping here would skip resetting running_ and leave waiters blocked.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("ads SDK: a listener threw: ") + e.what());
    } catch (...) {
        Log::Error("ads SDK: a listener threw");
    }
    call = nullptr;  // its captures go here, not under the lock
    lock.lock();
    running_ = false;
    runningAd_ = 0;
    idle_.notify_all();
}

void AdsSdk::EnsureDriver() {
    // driver_ reads null once its object is destroyed, so a later Initialize or Show makes a new
    // one.
    if (driver_ || World::Active() == nullptr) return;
    SceneObject* object = SceneObject::Create("AdsSdk");
    object->SetDontDestroyOnLoad();
    object->AddComponent<AdsSdkDriver>()->Attach(self_);
    driver_ = object;
}

void AdsSdk::DriverGone() { driver_.Reset(); }

}  // namespace eng

#pragma once
// The mobile ads SDK stand-in: initialises, loads interstitial and rewarded ads by ad-unit
// identifier, shows one at a time as a full-screen overlay of its own (a countdown, then a
// close button) and reports completions and per-ad events from its worker thread, as a real
// SDK may. Whether loads fill, shows fail and how long things take comes from AdsSettings.
//
// Threads: every method is called on the main thread. Callbacks run on the worker thread and
// only once the SDK's clock has reached them: in a World, the SDK's own driver object advances
// the clock each frame (unscaled time); without one, the caller calls Advance. Destroy(ad)
// and the destructor return only when no callback of theirs runs any more, and none runs after.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/AdsSettings.h"
#include "platform/core/Ref.h"

namespace eng {

class SceneObject;

class AdsSdk {
public:
    using InitComplete = std::function<void()>;
    using LoadComplete = std::function<void(AdHandle ad, std::optional<AdError> error)>;
    using RewardEarned = std::function<void(Reward)>;

    explicit AdsSdk(AdsSettings settings = {});
    // Stops and joins the worker; pending callbacks are dropped, a shown ad vanishes.
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // --- the app's instance ---
    // The SDK the game's ad service uses (not owned); nullptr uninstalls.
    static void Install(AdsSdk* sdk);
    static AdsSdk* Installed();

    // --- start-up ---
    // `onComplete` runs once, `initDelay` after the call, unless the settings say never.
    // Makes the driver object ("AdsSdk") in the active World, if there is one.
    void Initialize(InitComplete onComplete);
    bool initialized() const;

    // --- ads ---
    // Asks for an ad of `format` for `adUnitId`. After `loadLatency`, `onComplete` gets a
    // handle and no error, or an empty handle and the error ("No fill." by the fill rate;
    // "not initialised" before Initialize has completed; "no ad unit" for an empty id).
    void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadComplete onComplete);
    // True for a loaded ad that has not been shown or destroyed.
    bool CanShow(AdHandle ad) const;
    // Replaces the ad's event listeners (nothing for an unknown or destroyed ad).
    void SetEvents(AdHandle ad, AdEvents events);
    // Shows the ad full screen. Opened, impression and paid follow; when the countdown ends a
    // rewarded ad earns its reward (`onReward`) and the close button appears; closing raises
    // closed. An ad that cannot be shown, another ad on screen or a drawn show failure raise
    // failed instead. A destroyed or unknown handle is ignored with a warning.
    void Show(AdHandle ad, RewardEarned onReward = {});
    // Forgets the ad: its pending events are dropped and its listeners released. Safe on an
    // empty, unknown or already destroyed handle. From a callback, it does not wait for itself.
    void Destroy(AdHandle ad);
    // A text about the ad's source, as the load success log shows ("" for none).
    std::string ResponseInfo(AdHandle ad) const;

    // --- the ad on screen (the overlay's buttons, the drive mode, tests) ---
    bool IsShowing() const;
    AdHandle ShownAd() const;
    // Seconds left of the countdown (0 when it has ended or nothing shows).
    float ShownSecondsLeft() const;
    // The player taps the ad: raises clicked.
    void ClickShownAd();
    // The player closes the ad; before the countdown ends a rewarded ad earns nothing.
    void CloseShownAd();

    // --- settings ---
    AdsSettings settings() const;
    void SetSettings(const AdsSettings& settings);
    // Applies a JSON object of settings (AdsSettings::Apply); false with `error` on a bad one.
    bool Configure(const Json& changes, std::string& error);

    // --- clock and worker ---
    // Moves the SDK's clock on by `seconds` and hands everything now due to the worker.
    void Advance(float seconds);
    // Returns when the worker has run every callback handed to it (at once from the worker).
    void WaitIdle();
    // Raises `rounds` rounds of paid, impression and clicked on the shown ad straight away,
    // as fast as the worker goes (a stress test of the listeners' thread safety).
    void RaiseEventBurst(int rounds);
    // Events scheduled or waiting for the worker (memory checks).
    size_t PendingCount() const;

private:
    enum class AdState { Loading, Loaded, Showing, Done };
    enum class TaskKind { InitDone, LoadDone, Paid, Impression, Clicked, Opened, Closed, Failed, Reward };
    struct Ad {
        Ad(AdFormat f, std::string unit) : format(f), unitId(std::move(unit)) {}
        AdFormat format;
        std::string unitId;
        AdState state = AdState::Loading;
        AdEvents events;
        RewardEarned onReward;
    };
    struct Task {
        explicit Task(TaskKind k, uint64_t ad = 0) : kind(k), adId(ad) {}
        TaskKind kind;
        uint64_t adId = 0;  // 0: not tied to an ad
        InitComplete init;
        LoadComplete load;
        std::optional<AdError> error;
    };

    // Under mutex_.
    void ScheduleLocked(double due, Task task);
    void FinishShowLocked(bool closedByPlayer);
    // Takes the first ready task and runs its callback, without the lock while it runs.
    void RunNextLocked(std::unique_lock<std::mutex>& lock);
    // The worker (AdsSdkWorker.cpp): a thread on the desktop. A page has one thread, so in the
    // browser the tasks run on the main thread as soon as they are due, as a web SDK's do.
    void StartWorker();
    void StopWorker();  // no callback runs after it returns
    void WakeWorker();  // tasks are ready
    void WorkerLoop();
    void EnsureDriver();
    bool OnWorkerLocked() const { return std::this_thread::get_id() == workerId_; }

    friend class AdsSdkDriver;
    void DriverGone();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: work arrived or stop
    std::condition_variable idle_;  // waiters: a callback ended
    AdsSettings settings_;
    std::mt19937 random_;
    double now_ = 0;  // the SDK's clock, seconds
    uint64_t nextId_ = 1;
    uint64_t nextSeq_ = 0;
    bool initStarted_ = false;
    bool initialized_ = false;
    std::unordered_map<uint64_t, Ad> ads_;
    std::multimap<std::pair<double, uint64_t>, Task> scheduled_;  // by (due, order of scheduling)
    std::deque<Task> ready_;                                      // due, in order, for the worker
    uint64_t runningAd_ = 0;  // the ad whose callback the worker runs now (with running_)
    bool running_ = false;
    bool stop_ = false;
    // The ad on screen: 0 when none; its countdown in SDK seconds.
    uint64_t shown_ = 0;
    double shownElapsed_ = 0;
    bool runOver_ = false;
    std::thread::id workerId_;  // set by the worker itself
    // Main thread only. The driver reads the SDK through `self_`, cleared by the destructor.
    std::shared_ptr<AdsSdk*> self_;
    Ref<SceneObject> driver_;
    std::thread worker_;
    bool draining_ = false;  // the browser's worker is running the ready tasks
};

}  // namespace eng

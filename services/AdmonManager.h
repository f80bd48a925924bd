#pragma once
// The game's one door to full-screen video ads: keeps one interstitial and one rewarded video
// loaded ahead, reloads after every show, retries a failed load every 3 s of game time, and
// shows on request with a close action (watched and closed: for a rewarded video, the grant)
// and a failure action (nothing could be shown). Reports every step to AppflysManager.
//
// Threads: the ads SDK calls back from its worker thread. Every callback only logs and hands
// its work to `admobQueue`, which Update drains on the main thread, so fields, routines,
// attribution events and the callers' actions are touched by the main thread alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/MonoSingleton.h"
#include "platform/ads_sdk/AdTypes.h"
#include "platform/core/Routine.h"
#include "services/AdmobQueue.h"
#include "services/AdvAndDotScriptable.h"

namespace eng {
class AdsSdk;
}

namespace GameMain::Runtime {

class AdmonManager : public MonoSingleton<AdmonManager> {
public:
    using Action = std::function<void()>;
    using PaidAction = std::function<void(eng::AdValue)>;
    // Game seconds between a failed load and the next try; no cap, no back-off.
    static constexpr float kRetrySeconds = 3.0f;

    AdmonManager();
    ~AdmonManager() override;

    // --- start-up ---
    // Loads the asset, starts the attribution facade, then initialises the ads SDK (the one
    // installed with eng::AdsSdk::Install, else an own one set by ads.json in the data folder);
    // on completion both formats start loading, rewarded first.
    void Init();

    // --- showing (callers' actions are optional) ---
    // Before initialisation: nothing. Ready: shows; closing queues the reload, "PlayIVsucceed",
    // closeIV; a failed show queues the reload, "PlayIVfailed", failedIV. Not ready:
    // "PlayIVLoadUndone" and failedIV at once, then the error "广告还未加载完成".
    void ShowIntersitial(Action closeIV, Action failedIV);
    // Before initialisation: nothing. Ready: shows; closing (early too) queues the reload,
    // "PlayRVSucceed", closeRV; a failed show queues the reload, then RvToIV. Not ready: RvToIV,
    // then failedRV once more.
    void ShowRVAd(Action closeRV, Action failedRV);
    // The interstitial standing in for a rewarded video ("PlayRVToIV" + succeed, failed or
    // LoadUndone; with none ready failedRV runs at once).
    void RvToIV(Action closeRV, Action failedRV);

    // --- loading ---
    // Destroys the format's ad, sends "LoadIV" / "LoadRV" and asks the SDK for a new one.
    void LoadInterstitialAd();
    void LoadRewardedAd();
    // The retry routines: wait kRetrySeconds of game time, then load.
    eng::Routine IDelayLoadInterstitialAd();
    eng::Routine IDelayLoadRewardedAd();

    // --- listeners (each logs on the SDK's thread, then queues the given action) ---
    // The closed and failed rows first queue the reload of the format, then the action.
    void RegisterIVEventHandlers(eng::AdHandle ad, PaidAction adpaid, Action AdImpressionRecorded, Action AdClicked,
                                 Action AdFullScreenContentOpened, Action AdFullScreenContentClosed,
                                 Action AdFullScreenContentFailed);
    void RegisterEventHandlers(eng::AdHandle ad, PaidAction adpaid, Action AdImpressionRecorded, Action AdClicked,
                               Action AdFullScreenContentOpened, Action AdFullScreenContentClosed,
                               Action AdFullScreenContentFailed);

    // --- state (tests, the test panel) ---
    const std::string& _IntersadUnitId() const;
    const std::string& _rewardAdUnitId() const;
    bool IsInitialised() const { return insucceed; }
    // Whether a show asked now would put an ad on screen: an interstitial, or for a rewarded
    // video a video or the interstitial that stands in for it. False before initialisation.
    bool CanShowInterstitial() const;
    bool CanShowVideo() const;
    eng::AdHandle interstitialAd() const { return _interstitialAd; }
    eng::AdHandle rewardedAd() const { return _rewardedAd; }
    bool IsRetryPending(eng::AdFormat format) const;
    size_t QueuedCount() const { return admobQueue->Count(); }
    eng::AdsSdk* sdk() const { return sdk_; }

    // --- frame loop ---
    // Runs every queued action, oldest first, also those queued meanwhile.
    void Update() override;
    void OnDestroy() override;

private:
    void OnLoaded(eng::AdFormat format, eng::AdHandle ad, const std::optional<eng::AdError>& error);
    void RegisterHandlers(eng::AdFormat format, eng::AdHandle ad, PaidAction adpaid, Action impression, Action clicked,
                          Action opened, Action closed, Action failed);
    // Queues `work` from any thread; the queue outlives this object for late SDK callbacks.
    void Post(Action work) const { admobQueue->Enqueue(std::move(work)); }

    // Shared with the SDK's callbacks, which may still arrive after this object is gone.
    const std::shared_ptr<AdmobQueue> admobQueue;
    bool insucceed = false;  // set once the SDK reported initialisation; never cleared
    std::shared_ptr<AdvAndDotScriptable> AdDotAble;
    eng::AdHandle _interstitialAd;
    eng::RoutineHandle _IVSoroutite;
    eng::AdHandle _rewardedAd;
    eng::RoutineHandle _RVSoroutite;
    std::unique_ptr<eng::AdsSdk> ownedSdk_;  // only when none was installed
    eng::AdsSdk* sdk_ = nullptr;
};

}  // namespace GameMain::Runtime

/*
 * Loads, shows and reloads one interstitial and one rewarded ad, and reports the outcomes to
 * AppflysManager. Init starts the SDK, and its completion starts both loads. SDK callbacks queue
 * their work in admobQueue, and Update runs it on the frame loop, where the ad handles and retry
 * routines are changed. A failed load is retried after a delay, while a closed or failed showing
 * loads the next ad at once. A rewarded request can fall back to an interstitial through RvToIV.
 */
#include "services/AdmonManager.h"

#include <fmt/format.h>

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "services/AppflysManager.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(AdmonManager);

namespace {

// The id getters return a reference, so the fallback for a config that is not loaded has to be an
// object that outlives the call.
const std::string kNoUnit;

// The log texts of one format's listeners, in the order of the event table.
struct HandlerLogs {
    const char* paid;  // {0} amount, {1} currency
    const char* impression;
    const char* clicked;
    const char* opened;
    const char* closed;
    const char* failed;
    bool failedWithError;  // the rewarded log appends the SDK's text
};

constexpr HandlerLogs kInterstitialLogs{"插页广告付费 {0} {1}.", "插页广告记录了一个印象.", "插页广告被点击.",
                                        "插页广告全屏内容打开.", "插页广告正常关闭", "插页广告播放失败", false};
constexpr HandlerLogs kRewardedLogs{"激励广告奖励 {0} {1}.", "激励广告记录了一个印象.", "激励广告被点击了.",
                                    "激励广告打开了.", "激励广告内容关闭.", "激励广告无法打开，报错 : ", true};

// Calling an empty std::function throws, and callers may pass nullptr for callbacks they do not
// need, so callbacks without arguments go through here.
void Run(const AdmonManager::Action& action) {
    if (action) action();
}

}  // namespace

// Shared because each SDK listener holds its own reference: the queue stays alive for a worker
// thread that calls back late.
AdmonManager::AdmonManager() : admobQueue(std::make_shared<AdmobQueue>()) {}
AdmonManager::~AdmonManager() = default;

const std::string& AdmonManager::_IntersadUnitId() const { return AdDotAble ? AdDotAble->AdmobAndroidIV : kNoUnit; }
const std::string& AdmonManager::_rewardAdUnitId() const { return AdDotAble ? AdDotAble->AdmobAndroidRV : kNoUnit; }

// A format other than Interstitial is answered for the rewarded routine.
bool AdmonManager::IsRetryPending(eng::AdFormat format) const {
    return (format == eng::AdFormat::Interstitial ? _IVSoroutite : _RVSoroutite).IsRunning();
}

// --- start-up ---

void AdmonManager::Init() {
    // Must come before the first load, because both unit ids are read from this config.
    AdDotAble = eng::Resources::LoadConfig<AdvAndDotScriptable>(AdvAndDotScriptable::kResourcePath);
    // First, so that the load events below are not dropped.
    AppflysManager::Instance()->Init();

    // An SDK that is already installed is used and not owned. Otherwise one is made from the
    // settings file in the data folder, kept in ownedSdk_ and installed for others to find. sdk_
    // points at whichever is in use.
    sdk_ = eng::AdsSdk::Installed();
    if (sdk_ == nullptr) {
        const std::string file = eng::AppServices::DataFolder() + "/" + eng::AdsSettings::kFileName;
        ownedSdk_ = std::make_unique<eng::AdsSdk>(eng::AdsSettings::LoadFile(file));
        sdk_ = ownedSdk_.get();
        eng::AdsSdk::Install(sdk_);
    }
    // The SDK completes on its worker thread; the work waits for the frame loop.
    sdk_->Initialize([queue = admobQueue, this] {
        queue->Enqueue([this] {
            // Opens the gate that the show methods test. Until this runs they return at once and
            // call neither callback.
            insucceed = true;
            LoadRewardedAd();
            LoadInterstitialAd();
        });
    });
}

// --- loading ---

void AdmonManager::LoadInterstitialAd() {
    // Frees the used ad and clears its handle before asking for another, so while the load is
    // under way the show methods find no ad and take their not-ready path.
    if (_interstitialAd) {
        sdk_->Destroy(_interstitialAd);
        _interstitialAd = {};
    }
    AppflysManager::Instance()->LoadIV();
    sdk_->Load(eng::AdFormat::Interstitial, _IntersadUnitId(), eng::AdRequest{},
               [queue = admobQueue, this](eng::AdHandle ad, std::optional<eng::AdError> error) {
                   // The handle and error are copied into the queued work, since the callback's
                   // own arguments are gone by the time Update runs it.
                   queue->Enqueue([this, ad, error] { OnLoaded(eng::AdFormat::Interstitial, ad, error); });
               });
}

void AdmonManager::LoadRewardedAd() {
    if (_rewardedAd) {
        sdk_->Destroy(_rewardedAd);
        _rewardedAd = {};
    }
    AppflysManager::Instance()->LoadRV();
    sdk_->Load(eng::AdFormat::Rewarded, _rewardAdUnitId(), eng::AdRequest{},
               [queue = admobQueue, this](eng::AdHandle ad, std::optional<eng::AdError> error) {
                   queue->Enqueue([this, ad, error] { OnLoaded(eng::AdFormat::Rewarded, ad, error); });
               });
}

void AdmonManager::OnLoaded(eng::AdFormat format, eng::AdHandle ad, const std::optional<eng::AdError>& error) {
    const bool rewarded = format == eng::AdFormat::Rewarded;
    // Success needs a handle and no error. A handle with an error is destroyed below, and neither
    // of the two counts as a failure with an empty message.
    if (ad && !error) {
        (rewarded ? _rewardedAd : _interstitialAd) = ad;
        eng::Log::Info(std::string(rewarded ? "激励广告加载成功：" : "插页广告加载成功：") + sdk_->ResponseInfo(ad));
        return;
    }
    // A handle that came with an error is not ours to keep.
    if (ad) sdk_->Destroy(ad);
    const std::string text = error ? error->message : std::string();
    eng::Log::Error(std::string(rewarded ? "激励广告加载失败：" : "无法加载插屏广告:") + text);
    if (rewarded) {
        AppflysManager::Instance()->PlayRV("LoadFailed");
        // Stopping the old routine first keeps a single retry pending per format, however many
        // failures arrive.
        _RVSoroutite.Stop();
        _RVSoroutite = StartRoutine(IDelayLoadRewardedAd());
    } else {
        AppflysManager::Instance()->PlayIV("LoadFailed");
        _IVSoroutite.Stop();
        _IVSoroutite = StartRoutine(IDelayLoadInterstitialAd());
    }
}

eng::Routine AdmonManager::IDelayLoadInterstitialAd() {
    // Retries have no limit: if this load fails too, OnLoaded starts another wait of
    // kRetrySeconds. The result comes back through the queue, so OnLoaded does not stop this
    // routine from inside its own call.
    co_await eng::WaitForSeconds{kRetrySeconds};
    LoadInterstitialAd();
}

eng::Routine AdmonManager::IDelayLoadRewardedAd() {
    co_await eng::WaitForSeconds{kRetrySeconds};
    LoadRewardedAd();
}

// --- listeners ---

void AdmonManager::RegisterIVEventHandlers(eng::AdHandle ad, PaidAction adpaid, Action AdImpressionRecorded,
                                           Action AdClicked, Action AdFullScreenContentOpened,
                                           Action AdFullScreenContentClosed, Action AdFullScreenContentFailed) {
    RegisterHandlers(eng::AdFormat::Interstitial, ad, std::move(adpaid), std::move(AdImpressionRecorded),
                     std::move(AdClicked), std::move(AdFullScreenContentOpened), std::move(AdFullScreenContentClosed),
                     std::move(AdFullScreenContentFailed));
}

// The rewarded counterpart of RegisterIVEventHandlers, though its name does not say so; only the
// format passed on differs.
void AdmonManager::RegisterEventHandlers(eng::AdHandle ad, PaidAction adpaid, Action AdImpressionRecorded,
                                         Action AdClicked, Action AdFullScreenContentOpened,
                                         Action AdFullScreenContentClosed, Action AdFullScreenContentFailed) {
    RegisterHandlers(eng::AdFormat::Rewarded, ad, std::move(adpaid), std::move(AdImpressionRecorded),
                     std::move(AdClicked), std::move(AdFullScreenContentOpened), std::move(AdFullScreenContentClosed),
                     std::move(AdFullScreenContentFailed));
}

// Each listener runs on the SDK's worker: it logs there and queues the rest. The queue is
// captured by value so a listener never reaches through `this`.
void AdmonManager::RegisterHandlers(eng::AdFormat format, eng::AdHandle ad, PaidAction adpaid, Action impression,
                                    Action clicked, Action opened, Action closed, Action failed) {
    // The listeners keep a reference to this table, which is valid after the method returns
    // because both tables have static storage.
    const HandlerLogs& logs = format == eng::AdFormat::Rewarded ? kRewardedLogs : kInterstitialLogs;
    const auto queue = admobQueue;
    const bool rewarded = format == eng::AdFormat::Rewarded;
    eng::AdEvents events;
    events.paid = [queue, &logs, adpaid = std::move(adpaid)](eng::AdValue value) {
        // The pattern is picked at run time, so fmt::runtime turns off the compile-time check. A
        // placeholder in the table that does not match these two arguments would throw when the
        // event fires.
        eng::Log::Info(fmt::format(fmt::runtime(logs.paid), value.value, value.currencyCode));
        // The callback is copied into the queued work, not moved, so the listener still has it if
        // the event fires again.
        queue->Enqueue([adpaid, value] {
            if (adpaid) adpaid(value);
        });
    };
    events.impressionRecorded = [queue, &logs, impression = std::move(impression)] {
        eng::Log::Info(logs.impression);
        queue->Enqueue([impression] { Run(impression); });
    };
    events.clicked = [queue, &logs, clicked = std::move(clicked)] {
        eng::Log::Info(logs.clicked);
        queue->Enqueue([clicked] { Run(clicked); });
    };
    events.fullScreenOpened = [queue, &logs, opened = std::move(opened)] {
        eng::Log::Info(logs.opened);
        queue->Enqueue([opened] { Run(opened); });
    };
    events.fullScreenClosed = [queue, &logs, this, rewarded, closed = std::move(closed)] {
        eng::Log::Info(logs.closed);
        queue->Enqueue([this, rewarded, closed] {
            // Reloading comes before the callback, so the shown ad is already destroyed and its
            // handle cleared when `closed` runs. A callback that asks at once for the same format
            // therefore finds none ready.
            rewarded ? LoadRewardedAd() : LoadInterstitialAd();
            Run(closed);
        });
    };
    events.fullScreenFailed = [queue, &logs, this, rewarded, failed = std::move(failed)](eng::AdError error) {
        eng::Log::Error(logs.failedWithError ? logs.failed + error.message : std::string(logs.failed));
        queue->Enqueue([this, rewarded, failed] {
            // Only the failed format is replaced. After a rewarded ad fails to show, the
            // interstitial handle is untouched and RvToIV, run as `failed`, can still use it.
            rewarded ? LoadRewardedAd() : LoadInterstitialAd();
            Run(failed);
        });
    };
    // Hands over all the listeners together. The show methods get here just before Show, so the
    // callbacks belong to that one showing.
    sdk_->SetEvents(ad, std::move(events));
}

// --- showing ---

void AdmonManager::ShowIntersitial(Action closeIV, Action failedIV) {
    if (!insucceed) return;
    if (_interstitialAd && sdk_->CanShow(_interstitialAd)) {
        // The four null callbacks leave the paid, impression, clicked and opened events logged
        // only.
        RegisterIVEventHandlers(
            _interstitialAd, nullptr, nullptr, nullptr, nullptr,
            [closeIV] {
                AppflysManager::Instance()->PlayIV("succeed");
                Run(closeIV);
            },
            [failedIV] {
                AppflysManager::Instance()->PlayIV("failed");
                Run(failedIV);
            });
        sdk_->Show(_interstitialAd);
        return;
    }
    // With no ad ready, failedIV runs inside this call. After a showing, the callbacks run later,
    // from Update, so callers must cope with both timings.
    AppflysManager::Instance()->PlayIV("LoadUndone");
    Run(failedIV);
    eng::Log::Error("广告还未加载完成");
}

void AdmonManager::ShowRVAd(Action closeRV, Action failedRV) {
    if (!insucceed) return;
    if (_rewardedAd && sdk_->CanShow(_rewardedAd)) {
        RegisterEventHandlers(
            _rewardedAd, nullptr, nullptr, nullptr, nullptr,
            [closeRV] {
                // Reported and granted from the queue on the frame loop, after the next rewarded
                // load has been started.
                AppflysManager::Instance()->PlayRV("Succeed");
                Run(closeRV);
            },
            [this, closeRV, failedRV] { RvToIV(closeRV, failedRV); });
        // The grant is closeRV, run when the full screen closes, earned or not.
        sdk_->Show(_rewardedAd, [](eng::Reward reward) {
            eng::Log::Info(fmt::format("激励广告奖励: {0} {1}", reward.amount, reward.type));
        });
        return;
    }
    RvToIV(closeRV, failedRV);
    Run(failedRV);
}

// Shows an interstitial in place of a rewarded ad. Closing it runs closeRV, so the player gets the
// same grant, and the outcome is reported through PlayRVToIV to keep it apart from ordinary
// interstitials. ShowRVAd calls it directly when no rewarded ad is ready, and from the queue when
// one failed to open.
void AdmonManager::RvToIV(Action closeRV, Action failedRV) {
    if (!insucceed) return;
    if (_interstitialAd && sdk_->CanShow(_interstitialAd)) {
        RegisterIVEventHandlers(
            _interstitialAd, nullptr, nullptr, nullptr, nullptr,
            [closeRV] {
                AppflysManager::Instance()->PlayRVToIV("succeed");
                Run(closeRV);
            },
            [failedRV] {
                AppflysManager::Instance()->PlayRVToIV("failed");
                Run(failedRV);
            });
        sdk_->Show(_interstitialAd);
        return;
    }
    AppflysManager::Instance()->PlayRVToIV("LoadUndone");
    Run(failedRV);
}

bool AdmonManager::CanShowInterstitial() const {
    return insucceed && _interstitialAd && sdk_->CanShow(_interstitialAd);
}

bool AdmonManager::CanShowVideo() const {
    // An interstitial alone is enough, because ShowRVAd falls back to it: with no rewarded ad
    // loaded and an interstitial ready, this is true.
    return CanShowInterstitial() || (insucceed && _rewardedAd && sdk_->CanShow(_rewardedAd));
}

// --- frame loop ---

void AdmonManager::Update() {
    Action action;
    // Runs until the queue is empty, so work queued by an action is also done in this frame. The
    // lock is taken per dequeue and not held while an action runs, which lets actions reach the
    // queue themselves.
    while (admobQueue->TryDequeue(action)) {
        Run(action);
        // Releases what the action captured now, not when the next dequeue overwrites it.
        action = nullptr;
    }
}

void AdmonManager::OnDestroy() {
    MonoSingleton<AdmonManager>::OnDestroy();
    if (sdk_) {
        // The ads are destroyed while the SDK still exists; only then is an owned SDK freed. The
        // cleared handles also make the CanShow tests stop before they reach the null sdk_.
        sdk_->Destroy(_interstitialAd);
        sdk_->Destroy(_rewardedAd);
    }
    _interstitialAd = {};
    _rewardedAd = {};
    ownedSdk_.reset();
    sdk_ = nullptr;
}

}  // namespace GameMain::Runtime

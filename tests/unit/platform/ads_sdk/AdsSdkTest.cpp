/*
 * Runs the ads SDK on a clock that the tests move by hand, while its callbacks arrive on a worker
 * thread. The usual path is to initialise, load an ad, attach its events, show it, and step the
 * time until it opens, pays and closes. A Recorder collects the reports under a mutex, so their
 * order and thread can be checked afterwards. One test lets a World drive the SDK instead and
 * looks at the canvas it draws. The last tests cover how settings are parsed and read from a file.
 */
#include "platform/ads_sdk/AdsSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads_sdk/AdsSdkDriver_internal.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace eng {
namespace {

// No wait for initialisation, half a second per load and two seconds per ad. The step lengths in
// the tests are chosen around these numbers; what a test does not set stays at the AdsSettings
// default.
AdsSettings Quick() {
    AdsSettings s;
    s.initDelay = 0;
    s.loadLatency = 0.5f;
    s.runSeconds = 2;
    return s;
}

// Records what the SDK reported, from whichever thread, and on which threads.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> seen;
    // Starts true and is only ever cleared, so it also holds when nothing was recorded. The thread
    // compared against is the one that builds the Recorder, which must therefore be the test's
    // own.
    bool offMainOnly = true;
    std::thread::id main = std::this_thread::get_id();

    void Add(std::string what) {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() == main) offMainOnly = false;
        seen.push_back(std::move(what));
    }
    // Empties the list as it reads it, so each check sees only what came since the last one.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(seen, {});
    }
    // The listeners keep a pointer to this Recorder, so it has to live until no more events can
    // come.
    AdEvents Events() {
        AdEvents e;
        e.paid = [this](AdValue v) { Add("paid " + std::to_string(v.value) + " " + v.currencyCode); };
        e.impressionRecorded = [this] { Add("impression"); };
        e.clicked = [this] { Add("clicked"); };
        e.fullScreenOpened = [this] { Add("opened"); };
        e.fullScreenClosed = [this] { Add("closed"); };
        e.fullScreenFailed = [this](AdError err) { Add("failed: " + err.message); };
        return e;
    }
};

// Advance() makes work due and WaitIdle() blocks until the worker has finished it. Without the
// wait the checks that follow would race with the callbacks.
void Step(AdsSdk& sdk, float seconds) {
    sdk.Advance(seconds);
    sdk.WaitIdle();
}

void Initialize(AdsSdk& sdk) {
    sdk.Initialize([] {});
    Step(sdk, 0);
}

// Loads one ad and returns its handle once the load has completed.
AdHandle LoadOne(AdsSdk& sdk, AdFormat format, std::optional<AdError>* errorOut = nullptr) {
    std::atomic<uint64_t> id{0};
    std::optional<AdError> error;
    std::mutex m;
    sdk.Load(format, "unit-1", AdRequest{}, [&](AdHandle ad, std::optional<AdError> e) {
        std::lock_guard lock(m);
        id = ad.id;
        error = e;
    });
    // Moves the clock by exactly the load's latency, so the callback has run before the locals it
    // writes to go out of scope. Loads that were already waiting move on by the same time.
    Step(sdk, sdk.settings().loadLatency);
    if (errorOut) *errorOut = error;
    return AdHandle{id, format};
}

TEST(AdsSdk, InitialisationCompletesOnTheWorkerAfterItsDelayOrNever) {
    for (bool never : {false, true}) {
        AdsSettings s = Quick();
        s.initDelay = 1;
        s.neverInitialize = never;
        AdsSdk sdk(s);
        Recorder rec;
        sdk.Initialize([&] { rec.Add("init"); });
        Step(sdk, 0.9f);
        EXPECT_TRUE(rec.Take().empty());
        Step(sdk, 0.2f);
        EXPECT_EQ(rec.Take().size(), never ? 0u : 1u) << "never " << never;
        EXPECT_EQ(sdk.initialized(), !never);
        EXPECT_TRUE(rec.offMainOnly);
    }
}

TEST(AdsSdk, LoadsFillByTheFillRateAfterTheirLatency) {
    struct Case {
        float fillRate;
        bool initialise;
        const char* error;  // nullptr: filled
    };
    for (const Case c : {Case{1, true, nullptr}, Case{0, true, "No fill."},
                         Case{1, false, "The ads SDK is not initialised."}}) {
        AdsSettings s = Quick();
        s.fillRate = c.fillRate;
        AdsSdk sdk(s);
        if (c.initialise) Initialize(sdk);
        std::atomic<int> calls{0};
        sdk.Load(AdFormat::Rewarded, "unit", AdRequest{}, [&](AdHandle, std::optional<AdError>) { ++calls; });
        // Short of the 0.5 second latency. LoadOne() below adds another 0.5, to 0.9 in all, so
        // this first load completes there too and calls becomes 1, filled or not.
        Step(sdk, 0.4f);
        EXPECT_EQ(calls, 0) << "before its latency";
        std::optional<AdError> error;
        const AdHandle ad = LoadOne(sdk, AdFormat::Rewarded, &error);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(bool(ad), c.error == nullptr);
        EXPECT_EQ(sdk.CanShow(ad), c.error == nullptr);
        if (c.error) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->message, c.error);
        }
    }
}

TEST(AdsSdk, AFillRateBetweenZeroAndOneFillsAboutThatShareReproducibly) {
    auto filled = [](uint32_t seed) {
        AdsSettings s = Quick();
        s.fillRate = 0.3f;
        s.loadLatency = 0;
        s.seed = seed;
        AdsSdk sdk(s);
        Initialize(sdk);
        std::atomic<int> n{0};
        // 400 loads at 0.3 should fill about 120, and the limits below lie 40 to either side. The
        // fixed seed makes the count the same on each run.
        for (int i = 0; i < 400; ++i)
            sdk.Load(AdFormat::Interstitial, "u", AdRequest{}, [&](AdHandle ad, std::optional<AdError>) { n += bool(ad); });
        Step(sdk, 0);
        return n.load();
    };
    const int a = filled(7);
    EXPECT_EQ(a, filled(7));
    EXPECT_GT(a, 80);
    EXPECT_LT(a, 160);
}

TEST(AdsSdk, AShownRewardedAdOpensPaysEarnsAtTheEndAndClosesWhenThePlayerCloses) {
    AdsSdk sdk(Quick());
    Initialize(sdk);
    const AdHandle ad = LoadOne(sdk, AdFormat::Rewarded);
    Recorder rec;
    sdk.SetEvents(ad, rec.Events());
    sdk.Show(ad, [&](Reward r) { rec.Add("reward " + r.type); });
    EXPECT_FALSE(sdk.CanShow(ad));
    Step(sdk, 0.1f);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"opened", "impression", "paid 18000 USD"}));
    EXPECT_GT(sdk.ShownSecondsLeft(), 1.8f);
    sdk.ClickShownAd();
    // Brings the ad to 2.1 seconds, past its two, so the reward is earned. The second word of the
    // recorded text is the reward's type.
    Step(sdk, 2);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"clicked", "reward reward"}));
    EXPECT_TRUE(sdk.IsShowing()) << "without autoClose the player closes it";
    sdk.CloseShownAd();
    Step(sdk, 0);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_TRUE(rec.offMainOnly);
}

TEST(AdsSdk, ClosingARewardedAdEarlyEarnsNothingAndAutoCloseEndsAnAdByItself) {
    {
        AdsSdk sdk(Quick());
        Initialize(sdk);
        const AdHandle ad = LoadOne(sdk, AdFormat::Rewarded);
        Recorder rec;
        sdk.SetEvents(ad, rec.Events());
        sdk.Show(ad, [&](Reward) { rec.Add("reward"); });
        Step(sdk, 0.5f);
        sdk.CloseShownAd();
        // The ad was closed at 0.5 of its 2 seconds. Five more seconds go past the point where the
        // reward would have come, so a late one would show up in the list.
        Step(sdk, 5);
        EXPECT_EQ(rec.Take(), (std::vector<std::string>{"opened", "impression", "paid 18000 USD", "closed"}));
    }
    {
        AdsSettings s = Quick();
        s.autoClose = true;
        AdsSdk sdk(s);
        Initialize(sdk);
        const AdHandle ad = LoadOne(sdk, AdFormat::Interstitial);
        Recorder rec;
        sdk.SetEvents(ad, rec.Events());
        sdk.Show(ad);
        Step(sdk, 1.9f);
        EXPECT_TRUE(sdk.IsShowing());
        Step(sdk, 0.2f);
        EXPECT_FALSE(sdk.IsShowing());
        EXPECT_EQ(rec.Take(), (std::vector<std::string>{"opened", "impression", "paid 6000 USD", "closed"}));
    }
}

TEST(AdsSdk, ShowsThatCannotHappenRaiseFailedInsteadOfOpening) {
    AdsSettings s = Quick();
    AdsSdk sdk(s);
    Initialize(sdk);
    const AdHandle first = LoadOne(sdk, AdFormat::Interstitial);
    const AdHandle second = LoadOne(sdk, AdFormat::Interstitial);
    Recorder rec;
    sdk.SetEvents(first, rec.Events());
    sdk.SetEvents(second, rec.Events());

    sdk.Show(first);
    sdk.Show(second);  // one ad on screen at a time
    Step(sdk, 0);
    std::vector<std::string> seen = rec.Take();
    // Opened, impression and paid for the first ad, then the failure of the second, which comes
    // last because it was shown last.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back(), "failed: Another ad is showing.");
    // The first ad has to close before it is shown again, or the failure would be about another ad
    // on screen.
    sdk.CloseShownAd();
    sdk.Show(first);  // already shown
    Step(sdk, 0);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"closed", "failed: The ad is not ready to be shown."}));

    s.showFailureRate = 1;
    sdk.SetSettings(s);
    // The refused attempt above did not use this ad up: it now fails by the failure rate and not
    // as an ad that is not ready.
    sdk.Show(second);
    Step(sdk, 0);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"failed: The ad failed to show full screen content."}));
    EXPECT_FALSE(sdk.IsShowing());
}

TEST(AdsSdk, NoCallbackRunsAfterDestroyOrAfterTheSdkIsGone) {
    // Lives outside the block, so it can still be read once the SDK is gone and would count a
    // callback that ran during its destruction.
    std::atomic<int> calls{0};
    {
        AdsSdk sdk(Quick());
        Initialize(sdk);
        const AdHandle ad = LoadOne(sdk, AdFormat::Interstitial);
        AdEvents e;
        e.fullScreenOpened = [&] { ++calls; };
        sdk.SetEvents(ad, e);
        sdk.Show(ad);
        sdk.Destroy(ad);  // its events are scheduled, not yet handed over
        Step(sdk, 1);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(sdk.IsShowing());
        sdk.Destroy(ad);  // twice, and stale handles, are fine
        Log::Capture log;
        sdk.Show(ad);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "destroyed or unknown"));

        // Pending work when the SDK goes: dropped, the worker joined.
        sdk.Load(AdFormat::Rewarded, "u", AdRequest{}, [&](AdHandle, std::optional<AdError>) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

TEST(AdsSdk, DestroyWaitsForARunningListenerOfThatAd) {
    AdsSdk sdk(Quick());
    Initialize(sdk);
    const AdHandle ad = LoadOne(sdk, AdFormat::Rewarded);
    std::atomic<bool> inside{false}, finished{false};
    AdEvents e;
    // The sleep between the two flags holds the listener open. A Destroy() that did not wait would
    // return within those 50 milliseconds, with finished still false.
    e.fullScreenOpened = [&] {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    };
    sdk.SetEvents(ad, e);
    sdk.Show(ad);
    // Advance() alone, since Step() would wait for the listener to end and leave Destroy() nothing
    // to wait for.
    sdk.Advance(0);
    while (!inside) std::this_thread::yield();
    sdk.Destroy(ad);
    EXPECT_TRUE(finished);
}

TEST(AdsSdk, AListenerMayDestroyItsOwnAdWithoutDeadlock) {
    AdsSdk sdk(Quick());
    Initialize(sdk);
    const AdHandle ad = LoadOne(sdk, AdFormat::Interstitial);
    std::atomic<int> after{0};
    AdEvents e;
    // Runs on the worker, inside the very listener that Destroy() would otherwise wait for. The
    // impression was next in line and must be dropped.
    e.fullScreenOpened = [&] { sdk.Destroy(ad); };
    e.impressionRecorded = [&] { ++after; };
    sdk.SetEvents(ad, e);
    sdk.Show(ad);
    Step(sdk, 0);
    EXPECT_EQ(after, 0);
}

TEST(AdsSdk, AThrowingListenerIsLoggedAndTheWorkerGoesOn) {
    AdsSdk sdk(Quick());
    Log::Capture log;
    Initialize(sdk);
    const AdHandle ad = LoadOne(sdk, AdFormat::Interstitial);
    std::atomic<int> later{0};
    AdEvents e;
    e.fullScreenOpened = [] { throw std::runtime_error("boom"); };
    e.impressionRecorded = [&] { ++later; };
    sdk.SetEvents(ad, e);
    sdk.Show(ad);
    Step(sdk, 0);
    // The impression comes after the opening, so a count of 1 shows that the exception stopped
    // neither the worker nor this ad's later events.
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

// In a World the SDK drives itself and draws the shown ad over everything.
TEST(AdsSdkOverlay, AShownAdIsAFullScreenCanvasWithACountdownThenACloseButton) {
    World world;
    AdsSdk sdk(Quick());
    sdk.Initialize([] {});
    world.Step(0.1f);
    const AdHandle ad = [&] {
        std::atomic<uint64_t> id{0};
        sdk.Load(AdFormat::Rewarded, "u", AdRequest{}, [&](AdHandle h, std::optional<AdError>) { id = h.id; });
        world.StepFrames(6, 0.1f);
        return AdHandle{id, AdFormat::Rewarded};
    }();
    ASSERT_TRUE(sdk.CanShow(ad));
    std::atomic<int> closed{0};
    AdEvents e;
    e.fullScreenClosed = [&] { ++closed; };
    sdk.SetEvents(ad, e);
    sdk.Show(ad);
    world.Step(0.1f);

    SceneObject* overlay = SceneObject::Find("AdsSdk/AdOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_GE(overlay->GetComponent<Canvas>()->sortingOrder, AdsSdkDriver::kOverlaySortingOrder);
    Transform* countdown = overlay->transform().Find("Body/Countdown");
    Transform* close = overlay->transform().Find("Body/Close");
    ASSERT_TRUE(countdown && close);
    EXPECT_TRUE(countdown->gameObject()->activeSelf());
    EXPECT_FALSE(close->gameObject()->activeSelf());

    // Twenty more frames bring the ad to 2.1 seconds, past its two, which swaps the countdown for
    // the close button.
    world.StepFrames(20, 0.1f);
    EXPECT_FALSE(countdown->gameObject()->activeSelf());
    ASSERT_TRUE(close->gameObject()->activeSelf());
    close->gameObject()->GetComponent<Button>()->onClick.Invoke();
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(SceneObject::Find("AdsSdk/AdOverlay"), nullptr);
}

TEST(AdsSettings, ApplyTakesKnownKeysAndRefusesABadChangeWhole) {
    struct Case {
        const char* json;
        const char* error;  // part of the message; nullptr: taken
    };
    const Case cases[] = {
        {R"({"fillRate":0,"initDelay":2,"neverInitialize":true,"seed":9})", nullptr},
        {R"({"fillRate":0.5,"fill":1})", "unknown ads setting \"fill\""},
        {R"({"fillRate":1.5})", "\"fillRate\" must lie in [0"},
        {R"({"loadLatency":-1})", "\"loadLatency\" must lie in"},
        {R"({"autoClose":1})", "\"autoClose\" must be true or false"},
        {R"({"runSeconds":"5"})", "\"runSeconds\" must be a number, but is string"},
        {R"({"seed":-3})", "\"seed\" must be a whole number"},
        {R"([1])", "must be an object"},
    };
    for (const Case& c : cases) {
        AdsSettings s;
        std::string error;
        const bool ok = AdsSettings::Apply(Json::parse(c.json), s, error);
        EXPECT_EQ(ok, c.error == nullptr) << c.json;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The row with the unknown "fill" shows this best: its fillRate of 0.5 is valid and is
            // still not taken over.
            EXPECT_EQ(s.ToJson(), AdsSettings{}.ToJson()) << "nothing of a refused change is kept: " << c.json;
        } else {
            // These values belong to the single accepted row; a second one would need expectations
            // of its own.
            EXPECT_EQ(s.fillRate, 0);
            EXPECT_EQ(s.initDelay, 2);
            EXPECT_TRUE(s.neverInitialize);
            EXPECT_EQ(s.seed, 9u);
        }
    }
}

TEST(AdsSettings, AFileIsReadOverTheDefaultsAndABadOneIsLoggedWithItsName) {
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "/ads_good.json", bad = dir + "/ads_bad.json";
    { std::ofstream(good) << R"({"fillRate": 0.25, "autoClose": true})"; }
    { std::ofstream(bad) << "{\"fillRate\": 0.25,\n \"autoClose\": }"; }
    Log::Capture log;
    const AdsSettings g = AdsSettings::LoadFile(good);
    EXPECT_EQ(g.fillRate, 0.25f);
    EXPECT_TRUE(g.autoClose);
    EXPECT_EQ(g.loadLatency, AdsSettings{}.loadLatency);
    EXPECT_EQ(AdsSettings::LoadFile(dir + "/none.json").ToJson(), AdsSettings{}.ToJson());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a missing file is not an error";
    EXPECT_EQ(AdsSettings::LoadFile(bad).ToJson(), AdsSettings{}.ToJson());
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad + ":2:"));
}

}  // namespace
}  // namespace eng

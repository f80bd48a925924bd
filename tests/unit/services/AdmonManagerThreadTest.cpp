#include "services/AdmonManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/unit/services/AdsFixture.h"

namespace GameMain::Runtime {
namespace {

// The SDK's worker fires a flood of events while the main thread steps frames: every queued
// action runs on the main thread, none is lost or run twice. Plain counters on purpose: under
// ThreadSanitizer a single action run off the main thread is reported as a race.
TEST(AdmonManagerThreads, EventsHammeredFromTheWorkerOnlyTouchStateOnTheMainThread) {
    eng::AdsSettings settings = Testing::QuickAds();
    settings.settleEachFrame = false;  // let the worker race the frame loop
    settings.runSeconds = 1000;
    Testing::AdsFixture ads(settings);
    while (!ads.admon->interstitialAd()) {
        ads.Step();
        std::this_thread::yield();
    }
    const std::thread::id main = std::this_thread::get_id();
    int paid = 0, impressions = 0, clicks = 0, offMain = 0;
    int64_t total = 0;
    const eng::AdHandle ad = ads.admon->interstitialAd();
    auto onMain = [&] { offMain += std::this_thread::get_id() != main; };
    ads.admon->RegisterIVEventHandlers(
        ad,
        [&](eng::AdValue v) {
            onMain();
            ++paid;
            total += v.value;
        },
        [&] { onMain(), ++impressions; }, [&] { onMain(), ++clicks; }, nullptr, nullptr, nullptr);
    ads.sdk->Show(ad);

    constexpr int kRounds = 20000;
    ads.sdk->RaiseEventBurst(kRounds);
    // The burst itself plus the show's own opened, impression and paid.
    auto pending = [&] { return paid < kRounds + 1 || impressions < kRounds + 1 || clicks < kRounds; };
    for (int frame = 0; frame < 100000 && pending(); ++frame) ads.Step();
    // A starved worker (a loaded machine) may not be through the burst yet: let it finish
    // rather than count on its speed, then drain what it queued.
    for (int frame = 0; frame < 10000 && pending(); ++frame) {
        ads.sdk->WaitIdle();
        ads.Step();
    }
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(paid, kRounds + 1);
    EXPECT_EQ(impressions, kRounds + 1);
    EXPECT_EQ(clicks, kRounds);
    EXPECT_EQ(total, int64_t{6000} * (kRounds + 1));
    ads.sdk->WaitIdle();
    ads.Step();
    EXPECT_EQ(ads.admon->QueuedCount(), 0u);
}

}  // namespace
}  // namespace GameMain::Runtime

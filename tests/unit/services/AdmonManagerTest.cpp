/*
 * Checks how AdmonManager loads, shows, reloads and retries interstitial and rewarded ads. Most
 * tests step an AdsFixture through start-up, call the manager as a game would, and read the events
 * and callbacks the timeline recorded. Settings such as fillRate, showFailureRate and
 * neverInitialize make the SDK fail in the wanted way. Events and callbacks land in one merged
 * list, so their order against each other is tested too.
 */
#include "services/AdmonManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "tests/unit/services/AdsFixture.h"

namespace GameMain::Runtime {
namespace {

using Testing::AdsFixture;
using Testing::QuickAds;
using Strings = std::vector<std::string>;

// VmRSS of this process, for the by-hand figures.
long ResidentKilobytes() {
    // Where this file does not exist the stream fails to open, the loop does not run and the
    // result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    // atol starts after the six characters of "VmRSS:", skips the blanks and stops at the unit.
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    return 0;
}

TEST(AdmonManager, StartUpLoadsTheRewardedVideoFirstThenTheInterstitial) {
    AdsFixture ads;
    eng::Log::Capture log;
    ads.Step(3);
    EXPECT_TRUE(ads.admon->IsInitialised());
    EXPECT_EQ(ads.timeline.Events(), (Strings{"LoadRV", "LoadIV"}));
    EXPECT_TRUE(ads.sdk->CanShow(ads.admon->rewardedAd()));
    EXPECT_TRUE(ads.sdk->CanShow(ads.admon->interstitialAd()));
    EXPECT_EQ(ads.admon->_rewardAdUnitId(), "ca-app-pub-7315920486134527/4817302956");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "激励广告加载成功：stand-in network, rewarded ad"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "插页广告加载成功："));
}

// The callers' table, row by row, for both kinds of show.
TEST(AdmonManager, WhatACallerSeesInEachSituation) {
    enum class Show { Interstitial, Rewarded };
    enum class Then { Nothing, Close, FailShow };
    // One row of the table. `settings` and `then` set up the situation; `atOnce` is compared as
    // soon as the show call returns, and `atOnce` followed by `later` at the end.
    struct Case {
        const char* situation;
        Show show;
        const char* settings;  // applied before start-up
        Then then;
        Strings atOnce;  // within the call
        Strings later;   // after the ad's full screen has gone
    };
    // Where a show was tried on a loaded ad, the reload comes first, then the play event, and the
    // caller's callback last. A rewarded video that fails to show uses up the interstitial as
    // well, so that row has both LoadRV and LoadIV before its one failedRV.
    const Case cases[] = {
        {"before initialisation", Show::Interstitial, R"({"neverInitialize":true})", Then::Nothing, {}, {}},
        {"before initialisation", Show::Rewarded, R"({"neverInitialize":true})", Then::Nothing, {}, {}},
        {"ready, watched and closed", Show::Interstitial, "{}", Then::Close, {},
         {"LoadIV", "PlayIVsucceed", "closeIV"}},
        {"ready, watched and closed", Show::Rewarded, "{}", Then::Close, {},
         {"LoadRV", "PlayRVSucceed", "closeRV"}},
        {"ready, fails to show", Show::Interstitial, "{}", Then::FailShow, {}, {"LoadIV", "PlayIVfailed", "failedIV"}},
        // The interstitial standing in fails too.
        {"ready, fails to show", Show::Rewarded, "{}", Then::FailShow, {},
         {"LoadRV", "LoadIV", "PlayRVToIVfailed", "failedRV"}},
        {"not ready", Show::Interstitial, R"({"fillRate":0})", Then::Nothing, {"PlayIVLoadUndone", "failedIV"}, {}},
        {"not ready, nor an interstitial", Show::Rewarded, R"({"fillRate":0})", Then::Nothing,
         {"PlayRVToIVLoadUndone", "failedRV", "failedRV"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.situation) + (c.show == Show::Rewarded ? ", rewarded" : ", interstitial"));
        eng::AdsSettings settings = QuickAds();
        std::string error;
        ASSERT_TRUE(eng::AdsSettings::Apply(eng::Json::parse(c.settings), settings, error)) << error;
        AdsFixture ads(settings);
        eng::Log::Capture log;
        ads.Step(3);
        // Set only after the start-up steps, so that the ad has loaded and it is the show that
        // fails.
        if (c.then == Then::FailShow) ads.Configure(R"({"showFailureRate":1})");
        // Leaves start-up's own load events out of the lists compared below.
        ads.timeline.Mark();

        if (c.show == Show::Interstitial)
            ads.admon->ShowIntersitial(ads.timeline.Callback("closeIV"), ads.timeline.Callback("failedIV"));
        else
            ads.admon->ShowRVAd(ads.timeline.Callback("closeRV"), ads.timeline.Callback("failedRV"));
        EXPECT_EQ(ads.timeline.Merged(), c.atOnce);
        EXPECT_EQ(ads.sdk->IsShowing(), c.then == Then::Close);

        ads.Step(2);
        // Only these rows have an ad on screen to close. The FailShow rows reach their later
        // events through the steps alone.
        if (c.then == Then::Close) {
            EXPECT_EQ(ads.timeline.Merged(), c.atOnce) << "nothing before the ad has gone";
            ads.sdk->CloseShownAd();
        }
        ads.Step(3);
        // Merged() still holds what it returned before, so the full list begins with `atOnce`.
        Strings all = c.atOnce;
        all.insert(all.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(ads.timeline.Merged(), all);
        // Only ShowIntersitial writes the not-ready error.
        EXPECT_EQ(log.Contains(eng::LogLevel::Error, "广告还未加载完成"),
                  c.show == Show::Interstitial && !c.atOnce.empty());
    }
}

TEST(AdmonManager, ARewardedVideoMissingFallsBackToAReadyInterstitial) {
    eng::AdsSettings settings = QuickAds();
    settings.fillRate = 0;
    AdsFixture ads(settings);
    ads.Step(3);
    // The rewarded retry waits its 3 s; an interstitial fills meanwhile.
    ads.Configure(R"({"fillRate":1})");
    // Asked for directly, because the interstitial's own retry is waiting its 3 s as well.
    ads.admon->LoadInterstitialAd();
    ads.Step(2);
    ASSERT_FALSE(ads.admon->rewardedAd());
    ASSERT_TRUE(ads.admon->interstitialAd());
    ads.timeline.Mark();

    ads.admon->ShowRVAd(ads.timeline.Callback("closeRV"), ads.timeline.Callback("failedRV"));
    // The failure callback runs within the call although an interstitial opens instead, and
    // closeRV follows once that one closes. A caller therefore gets both callbacks for one
    // request.
    EXPECT_EQ(ads.timeline.Merged(), (Strings{"failedRV"}));
    EXPECT_TRUE(ads.sdk->IsShowing());
    ads.Step(2);
    ads.sdk->CloseShownAd();
    ads.Step(2);
    // Only the interstitial is loaded again here: it was the ad used up, and the rewarded retry is
    // not due yet.
    EXPECT_EQ(ads.timeline.Merged(), (Strings{"failedRV", "LoadIV", "PlayRVToIVsucceed", "closeRV"}));
}

TEST(AdmonManager, ClosingARewardedVideoEarlyStillGrants) {
    for (bool early : {true, false}) {
        AdsFixture ads;
        eng::Log::Capture log;
        ads.Step(3);
        int granted = 0;
        ads.admon->ShowRVAd([&] { ++granted; }, nullptr);
        // The early close at 0.5 s comes before the SDK gives its reward, the one at 2.5 s after
        // it. The log check below tells the two apart.
        ads.StepSeconds(early ? 0.5f : 2.5f);
        ads.sdk->CloseShownAd();
        ads.Step(3);
        EXPECT_EQ(granted, 1) << (early ? "closed early" : "watched to the end");
        // The SDK's reward only logs; the grant is closeRV either way.
        EXPECT_EQ(log.Contains(eng::LogLevel::Info, "激励广告奖励: 1 reward"), !early);
    }
}

TEST(AdmonManager, TheReloadIsIssuedBeforeTheCallersCallbackRuns) {
    AdsFixture ads;
    ads.Step(3);
    // Kept so that the callback can check that the manager has moved on from this handle and that
    // the SDK no longer shows it.
    const eng::AdHandle shown = ads.admon->interstitialAd();
    bool ran = false, shownGone = false, newLoadAsked = false;
    ads.admon->ShowIntersitial(
        [&] {
            // The callback only stores what it sees. The checks come after the steps, where
            // ASSERT_TRUE(ran) also catches a callback that was never called.
            ran = true;
            shownGone = ads.admon->interstitialAd() != shown && !ads.sdk->CanShow(shown);
            // No Mark() was set, so the first LoadRV and LoadIV are those of start-up. The second
            // LoadIV is the reload, already issued by the time the callback runs.
            newLoadAsked = ads.timeline.Events() == Strings{"LoadRV", "LoadIV", "LoadIV", "PlayIVsucceed"};
        },
        nullptr);
    ads.Step(2);
    ads.sdk->CloseShownAd();
    ads.Step(2);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(shownGone);
    EXPECT_TRUE(newLoadAsked);
    ads.Step(2);
    EXPECT_TRUE(ads.sdk->CanShow(ads.admon->interstitialAd())) << "the next interstitial is loaded";
}

TEST(AdmonManager, ALoadFailureWhileARetryWaitsReplacesIt) {
    eng::AdsSettings settings = QuickAds();
    settings.fillRate = 0;
    AdsFixture ads(settings);
    eng::Log::Capture log;
    ads.Step(3);  // both loads failed at 0.3 s; retries wait until 3.3 s
    EXPECT_TRUE(ads.admon->IsRetryPending(eng::AdFormat::Interstitial));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "无法加载插屏广告:No fill."));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "激励广告加载失败：No fill."));
    ads.StepSeconds(1);
    ads.timeline.Mark();
    ads.admon->LoadInterstitialAd();  // fails at 1.4 s: the retry now waits until 4.4 s
    // This ends at 0.3 + 1 + 2.5 = 3.8 s. The first interstitial retry was due at 3.3 s and its
    // replacement at 4.4 s, so the one LoadIV since Mark() is the direct call, while the rewarded
    // retry has run at 3.3 s.
    ads.StepSeconds(2.5f);
    // Reads the timeline afresh at each call, so it also serves after the last step.
    auto count = [&](const std::string& name) {
        const Strings e = ads.timeline.Events();
        return std::count(e.begin(), e.end(), name);
    };
    EXPECT_EQ(count("LoadIV"), 1) << "the replaced retry did not run";
    EXPECT_EQ(count("PlayIVLoadFailed"), 1);
    EXPECT_EQ(count("LoadRV"), 1) << "the rewarded retry keeps its own time";
    // 4.8 s, past the 4.4 s at which the replacement is due.
    ads.StepSeconds(1);
    EXPECT_EQ(count("LoadIV"), 2);
}

// A minute of game time without a single fill: a retry every 3 s per format, and neither the
// SDK's pending work, the queue nor the outbox grows.
TEST(AdmonManager, WithNoFillLoadsAreRetriedEveryThreeSecondsAndNothingPilesUp) {
    eng::AdsSettings settings = QuickAds();
    settings.fillRate = 0;
    AdsFixture ads(settings);
    eng::Log::Capture log;
    std::vector<double> failures;
    size_t mostPending = 0, mostQueued = 0, seen = 0;
    // By hand: HEAP_NO_FILL_MINUTES=10 runs longer and prints the figures with the memory used.
    const char* minutesText = std::getenv("HEAP_NO_FILL_MINUTES");
    // atoi gives 0 for text that is not a number; max then keeps the run at one minute.
    const int minutes = minutesText ? std::max(1, std::atoi(minutesText)) : 1;
    long rssAfterOneMinute = 0;
    for (int frame = 0; frame < 3600 * minutes; ++frame) {
        // 3600 steps of 1/60 s make the first minute. The memory of start-up is in this figure
        // already, so a higher one at the end shows growth during the retries.
        if (frame == 3600) rssAfterOneMinute = ResidentKilobytes();
        ads.world->Step(1.0f / 60);
        // Sampled after every step, so a pile that has shrunk again by the end still counts.
        mostPending = std::max(mostPending, ads.sdk->PendingCount());
        mostQueued = std::max(mostQueued, ads.admon->QueuedCount());
        // `seen` carries on from the last line read, so each log line is looked at once and gets
        // the time of the step that wrote it.
        for (; seen < log.Lines().size(); ++seen)
            if (log.Lines()[seen].text.starts_with("无法加载插屏广告:")) failures.push_back(eng::Time::timeAsDouble());
    }
    // With gaps of at most 3.1 s a minute holds 60 / 3.1, a little over 19.
    ASSERT_GE(failures.size(), 19u * minutes);
    for (size_t i = 1; i < failures.size(); ++i) {
        EXPECT_GE(failures[i] - failures[i - 1], 3.0);
        EXPECT_LE(failures[i] - failures[i - 1], 3.1);
    }
    // Two formats load, and the bound stays at two however many minutes the run takes.
    EXPECT_LE(mostPending, 2u);
    EXPECT_LE(mostQueued, 2u);
    EXPECT_TRUE(ads.admon->sdk() != nullptr);
    EXPECT_TRUE(AppflysManager::Instance()->sdk()->PendingEvents().empty());
    if (minutesText) {
        double shortest = 1e9, longest = 0;
        for (size_t i = 1; i < failures.size(); ++i) {
            shortest = std::min(shortest, failures[i] - failures[i - 1]);
            longest = std::max(longest, failures[i] - failures[i - 1]);
        }
        std::printf("no fill for %d min: %zu interstitial retries, %.3f..%.3f s apart, at most %zu SDK tasks pending, "
                    "%zu actions queued; resident memory %ld kB after 1 min, %ld kB at the end\n",
                    minutes, failures.size(), shortest, longest, mostPending, mostQueued, rssAfterOneMinute,
                    ResidentKilobytes());
    }
}

TEST(AdmonManager, WithoutAnInstalledSdkItMakesOneFromTheDataFoldersSettings) {
    Testing::TempFolder folder;
    // The folder must be set, and ads.json written and closed, before Init() takes its settings
    // from there.
    eng::AppServices::SetDataFolder(folder.path);
    { std::ofstream(folder.path + "/ads.json") << R"({"neverInitialize": true})"; }
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    {
        // The world has a scope of its own because the check after it needs the world gone: no SDK
        // may stay installed once it ends.
        eng::World world;
        AdmonManager* admon = AdmonManager::Instance();
        admon->Init();
        ASSERT_NE(admon->sdk(), nullptr);
        EXPECT_EQ(eng::AdsSdk::Installed(), admon->sdk()) << "the drive mode reaches it";
        EXPECT_TRUE(admon->sdk()->settings().neverInitialize);
        world.StepFrames(5, 0.1f);
        EXPECT_FALSE(admon->IsInitialised());
    }
    EXPECT_EQ(eng::AdsSdk::Installed(), nullptr);
    // The data folder is shared by the whole process, so the temporary path must not stay behind
    // for later tests.
    eng::AppServices::ResetState();
}

}  // namespace
}  // namespace GameMain::Runtime

#pragma once
// A 1080 x 1920 game world as the app builds it (input, tweens, events, the null renderer, the
// UI drawer, silent audio) over an in-memory store, the game's resources (authored, then
// generated) and an installed ads SDK whose settings each test picks. The road back to the game
// flow is recorded instead of taken. Skips when the pictures are not generated.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/AdsSettings.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "tests/support/RoadStandIn.h"

namespace eng {
class Button;
}

namespace GameMain::Runtime::test {

// Ads that initialise and load at once and run 2 s, closing themselves.
eng::AdsSettings QuickAds(float fillRate = 1.0f);

class RewardsFixture : public ::testing::Test {
protected:
    // Builds the world; `ads` are the SDK's settings. Extra resource files (path -> text) go
    // into a folder searched first.
    void Build(eng::AdsSettings ads = QuickAds(),
               const std::vector<std::pair<std::string, std::string>>& files = {});
    void TearDown() override;

    // Whole 1/60 s frames for `seconds`.
    void Step(float seconds);
    // A finger taps the button's centre: down in one frame, up in the next.
    void Tap(eng::Button* button);
    // Steps until the ad on screen has closed (at most `limit` seconds).
    void WatchAd(float limit = 5.0f);

    RoadStandIn roadStandIn_;
    std::vector<std::string>& road = roadStandIn_.steps;  // "next", "reset" as the panels asked
    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::AdsSdk> sdk_;
    std::unique_ptr<eng::World> world_;
    std::filesystem::path folder_;
};

}  // namespace GameMain::Runtime::test

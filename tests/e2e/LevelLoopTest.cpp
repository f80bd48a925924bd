// The whole loop of a level through the real input path, from a new player's first run: the
// guided level, the result, the coin flight, the wheel and its pay-out, the themes panel, won
// timed levels, the rating prompt, a loss and a retry. Once with ads that fill and once with an
// ad service that never answers, where every screen must still let the player on.
#include "DrivePlayer.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace e2e {
namespace {

using nlohmann::json;

void PlayTheLoop(bool adsAnswer) {
    TempDir dir;
    std::vector<std::string> args = {"--seed", "3"};
    if (!adsAnswer) args.insert(args.end(), {"--ads", R"({"neverInitialize":true})"});
    GameProcess game(dir.path(), args);
    Player player(game, adsAnswer);

    player.PlayTutorial();
    if (testing::Test::HasFatalFailure()) return;
    json won = game.Send({{"cmd", "ui"}, {"path", std::string(kResult) + "Reward/Text_RewardNum"}});
    ASSERT_EQ(won["elements"][0]["text"], "+50") << won.dump();
    player.Tick(2);  // coins of the level's own rewards land first
    const float goldBefore = player.Gold();
    ASSERT_EQ(player.Click(std::string(kResult) + "Btn_NextLevel")["ok"], true);
    player.Tick(0.2);
    EXPECT_EQ(player.Gold(), goldBefore) << "the coins are added when the last one lands, not at the press";
    ASSERT_TRUE(player.WaitFor("UIDrawALotteryOrRaffle", 3));
    EXPECT_EQ(player.Gold(), goldBefore + 50) << "levels 1-2 pay the base reward with no ad";

    // The wheel spins by itself and hands its reward to the gold claim or the prop offer.
    ASSERT_TRUE(player.WaitFor("UIGetProp", 8) || player.IsOpen("GetGoldPanel"));
    const json before = player.State()["stored"];
    const bool propOffer = player.IsOpen("UIGetProp");
    player.Click(propOffer ? (adsAnswer ? "UIManager/UIGetProp/Mask/BG/Btn_Voide" : "UIManager/UIGetProp/Mask/BG/Btn_Close")
                           : (adsAnswer ? "UIManager/GetGoldPanel/Mask/BG/getBtn" : "UIManager/GetGoldPanel/Mask/BG/QuitBtn"));
    ASSERT_TRUE(player.WaitFor("UITheme", 8)) << "the next-level step opens the themes panel";
    const json after = player.State()["stored"];
    int propsBefore = 0, propsAfter = 0;
    for (const char* key : {"PibbleGame_propTime", "PibbleGame_propRefreshPos", "PibbleGame_propExplode"}) {
        propsBefore += before[key].get<int>();
        propsAfter += after[key].get<int>();
    }
    const bool paid = propsAfter > propsBefore || after["PibbleGame_gold"].get<float>() > before["PibbleGame_gold"].get<float>();
    EXPECT_EQ(paid, adsAnswer) << "the wheel pays after an ad, and nothing without one";

    ASSERT_EQ(player.Click("UIManager/UITheme/Mask/BG/Btn_Close")["ok"], true);
    player.Tick(2);
    json level1 = player.State();
    EXPECT_EQ(level1["gameState"], kUnderway) << "the next level starts when the themes panel closes";
    EXPECT_EQ(level1["stored"]["PibbleGame_CurrentShowLevel"], 1);
    EXPECT_LT(level1["level"]["countdown"].get<float>(), 200.0f) << "level 1 is timed";
    EXPECT_FALSE(level1["level"]["timeText"].get<std::string>().empty());

    // Three timed levels won; the rating prompt comes once, after the third.
    int ratingPrompts = 0;
    for (int level = 1; level <= 3; ++level) {
        player.WinLevel();
        if (testing::Test::HasFatalFailure()) return;
        json result = game.Send({{"cmd", "ui"}, {"path", std::string(kResult) + "GO_Win"}});
        ASSERT_EQ(result["ok"], true) << "level " << level << " shows the won look: " << result.dump();
        const float gold = player.Gold();
        const std::set<std::string> seen = player.NextThroughThePanels();
        ratingPrompts += seen.count("UIEvaluate");
        EXPECT_TRUE(seen.count("UITheme")) << "level " << level;
        EXPECT_EQ(seen.count("ad over the result") == 1, level == 3 && adsAnswer)
            << "level " << level << ": from level 3 an interstitial comes before the next step";
        EXPECT_GE(player.Gold(), gold) << "coins never go back";
        EXPECT_EQ(player.Stored("PibbleGame_CurrentShowLevel"), level + 1);
        EXPECT_EQ(player.Stored("PibbleGame_CurrentMaxLevel"), level + 2);
    }
    EXPECT_EQ(ratingPrompts, 1);

    // A loss offers the retry, which from level 3 on comes after an interstitial, if any.
    player.LoseLevel();
    if (testing::Test::HasFatalFailure()) return;
    json lost = player.State();
    EXPECT_EQ(lost["gameState"], kOver);
    EXPECT_EQ(lost["level"]["tray"].size(), 7u);
    ASSERT_EQ(game.Send({{"cmd", "ui"}, {"path", std::string(kResult) + "GO_Fail"}})["ok"], true);
    ASSERT_EQ(player.Click(std::string(kResult) + "Btn_Reset")["ok"], true);
    for (double t = 0; t < 20 && player.State()["gameState"] != kUnderway; t += 0.5) {
        player.Tick(0.5);
        if (player.IsOpen("UICloseAnAccount") && static_cast<int>(t) % 5 == 4) player.Click(std::string(kResult) + "Btn_Reset");
    }
    json retry = player.State();
    EXPECT_EQ(retry["gameState"], kUnderway) << retry.dump();
    EXPECT_EQ(retry["stored"]["PibbleGame_CurrentShowLevel"], 4) << "the same level again";
    EXPECT_TRUE(retry["level"]["tray"].empty());
    EXPECT_EQ(retry["board"]["live"], retry["board"]["residue"]) << "every item back on the board";
    EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
}

TEST(LevelLoop, WithAdsThatFillEveryPanelPaysAndTheLoopGoesOn) { PlayTheLoop(true); }

TEST(LevelLoop, WithAnAdServiceThatNeverAnswersThePlayerStillGetsThroughEveryPanel) { PlayTheLoop(false); }

}  // namespace
}  // namespace e2e

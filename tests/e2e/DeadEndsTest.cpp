// Places a player could get stuck or be caught out, played through the real binary: the pause
// menu with no ad to stand in front of a restart or a trip home, a video press with no video to
// show, and a press on the prop offer's buy button before the button can be seen.
#include "DrivePlayer.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {
namespace {

constexpr const char* kLevelScreen = "UIManager/UIGameMain/Mask/BG/";
constexpr const char* kMenu = "UIManager/UILevelMenu/Mask/BG/";
constexpr const char* kOffer = "UIManager/UIGetProp/Mask/BG/";

json SetPref(GameProcess& game, const char* key, const json& value, const char* type) {
    return game.Send({{"cmd", "set_pref"}, {"key", key}, {type, value}});
}

// Past the loading bar into level 1, the guided level taken as done.
void StartLevelOne(GameProcess& game, Player& player) {
    SetPref(game, "PibbleGame_NewHandStr", "[]", "string");
    player.Tick(4);
    ASSERT_EQ(player.Click("UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew")["ok"], true);
    player.Tick(2);
    ASSERT_EQ(player.State()["gameState"], kUnderway);
}

bool TipOnScreen(GameProcess& game, const std::string& text) {
    for (const json& e : game.Send({{"cmd", "ui"}}).value("elements", json::array()))
        if (e.value("text", "") == text) return true;
    return false;
}

// Game seconds until the state is `state` and the pause menu has gone, at most `limit`.
double SecondsUntil(Player& player, int state, double limit) {
    for (double t = 0; t <= limit; t += 0.25) {
        const json s = player.State();
        if (s["gameState"] == state && !Player::IsOpen(s, "UILevelMenu")) return t;
        player.Tick(0.25);
    }
    return -1;
}

TEST(DeadEnds, WithoutAnAdThePauseMenuStillRestartsAndGoesHome) {
    struct Case {
        const char* what;
        const char* ads;
        double longest;  // game seconds the press may take
    };
    const Case cases[] = {
        {"no fill", R"({"fillRate":0})", 0.5},
        {"an ad service that never answers", R"({"neverInitialize":true})", 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        GameProcess game(dir.path(), {"--seed", "5", "--language", "en", "--ads", c.ads});
        Player player(game, false);
        StartLevelOne(game, player);
        if (testing::Test::HasFatalFailure()) return;

        ASSERT_EQ(player.Click(std::string(kLevelScreen) + "Btn_Return")["ok"], true);
        player.Tick(0.6);
        ASSERT_EQ(player.Click(std::string(kMenu) + "Btn_Reset")["ok"], true);
        const double restart = SecondsUntil(player, kUnderway, 6);
        EXPECT_GE(restart, 0) << "the restart held the player: " << player.State().dump();
        EXPECT_LE(restart, c.longest);
        EXPECT_EQ(player.State()["level"]["tray"].size(), 0u);

        ASSERT_EQ(player.Click(std::string(kLevelScreen) + "Btn_Return")["ok"], true);
        player.Tick(0.6);
        ASSERT_EQ(player.Click(std::string(kMenu) + "Btn_Home")["ok"], true);
        const double home = SecondsUntil(player, 0, 6);
        EXPECT_GE(home, 0) << "going home held the player: " << player.State().dump();
        EXPECT_LE(home, c.longest);
        EXPECT_TRUE(player.WaitFor("UISelectedLevel", 1));
    }
}

TEST(DeadEnds, AVideoPressWithNoVideoSaysSoAndTheBuyButtonTakesNoPressBeforeItIsSeen) {
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "5", "--language", "en", "--ads", R"({"fillRate":0})"});
    Player player(game, false);
    StartLevelOne(game, player);
    if (testing::Test::HasFatalFailure()) return;
    SetPref(game, "PibbleGame_gold", 5000, "float");

    // The time offer: no video to show, and a tip says so.
    ASSERT_EQ(player.Click(std::string(kLevelScreen) + "Btn_TimeGet")["ok"], true);
    ASSERT_TRUE(player.WaitFor("UIGetProp", 1));
    player.Tick(0.3);  // the pop-in
    ASSERT_EQ(player.Click(std::string(kOffer) + "Btn_Voide")["ok"], true);
    EXPECT_TRUE(TipOnScreen(game, "No video right now, try again later"));
    EXPECT_EQ(player.Stored("PibbleGame_propTime"), 0);
    ASSERT_EQ(player.Click(std::string(kOffer) + "Btn_Close")["ok"], true);
    player.Tick(0.5);

    // The shuffle offer: a finger on the buy button 0.3 s after it opens buys nothing; once the
    // button has faded in, the same press buys.
    ASSERT_EQ(player.Click(std::string(kLevelScreen) + "Btn_RefreshGet")["ok"], true);
    ASSERT_TRUE(player.WaitFor("UIGetProp", 1));
    player.Tick(0.3);
    json early = game.Send({{"cmd", "click"}, {"path", std::string(kOffer) + "Btn_Gold"}});
    EXPECT_EQ(early["ok"], false) << early.dump();
    player.Tick(0.2);
    const json bought = player.Click(std::string(kOffer) + "Btn_Gold");
    ASSERT_EQ(bought["ok"], true) << bought.dump();
    EXPECT_EQ(player.Gold(), 3000);
    EXPECT_EQ(player.Stored("PibbleGame_propRefreshPos"), 1);

    // The same through the pointer itself, at the buy button's place, 0.3 s after the next offer.
    ASSERT_EQ(player.Click(std::string(kLevelScreen) + "Btn_ExplodeGet")["ok"], true);
    player.Tick(0.3);
    ASSERT_TRUE(player.IsOpen("UIGetProp"));
    for (bool down : {true, false})
        game.Send({{"cmd", "pointer"}, {"x", bought["x"]}, {"y", bought["y"]}, {"down", down}});
    player.Tick(0.5);
    EXPECT_EQ(player.Gold(), 3000) << "no coins for a press on a button not yet seen";
    EXPECT_EQ(player.Stored("PibbleGame_propExplode"), 0);
    EXPECT_TRUE(player.IsOpen("UIGetProp"));
    player.Tick(1.5);
    for (bool down : {true, false})
        game.Send({{"cmd", "pointer"}, {"x", bought["x"]}, {"y", bought["y"]}, {"down", down}});
    player.Tick(0.3);
    EXPECT_EQ(player.Gold(), 1000);
    EXPECT_EQ(player.Stored("PibbleGame_propExplode"), 1);
}

}  // namespace
}  // namespace e2e

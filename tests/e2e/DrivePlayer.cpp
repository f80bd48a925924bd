/*
 * Drives the game in a loop of reading its state, sending one press or tap, then ticking game time
 * so the effect can show. Each state is a snapshot, so decisions hold only until the next command
 * and the loops read it afresh on every pass. Loops are bounded by passes, and one that runs out
 * records a test failure with the last state.
 */
#include "DrivePlayer.h"

#include <gtest/gtest.h>

#include <map>

namespace e2e {

json Player::Click(const std::string& path, double seconds) {
    // Only a "not usable" answer is retried; success or another error returns at once. The waiting
    // itself advances the game, by 0.1 s a try.
    for (double t = 0;; t += 0.1) {
        json answer = game_.Send({{"cmd", "click"}, {"path", path}});
        const bool fading = answer["ok"] == false && answer.value("error", "").find("not usable") != std::string::npos;
        if (!fading || t >= seconds) return answer;
        Tick(0.1);
    }
}

bool Player::WaitFor(const std::string& panel, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
        if (IsOpen(panel)) return true;
        Tick(0.25);
    }
    // A last look after the final tick: for 1 second the loop checks at 0, 0.25, 0.5 and 0.75, and
    // this checks at 1.
    return IsOpen(panel);
}

// A failed ASSERT leaves only this method, so a caller has to check for a fatal failure before
// playing on.
void Player::PlayTutorial() {
    Tick(4);  // the loading bar fills
    ASSERT_EQ(Click("UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew")["ok"], true);
    Tick(3);
    for (int pick = 0; pick < 9; ++pick) {
        ASSERT_EQ(Click("UIManager/Guide_ClickItem/Target/Btn_Item")["ok"], true) << "pick " << pick;
        Tick(1.2);
    }
    ASSERT_TRUE(WaitFor("UICloseAnAccount", 3)) << "the result follows the last merge";
}

void Player::WinLevel() {
    for (int step = 0; step < 600; ++step) {
        json state = State();
        if (IsOpen(state, "UICloseAnAccount")) return;
        if (LeaveBalloonClaim(state)) continue;
        std::map<std::string, int> tray, board;
        for (const json& kind : state["level"]["tray"]) ++tray[kind.get<std::string>()];
        for (const json& item : state["board"]["residueItems"]) ++board[item["kind"].get<std::string>()];
        const json* best = nullptr;
        // Pairs compare tray count first, board count second: a kind with 2 in the tray and 1 on
        // the board beats one with 1 and 5. Covered items count towards the board number but
        // cannot be picked.
        auto rank = [&](const json& item) {
            const std::string kind = item["kind"].get<std::string>();
            return std::pair(tray[kind], board[kind]);
        };
        for (const json& item : state["board"]["residueItems"])
            if (item["top"] == true && (!best || rank(item) > rank(*best))) best = &item;
        if (best) game_.Send({{"cmd", "tap_item"}, {"index", (*best)["index"]}});
        Tick(0.4);
    }
    FAIL() << "the level was not won: " << State().dump();
}

void Player::LoseLevel() {
    for (int step = 0; step < 100; ++step) {
        json state = State();
        if (IsOpen(state, "UICloseAnAccount")) return;
        if (LeaveBalloonClaim(state)) continue;
        std::map<std::string, int> tray;
        for (const json& kind : state["level"]["tray"]) ++tray[kind.get<std::string>()];
        // Taps the first reachable item whose kind is absent from the tray; if there is none, the
        // step just lets time pass.
        for (const json& item : state["board"]["residueItems"])
            if (item["top"] == true && tray[item["kind"].get<std::string>()] == 0) {
                game_.Send({{"cmd", "tap_item"}, {"index", item["index"]}});
                break;
            }
        Tick(0.4);
    }
    FAIL() << "the level was not lost: " << State().dump();
}

std::set<std::string> Player::NextThroughThePanels() {
    std::set<std::string> seen;
    EXPECT_EQ(Click(std::string(kResult) + "Btn_NextLevel")["ok"], true);
    for (double t = 0; t < 60; t += 0.5) {
        Tick(0.5);
        json state = State();
        for (const json& p : state["panels"])
            if (p["open"] == true) seen.insert(p["name"].get<std::string>());
        if (IsOpen(state, "UICloseAnAccount") && game_.Send({{"cmd", "ui"}, {"path", "AdsSdk/AdOverlay"}})["ok"] == true)
            seen.insert("ad over the result");
        // One panel is answered per pass, the earliest in this chain when several are open.
        if (IsOpen(state, "UIGetProp")) {
            Click(adsAnswer_ ? "UIManager/UIGetProp/Mask/BG/Btn_Voide" : "UIManager/UIGetProp/Mask/BG/Btn_Close");
        } else if (IsOpen(state, "GetGoldPanel")) {
            // Without an ad the claim cannot pay; the quit button is the way on.
            Click(adsAnswer_ ? "UIManager/GetGoldPanel/Mask/BG/getBtn" : "UIManager/GetGoldPanel/Mask/BG/QuitBtn");
        } else if (IsOpen(state, "UISign_in")) {
            Click("UIManager/UISign_in/Mask/BG/Btn_Close");
        } else if (IsOpen(state, "UIEvaluate")) {
            Click("UIManager/UIEvaluate/Mask/BG/Btn_Close");
        } else if (IsOpen(state, "UITheme")) {
            // From 5 s on, t * 2 is a multiple of 10 at 5, 10, 15 and so on, so Next is pressed
            // again every tenth pass.
            Click("UIManager/UITheme/Mask/BG/Btn_Close");
        } else if (IsOpen(state, "UICloseAnAccount") && t >= 5 && static_cast<int>(t * 2) % 10 == 0) {
            // Nothing moved on: press Next again, as a player would once the buttons are back.
            Click(std::string(kResult) + "Btn_NextLevel");
        } else if (state["gameState"] == kUnderway && !IsOpen(state, "UITheme") && !IsOpen(state, "UIEvaluate") &&
                   !IsOpen(state, "UIDrawALotteryOrRaffle")) {
            Tick(0.5);
            return seen;
        }
    }
    ADD_FAILURE() << "stuck after the result: " << State().dump();
    return seen;
}

// True means the caller's state is now out of date and must be read again before picking an item.
bool Player::LeaveBalloonClaim(const json& state) {
    if (!IsOpen(state, "GetGoldPanel")) return false;
    Click("UIManager/GetGoldPanel/Mask/BG/QuitBtn");
    Tick(0.5);
    return true;
}

}  // namespace e2e

// The undo prop in the real game, pressed as a player presses it: on an empty tray and during a
// merge it spends nothing and a tip says why; with an item in the tray it sends the last one
// put in back onto the heap, where a tap picks it again; out of stock, it is offered for coins.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kUndo = "UIManager/UIGameMain/Mask/BG/Btn_UndoGet";
constexpr const char* kUndoKey = "PibbleGame_propUndo";

class UndoGame {
public:
    explicit UndoGame(const std::string& dir) : game_(dir) {}

    json Send(const json& command) { return game_.Send(command); }
    json State() { return Send({{"cmd", "state"}}); }
    void Tick(double seconds) { Send({{"cmd", "tick"}, {"seconds", seconds}}); }
    json Click(const std::string& path) { return Send({{"cmd", "click"}, {"path", path}}); }
    int Stock() { return State()["stored"][kUndoKey].get<int>(); }
    size_t Tray() { return State()["level"]["tray"].size(); }
    void SetInt(const char* key, int value) { Send({{"cmd", "set_pref"}, {"key", key}, {"int", value}}); }

    // Whether some element on screen shows `text` (a tip floats over every panel).
    bool Shows(const std::string& text) {
        const json ui = Send({{"cmd", "ui"}});
        for (const json& e : ui["elements"])
            if (e.contains("text") && e["text"] == text) return true;
        return false;
    }
    bool IsOpen(const std::string& panel) {
        const json state = State();
        for (const json& p : state["panels"])
            if (p["name"] == panel && p["open"] == true) return true;
        return false;
    }
    // The top item of the kind the tray holds most of (a pick towards a triple), or -1.
    int BestPick(const json& state, int wantHeld = -1) {
        std::map<std::string, int> tray;
        for (const json& kind : state["level"]["tray"]) ++tray[kind.get<std::string>()];
        int best = -1, bestHeld = -1;
        for (const json& item : state["board"]["residueItems"]) {
            const int held = tray[item["kind"].get<std::string>()];
            if (item["top"] != true || (wantHeld >= 0 && held != wantHeld)) continue;
            if (held > bestHeld) best = item["index"].get<int>(), bestHeld = held;
        }
        return best;
    }
    void Tap(int index) { ASSERT_EQ(Send({{"cmd", "tap_item"}, {"index", index}})["ok"], true); }

private:
    GameProcess game_;
};

TEST(Undo, SpendsOnlyWhenAnItemGoesBackOntoTheHeapAndIsOfferedWhenOutOfStock) {
    TempDir dir;
    UndoGame game(dir.path());
    for (const char* key : {"PibbleGame_CurrentShowLevel", "PibbleGame_CurrentMaxLevel"}) game.SetInt(key, 1);
    game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_NewHandStr"}, {"string", "[]"}});
    game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_gold"}, {"float", 2000.0}});
    game.SetInt(kUndoKey, 1);
    game.Tick(4);  // the loading bar
    ASSERT_EQ(game.Click("UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew")["ok"], true);
    game.Tick(3);  // the heap settles
    ASSERT_EQ(game.State()["gameState"], 1);

    // An empty tray: nothing to take back.
    ASSERT_EQ(game.Click(kUndo)["ok"], true);
    game.Tick(0.1);
    EXPECT_EQ(game.Stock(), 1);
    EXPECT_TRUE(game.Shows("Nothing to undo yet"));

    // The third of a kind goes in: while its triple merges, undo waits.
    bool pressedDuringMerge = false;
    for (int step = 0; step < 60 && !pressedDuringMerge; ++step) {
        const json state = game.State();
        if (const int third = game.BestPick(state, 2); third >= 0) {
            game.Tap(third);
            game.Tick(0.2);
            ASSERT_EQ(game.Click(kUndo)["ok"], true);
            game.Tick(0.1);
            EXPECT_EQ(game.Stock(), 1);
            EXPECT_TRUE(game.Shows("Wait for the match to finish"));
            pressedDuringMerge = true;
        } else if (const int pick = game.BestPick(state); pick >= 0 && state["level"]["tray"].size() < 5) {
            game.Tap(pick);
        }
        game.Tick(0.6);
    }
    ASSERT_TRUE(pressedDuringMerge) << game.State().dump();
    game.Tick(1.0);  // the merge is over

    // An item in the tray: the last one put in flies back onto the heap and can be picked again.
    if (game.Tray() == 0) game.Tap(game.BestPick(game.State()));
    game.Tick(0.6);
    const json before = game.State();
    const size_t inTray = before["level"]["tray"].size();
    const size_t onBoard = before["board"]["residue"].get<size_t>();
    ASSERT_GT(inTray, 0u);
    const int score = before["stored"]["PibbleGame_CurrentLevelScore"].get<int>();
    ASSERT_EQ(game.Click(kUndo)["ok"], true);
    game.Tick(2.5);  // up, over the heap, and down onto it
    json after = game.State();
    EXPECT_EQ(after["stored"][kUndoKey], 0);
    EXPECT_EQ(after["level"]["tray"].size(), inTray - 1);
    ASSERT_EQ(after["board"]["residue"].get<size_t>(), onBoard + 1);
    const json& back = after["board"]["residueItems"].back();
    EXPECT_EQ(back["top"], true) << "it lies on top of the heap: " << back.dump();
    EXPECT_EQ(after["stored"]["PibbleGame_CurrentLevelScore"], score);
    game.Tap(back["index"].get<int>());
    game.Tick(0.6);
    EXPECT_EQ(game.Tray(), inTray);

    // None left: the offer, bought with coins once its buy button has faded in.
    ASSERT_EQ(game.Click(kUndo)["ok"], true);
    game.Tick(0.5);
    ASSERT_TRUE(game.IsOpen("UIGetProp")) << game.State().dump();
    game.Tick(2.0);
    const float gold = game.State()["stored"]["PibbleGame_gold"].get<float>();  // a merge may have paid some
    ASSERT_GE(gold, 2000.0f);
    ASSERT_EQ(game.Click("UIManager/UIGetProp/Mask/BG/Btn_Gold")["ok"], true);
    game.Tick(0.6);
    const json bought = game.State();
    EXPECT_EQ(bought["stored"][kUndoKey], 1);
    EXPECT_EQ(bought["stored"]["PibbleGame_gold"].get<float>(), gold - 2000.0f);
    EXPECT_EQ(game.Tray(), inTray);  // the offer took nothing back
    game.Send({{"cmd", "quit"}});
}

}  // namespace
}  // namespace e2e

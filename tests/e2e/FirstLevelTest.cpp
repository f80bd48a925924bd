// A new player's first run, through the real input path: the loading bar, the level select, the
// guided first level tapped item by item, and the result panel after the last merge.
#include "GameProcess.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kPlay = "UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew";
constexpr const char* kGuidedItem = "UIManager/Guide_ClickItem/Target/Btn_Item";

TEST(FirstLevel, ANewPlayerIsGuidedThroughTheFirstLevelAndFreePickingBegins) {
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "7"});
    ASSERT_EQ(game.Send({{"cmd", "tick"}, {"seconds", 4}})["ok"], true);  // the loading bar fills
    json play = game.Send({{"cmd", "click"}, {"path", kPlay}});
    ASSERT_EQ(play["ok"], true) << play.dump();
    game.Send({{"cmd", "tick"}, {"seconds", 3}});

    json state = game.Send({{"cmd", "state"}});
    ASSERT_EQ(state["board"]["live"], 9) << "the guided level is three kinds, three each";
    EXPECT_EQ(game.Send({{"cmd", "get_pref"}, {"key", "PibbleGame_NewHandStr"}})["string"], "[1]");

    for (int pick = 0; pick < 9; ++pick) {
        json tap = game.Send({{"cmd", "click"}, {"path", kGuidedItem}});
        ASSERT_EQ(tap["ok"], true) << "pick " << pick << ": " << tap.dump();
        game.Send({{"cmd", "tick"}, {"seconds", 1.2}});
    }
    game.Send({{"cmd", "tick"}, {"seconds", 2}});

    EXPECT_EQ(game.Send({{"cmd", "state"}})["board"]["live"], 0);
    EXPECT_EQ(game.Send({{"cmd", "get_pref"}, {"key", "PibbleGame_NewHandStr"}})["string"], "[]");
    EXPECT_EQ(game.Send({{"cmd", "get_pref"}, {"key", "PibbleGame_CurrentShowLevel"}})["int"], 0);
    json result = game.Send({{"cmd", "ui"}, {"path", "UIManager/UICloseAnAccount"}});
    EXPECT_EQ(result["ok"], true) << "the result panel opens after the last merge: " << result.dump();
    EXPECT_EQ(game.Send({{"cmd", "ui"}, {"path", "UIManager/Guide_ClickItem"}})["ok"], false)
        << "the guide has closed";
}

}  // namespace
}  // namespace e2e

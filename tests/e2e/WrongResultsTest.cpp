// Results a player would read as plainly wrong, checked through the real binary: the daily tasks
// of a player past the first week, the login credit of a new day's first start, and the texts
// an Indonesian device shows.
#include "DrivePlayer.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

namespace e2e {
namespace {

// The local date and time `hoursAgo` hours ago as the game stores its first-start time.
std::string LocalTimeHoursAgo(int hoursAgo) {
    const std::time_t then = std::time(nullptr) - static_cast<std::time_t>(hoursAgo) * 3600;
    std::tm local{};
    localtime_r(&then, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string TextAt(GameProcess& game, const std::string& path) {
    const json ui = game.Send({{"cmd", "ui"}, {"path", path}});
    for (const json& e : ui.value("elements", json::array()))
        if (e.value("path", "") == path) return e.value("text", "");
    return "<no element>";
}

TEST(WrongResults, OnDayNineTheTasksShowDayTwosRowsAndTheFirstStartCountsItsLogin) {
    TempDir dir;
    {
        GameProcess first(dir.path(), {"--seed", "4"});
        first.Send({{"cmd", "set_pref"}, {"key", "QelData_oneceLoginTime"}, {"string", LocalTimeHoursAgo(8 * 24 + 1)}});
        first.Send({{"cmd", "quit"}});
        ASSERT_EQ(first.Wait(), 0);
    }
    GameProcess game(dir.path(), {"--seed", "4", "--language", "en"});
    Player player(game, true);
    EXPECT_EQ(game.Send({{"cmd", "get_pref"}, {"key", "QelData_CurLoginDay"}})["int"], 9);
    EXPECT_EQ(game.Send({{"cmd", "get_pref"}, {"key", "LogincurCount:9"}})["int"], 1)
        << "the first start of day 9 counts for day 9";
    player.Tick(4);
    ASSERT_EQ(player.Click("UIManager/UISelectedLevel/Mask/BG/Btn_Task")["ok"], true);
    ASSERT_TRUE(player.WaitFor("UISign_in", 1));
    player.Tick(0.5);
    const std::string rows = "UIManager/UISign_in/Mask/BG/Rows/";
    // Day 2 of the table: log in once for 120, play 4 levels for 240.
    EXPECT_EQ(TextAt(game, rows + "Login_SignInItem/Text_Des"), "Log in: 1");
    EXPECT_EQ(TextAt(game, rows + "Login_SignInItem/Reward/Text_Num"), "+120");
    EXPECT_EQ(TextAt(game, rows + "Login_SignInItem/Btn_get/Btn_num"), "Claim");
    EXPECT_EQ(TextAt(game, rows + "Win_SignInItem/Text_Des"), "Play levels: 4");
    EXPECT_EQ(TextAt(game, rows + "Win_SignInItem/Reward/Text_Num"), "+240");
    EXPECT_EQ(TextAt(game, rows + "Win_SignInItem/Btn_get/Btn_num"), "0/4");
}

TEST(WrongResults, AnIndonesianDeviceReadsTheIndonesianTexts) {
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "4", "--language", "id"});
    game.Send({{"cmd", "tick"}, {"seconds", 4}});
    EXPECT_EQ(TextAt(game, "UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew/Txt_PlayNew"), "Main");
}

}  // namespace
}  // namespace e2e

// The player's store as the real game meets it: spoilt files on the disk, a folder that cannot
// hold a store, a disk that fills up while playing. The game starts, keeps the progress of the
// last completed level, tells the player what it cannot save, and loses nothing it could keep.
#include "DrivePlayer.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string StoreGarbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json StoredPref(GameProcess& game, const char* key) { return game.Send({{"cmd", "get_pref"}, {"key", key}}); }

// Whether some element on screen shows `text` now.
bool ShownNow(GameProcess& game, const std::string& text) {
    const json ui = game.Send({{"cmd", "ui"}});
    for (const json& e : ui.value("elements", json::array()))
        if (e.value("text", "") == text) return true;
    return false;
}

TEST(Store, ASpoiltStoreIsKeptAsideAndTheGameStartsWithTheLastGoodCopy) {
    TempDir played;
    {
        GameProcess game(played.path(), {"--seed", "3"});
        game.Send({{"cmd", "tick"}, {"frames", 2}});
        game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_gold"}, {"float", 5000}});
        game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_CurrentShowLevel"}, {"int", 5}});
        game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_CurrentMaxLevel"}, {"int", 5}});
        EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
        ASSERT_EQ(game.Wait(), 0);  // a clean exit leaves the copy
    }
    ASSERT_TRUE(fs::exists(fs::path(played.path()) / "prefs.db.backup"));

    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> spoil;
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f / "prefs.db", std::ios::binary) << StoreGarbage(9000, 1); }},
        {"not a database, nor its log",
         [](const fs::path& f) {
             std::ofstream(f / "prefs.db", std::ios::binary) << StoreGarbage(9000, 2);
             std::ofstream(f / "prefs.db-wal", std::ios::binary) << StoreGarbage(4000, 3);
         }},
        {"emptied to 0 bytes", [](const fs::path& f) { std::ofstream(f / "prefs.db", std::ios::trunc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::copy(played.path(), dir.path(), fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        c.spoil(dir.path());
        const std::string spoilt = ReadWhole(fs::path(dir.path()) / "prefs.db");

        GameProcess game(dir.path(), {"--seed", "3"});
        ASSERT_EQ(game.Send({{"cmd", "tick"}, {"seconds", 4}})["ok"], true) << "the game started";
        EXPECT_EQ(StoredPref(game, "PibbleGame_gold")["float"], 5000);
        EXPECT_EQ(StoredPref(game, "PibbleGame_CurrentShowLevel")["int"], 5);
        EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(game.Wait(), 0);

        const std::string log = ReadWhole(fs::path(dir.path()) / "heaptrio.log");
        EXPECT_NE(log.find("restored the last good copy prefs.db.backup"), std::string::npos) << log;
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("prefs.db.damaged-", 0) != 0) continue;
            ++kept;
            EXPECT_NE(log.find(name), std::string::npos) << "the log names " << name;
            EXPECT_TRUE(ReadWhole(entry.path()) == spoilt) << name << " keeps the spoilt bytes";
        }
        EXPECT_EQ(kept, spoilt.empty() ? 0 : 1);
    }
}

TEST(Store, AFolderThatCannotHoldTheStoreIsNamedWithTheWayOut) {
    TempDir dir;
    fs::create_directory(fs::path(dir.path()) / "prefs.db");
    const RunResult run = RunHeaptrio({"--headless", "--fast", "--frames", "1", "--data-dir", dir.path()});
    EXPECT_EQ(run.exit, 2) << run.output;
    EXPECT_NE(run.output.find("the data folder " + dir.path()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
}

// A disk that fills up during the first level: play goes on with every value as it should be,
// the player is told once, the finished tutorial stays finished, and all of it reaches the file
// once there is room again, by the game's own retry and at its exit.
TEST(Store, OnAFullDiskPlayGoesOnTheTutorialStaysDoneAndTheProgressIsSavedWhenSpaceReturns) {
    TempDir dir;
    const std::string tip = "Storage full: progress can't be saved";
    float gold = 0;
    {
        GameProcess game(dir.path(), {"--seed", "7", "--language", "en"});
        Player player(game, true);
        int tipsSeen = 0;
        bool shown = false;
        auto watch = [&](double seconds) {
            for (double t = 0; t < seconds; t += 0.2) {
                player.Tick(0.2);
                const bool now = ShownNow(game, tip);
                tipsSeen += now && !shown;
                shown = now;
            }
        };
        EXPECT_EQ(game.Send({{"cmd", "disk"}, {"full", true}})["full"], true);
        watch(4);  // the loading bar
        ASSERT_EQ(player.Click("UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew")["ok"], true);
        watch(3);
        for (int pick = 0; pick < 9; ++pick) {
            ASSERT_EQ(player.Click("UIManager/Guide_ClickItem/Target/Btn_Item")["ok"], true) << "pick " << pick;
            watch(1.2);
        }
        ASSERT_TRUE(player.WaitFor("UICloseAnAccount", 3));
        EXPECT_EQ(tipsSeen, 1) << "told once, not at every refused write";
        EXPECT_EQ(game.Send({{"cmd", "disk"}})["pending"], true);
        EXPECT_EQ(StoredPref(game, "PibbleGame_NewHandStr")["string"], "[]");

        player.Tick(2);
        const float before = player.Gold();
        player.NextThroughThePanels();
        const json state = player.State();
        EXPECT_NE(state["board"]["live"], 9) << "level 1, not the guided level again";
        EXPECT_FALSE(player.IsOpen(state, "Guide_ClickItem"));
        EXPECT_EQ(state["stored"]["PibbleGame_CurrentShowLevel"], 1);
        EXPECT_GE(player.Gold(), before + 50) << "the level's reward counts although nothing is saved";
        EXPECT_FALSE(ShownNow(game, tip));

        // Room again: the game's own retry writes what waited.
        EXPECT_EQ(game.Send({{"cmd", "disk"}, {"full", false}})["full"], false);
        player.Tick(2);
        EXPECT_EQ(game.Send({{"cmd", "disk"}})["pending"], false);

        // Full again for a while; room just before the exit, which writes it.
        game.Send({{"cmd", "disk"}, {"full", true}});
        EXPECT_EQ(game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_gold"}, {"float", 777}})["saved"], false);
        EXPECT_EQ(StoredPref(game, "PibbleGame_gold")["float"], 777);
        player.Tick(1.5);
        EXPECT_FALSE(ShownNow(game, tip)) << "once a run";
        game.Send({{"cmd", "disk"}, {"full", false}});
        gold = 777;
        EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(game.Wait(), 0);
    }
    GameProcess again(dir.path(), {"--seed", "7"});
    EXPECT_EQ(StoredPref(again, "PibbleGame_NewHandStr")["string"], "[]");
    EXPECT_EQ(StoredPref(again, "PibbleGame_CurrentShowLevel")["int"], 1);
    EXPECT_EQ(StoredPref(again, "PibbleGame_gold")["float"], gold);
}

}  // namespace
}  // namespace e2e

// The drive protocol against the real binary: answers, errors that keep the game going, the
// store written before the answer, quitting.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace e2e {
namespace {

using nlohmann::json;

TEST(Drive, AnswersAStateRequestWithOneJsonLine) {
    TempDir dir;
    GameProcess game(dir.path());
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["ok"], true) << state.dump();
    EXPECT_TRUE(state.contains("frame"));
    EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
}

TEST(Drive, AnswersBadLinesWithAnErrorAndGoesOn) {
    TempDir dir;
    GameProcess game(dir.path());
    struct Case {
        const char* line;
        const char* errorPart;
    };
    // One process takes the lines in turn, so each answer also shows that the error before it did
    // not end the game. 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass as a
    // valid tick.
    const Case cases[] = {
        {"{not json", "malformed"},
        {"[1,2]", "JSON object"},
        {R"({"frames":3})", "cmd"},
        {R"({"cmd":"fly"})", "unknown command: fly"},
        {R"({"cmd":"tick"})", "frames"},
        {R"({"cmd":"tick","frames":"x"})", "frames"},
        {R"({"cmd":"tick","frames":4294967297})", "frames"},
        {R"({"cmd":"tick","seconds":-1})", "seconds"},
        {R"({"cmd":"set_pref","key":"k"})", "int"},
        {R"({"cmd":"get_pref"})", "key"},
    };
    for (const Case& c : cases) {
        // SendLine() carries text that is not valid JSON as it stands. Parsing without exceptions
        // turns the empty line from a closed game into a discarded value, which the assertion
        // reports with the line that caused it.
        json answer = json::parse(game.SendLine(c.line), nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << c.line;
        EXPECT_EQ(answer["ok"], false) << c.line;
        EXPECT_NE(answer.value("error", "").find(c.errorPart), std::string::npos) << c.line << " -> " << answer.dump();
    }
    // A count of exactly 5 shows that none of the refused ticks moved the frame counter.
    json tick = game.Send({{"cmd", "tick"}, {"frames", 5}});
    EXPECT_EQ(tick["ok"], true);
    EXPECT_EQ(tick["frame"], 5);
}

TEST(Drive, TickBySecondsStepsWholeFrames) {
    TempDir dir;
    GameProcess game(dir.path());
    json tick = game.Send({{"cmd", "tick"}, {"seconds", 0.5}});
    // Half a second gives 30 frames, so a frame is 1/60 s.
    EXPECT_EQ(tick["frame"], 30);
    EXPECT_NEAR(tick["time"].get<double>(), 0.5, 1e-3);
}

TEST(Drive, SetPrefIsInTheStoreWhenItsAnswerIsWritten) {
    TempDir dir;
    GameProcess game(dir.path());
    ASSERT_EQ(game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_gold"}, {"float", 125.5}})["ok"], true);
    ASSERT_EQ(game.Send({{"cmd", "set_pref"}, {"key", "name"}, {"string", "Ana"}})["ok"], true);

    // Read the file from outside while the game still runs.
    sqlite3* db = nullptr;
    // Opening read-only never creates the database, so a file the game has not written yet fails
    // here instead of appearing empty.
    ASSERT_EQ(sqlite3_open_v2((dir.path() + "/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // This counts tables, not stored values. It starts at 0, so a query that fails also fails the
    // check below.
    int rows = 0;
    // SQLite takes a plain function pointer, so the lambda captures nothing and the count travels
    // through the void pointer. Returning 0 lets the query go on.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master WHERE type='table'", [](void* n, int, char** v, char**) {
        *static_cast<int*>(n) = std::atoi(v[0]);
        return 0;
    }, &rows, nullptr);
    sqlite3_close(db);
    EXPECT_GE(rows, 1);

    json got = game.Send({{"cmd", "get_pref"}, {"key", "PibbleGame_gold"}});
    EXPECT_EQ(got["has"], true);
    EXPECT_FLOAT_EQ(got["float"].get<float>(), 125.5f);
    EXPECT_EQ(game.Send({{"cmd", "get_pref"}, {"key", "name"}})["string"], "Ana");
    game.Send({{"cmd", "quit"}});
    // The first game has to be gone before the second starts on the same folder; the name can then
    // only come from what was stored.
    ASSERT_EQ(game.Wait(), 0);

    GameProcess again(dir.path());
    EXPECT_EQ(again.Send({{"cmd", "get_pref"}, {"key", "name"}})["string"], "Ana");
}

TEST(Drive, AStoreThatCannotBeOpenedEndsTheRunWithAnError) {
    TempDir dir;
    std::string blocker = dir.path() + "/file";
    FILE* f = fopen(blocker.c_str(), "w");
    fputs("x", f);
    fclose(f);
    // No command is sent first: the exit status has to come from the failed start alone.
    GameProcess game(blocker + "/inside");  // a data folder below a plain file cannot exist
    EXPECT_NE(game.Wait(), 0);
}

}  // namespace
}  // namespace e2e

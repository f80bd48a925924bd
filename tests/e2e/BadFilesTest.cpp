// Every file the game reads, spoilt one at a time and handed to the real binary through
// --resources (a folder holding only the spoilt copy, searched before the shipped files): the
// game either ends at once with a non-zero status and the file named in its log, or goes on with
// the fallback its design gives that file, the file named in its log all the same. It never
// dies of a signal or a sanitizer report. The default run takes a few files of each kind;
// HEAP_LONG=1 runs every file the game reads with every alteration.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kSanitizerExit = 86;  // set for the game below, so that a report cannot pass as an exit

enum class Spoil { Truncated, Empty, NotAnObject, NumberPastADouble };

const char* Name(Spoil s) {
    switch (s) {
        case Spoil::Truncated: return "truncated";
        case Spoil::Empty: return "emptied";
        case Spoil::NotAnObject: return "not an object";
        case Spoil::NumberPastADouble: return "a number past a double";
    }
    return "?";
}

// The spoilt text, or nullopt when the alteration does not apply (no number to enlarge).
std::optional<std::string> Spoilt(const std::string& text, Spoil s) {
    switch (s) {
        case Spoil::Truncated: return text.substr(0, text.size() / 2);
        case Spoil::Empty: return std::string();
        case Spoil::NotAnObject: return std::string("[1, 2, 3]\n");
        case Spoil::NumberPastADouble: {
            // The first number outside a string becomes one no double holds.
            bool inString = false;
            for (size_t i = 0; i < text.size(); ++i) {
                const char c = text[i];
                if (inString) {
                    if (c == '\\') ++i;
                    else if (c == '"') inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '-' || (c >= '0' && c <= '9')) {
                    size_t end = i + 1;
                    while (end < text.size() && std::strchr("0123456789.eE+-", text[end])) ++end;
                    return text.substr(0, i) + "1e999" + text.substr(end);
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// How far the game is taken before its state is read: far enough that the file is read.
enum class Reach {
    Start,   // the loading bar and the level select
    Tasks,   // the level select's daily tasks panel
    Rank,    // the level select's leaderboard
    Result,  // the guided first level played to its result panel
    Wheel,   // on from the result to the prize wheel
};

struct Outcome {
    int exit = 0;           // 2: the game refuses to start
    bool answered = false;  // the game took commands
    bool read = true;       // the spoilt copy was opened (false only where access times tell)
    std::string file;       // the spoilt copy
    std::string log;        // heaptrio.log of the run
    json state;             // the last state, when answered
    json ui;                // the last element list, when answered
};

// Clicks the first active element whose path ends in "/<name>"; false when none is there.
bool ClickNamed(GameProcess& game, const std::string& name) {
    const json ui = game.Send({{"cmd", "ui"}});
    for (const json& e : ui.value("elements", json::array())) {
        const std::string path = e.value("path", "");
        if (path.size() > name.size() && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
            return game.Send({{"cmd", "click"}, {"path", path}})["ok"] == true;
    }
    return false;
}

void Tick(GameProcess& game, double seconds) { game.Send({{"cmd", "tick"}, {"seconds", seconds}}); }

bool SameAccessTime(const struct stat& a, const struct stat& b) {
    return a.st_atim.tv_sec == b.st_atim.tv_sec && a.st_atim.tv_nsec == b.st_atim.tv_nsec;
}

// Whether a first read after a write moves a file's access time here (not so under noatime).
bool AccessTimesKept() {
    static const bool kept = [] {
        TempDir dir;
        const std::string file = dir.path() + "/probe";
        std::ofstream(file) << "x";
        struct stat before {}, after {};
        stat(file.c_str(), &before);
        std::string text;
        std::ifstream(file) >> text;
        stat(file.c_str(), &after);
        return !SameAccessTime(before, after);
    }();
    return kept;
}

Outcome Run(const std::string& resourcePath, const std::string& contents, Reach reach) {
    TempDir data, resources;
    const fs::path file = fs::path(resources.path()) / (resourcePath + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    struct stat written {};
    stat(file.c_str(), &written);
    Outcome out;
    out.file = file.string();
    {
        GameProcess game(data.path(), {"--resources", resources.path(), "--seed", "3"});
        const json first = game.Send({{"cmd", "tick"}, {"seconds", 4.5}});
        out.answered = first.value("ok", false);
        if (out.answered) {
            if (reach == Reach::Tasks) ClickNamed(game, "Btn_Task");
            if (reach == Reach::Rank) ClickNamed(game, "Btn_Rank");
            if ((reach == Reach::Result || reach == Reach::Wheel) && ClickNamed(game, "Btn_PlayNew")) {
                Tick(game, 3);
                for (int pick = 0; pick < 9; ++pick) {
                    if (!game.Send({{"cmd", "click"}, {"path", "UIManager/Guide_ClickItem/Target/Btn_Item"}})["ok"].get<bool>()) break;
                    Tick(game, 1.2);
                }
                if (reach == Reach::Wheel) {
                    Tick(game, 2);
                    if (ClickNamed(game, "Btn_NextLevel")) Tick(game, 6);
                }
            }
            Tick(game, 2);
            out.state = game.Send({{"cmd", "state"}});
            out.ui = game.Send({{"cmd", "ui"}});
        }
        out.exit = game.Wait();
    }
    struct stat after {};
    if (AccessTimesKept() && stat(file.c_str(), &after) == 0) out.read = !SameAccessTime(written, after);
    std::ifstream log(fs::path(data.path()) / "heaptrio.log");
    std::stringstream text;
    text << log.rdbuf();
    out.log = text.str();
    return out;
}

bool Open(const json& state, const std::string& panel) {
    for (const json& p : state.value("panels", json::array()))
        if (p.value("name", "") == panel && p.value("open", false)) return true;
    return false;
}

struct Case {
    const char* path;      // resource path of the spoilt file
    Spoil spoil;
    Reach reach;
    bool refusesToStart;   // else the game goes on
    // The design's fallback, checked on a run that went on; empty when it names none.
    std::function<void(const Outcome&, const std::string& what)> fallback;
};

// Runs a case; with `deeper`, a run that never opened the file is repeated further into the game.
// Returns false when no run opened it (nothing to check then but that the game did not crash).
bool Check(const Case& c, const std::string& shipped, bool deeper = false) {
    const std::optional<std::string> spoilt = Spoilt(shipped, c.spoil);
    if (!spoilt) return true;
    const std::string what = std::string(c.path) + " " + Name(c.spoil);
    SCOPED_TRACE(what);
    Outcome out;
    for (Reach reach = c.reach;; reach = reach == Reach::Result ? Reach::Wheel : Reach::Result) {
        out = Run(c.path, *spoilt, reach);
        if (out.read || !deeper || reach == Reach::Wheel) break;
    }
    EXPECT_NE(out.exit, -1) << "killed by a signal";
    EXPECT_NE(out.exit, kSanitizerExit) << "a sanitizer report";
    if (out.exit == -1 || out.exit == kSanitizerExit || !out.read) return out.read;
    // The message names the spoilt copy, which only the override folder holds.
    EXPECT_NE(out.log.find(out.file), std::string::npos) << "the log does not name " << out.file << ":\n"
                                                          << out.log.substr(0, 4000);
    if (c.refusesToStart) {
        EXPECT_FALSE(out.answered);
        EXPECT_EQ(out.exit, 2);
        EXPECT_NE(out.log.find("cannot load the game"), std::string::npos) << out.log.substr(0, 4000);
        return true;
    }
    EXPECT_TRUE(out.answered) << "exit " << out.exit << "\n" << out.log.substr(0, 4000);
    EXPECT_EQ(out.state.value("ok", false), true) << out.state.dump();
    EXPECT_EQ(out.exit, 0);
    if (out.answered && c.fallback) c.fallback(out, what);
    return true;
}

std::string Shipped(const std::string& path) {
    std::ifstream in(fs::path(HEAP_SOURCE_DIR) / "resources" / (path + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fallbacks the design names.
void TextsReadInfo(const Outcome& out, const std::string& what) {
    bool info = false;
    for (const json& e : out.ui.value("elements", json::array())) info = info || e.value("text", "") == "Info";
    EXPECT_TRUE(info) << what << ": a text without its table shows \"Info\"";
    EXPECT_NE(out.log.find("暂无多语言文字："), std::string::npos) << what;
}

void LevelSelectShows(const Outcome& out, const std::string& what) {
    EXPECT_TRUE(Open(out.state, "UISelectedLevel")) << what << ": " << out.state.dump();
}

void PanelCannotBeMade(const Outcome& out, const std::string& what) {
    EXPECT_NE(out.log.find("没有找到这个UI，UIName："), std::string::npos) << what;
}

void ResultShows(const Outcome& out, const std::string& what) {
    EXPECT_TRUE(Open(out.state, "UICloseAnAccount")) << what << ": " << out.state.dump();
}

const Case kCases[] = {
    {"UIPanelTypeJson", Spoil::Truncated, Reach::Start, true, {}},
    {"Language", Spoil::Empty, Reach::Start, false, TextsReadInfo},
    {"Language", Spoil::Truncated, Reach::Start, false, TextsReadInfo},
    {"AssetsData/AssetsDataRandomRewards", Spoil::Truncated, Reach::Start, true, {}},
    {"AssetsData/AssetsDataRandomRewards", Spoil::NumberPastADouble, Reach::Start, true, {}},
    {"Scenes/MainScene", Spoil::NotAnObject, Reach::Start, true, {}},
    {"Items/fruits/apple", Spoil::Empty, Reach::Start, true, {}},
    {"Models/fruits/apple", Spoil::Truncated, Reach::Start, true, {}},
    {"AssetsData/AssetsDataTheme", Spoil::NotAnObject, Reach::Start, false, LevelSelectShows},
    {"AdvAndDotScriptable", Spoil::Truncated, Reach::Start, false, LevelSelectShows},
    {"UISelected_LevelItem", Spoil::Empty, Reach::Start, false, LevelSelectShows},
    {"Panels/UISelectedLevel", Spoil::NumberPastADouble, Reach::Start, false, PanelCannotBeMade},
    {"UI/Buttons/btn_green", Spoil::NotAnObject, Reach::Start, false, PanelCannotBeMade},
    {"AssetData_SignIn", Spoil::NotAnObject, Reach::Tasks, false, {}},
    {"RankListData", Spoil::Empty, Reach::Rank, false, {}},
    {"AssetsCloseAnAccount", Spoil::Truncated, Reach::Result, false, ResultShows},
};

// Reports from the sanitizer build come back as an exit status of their own.
void SanitizerReportsExitApart() {
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* was = std::getenv(variable);
        const std::string value =
            std::string(was ? was : "") + (was && *was ? ":" : "") + "exitcode=" + std::to_string(kSanitizerExit);
        setenv(variable, value.c_str(), 1);
    }
}

TEST(BadFiles, EachSpoiltFileIsNamedAndEndsTheGameOrMeetsItsFallbackWithoutACrash) {
    SanitizerReportsExitApart();
    for (const Case& c : kCases) EXPECT_TRUE(Check(c, Shipped(c.path))) << c.path << " was not read";
}

// The panel registry, the scene, the level table and what they name (item templates and their
// meshes) are read before the game starts; everything else is read by the screen that needs it.
bool ReadBeforeTheStart(const std::string& path) {
    for (const char* prefix : {"UIPanelTypeJson", "Scenes/", "AssetsData/AssetsDataRandomRewards", "Items/", "Models/"})
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

Reach ReachFor(const std::string& path) {
    for (const char* p : {"AssetData_SignIn", "Panels/UISign_in"})
        if (path == p) return Reach::Tasks;
    for (const char* p : {"RankListData", "Panels/RankPanel", "UI/Avatars/"})
        if (path.rfind(p, 0) == 0) return Reach::Rank;
    for (const char* p : {"AssetsCloseAnAccount", "Panels/UIGameMain", "Panels/Guide_ClickItem", "Panels/UICloseAnAccount",
                          "Panels/UIBubble", "Panels/IconFlyPanel", "Panels/UIGetProp", "UI/Level/", "Uitip_Text"})
        if (path.rfind(p, 0) == 0) return Reach::Result;
    return Reach::Start;
}

TEST(BadFiles, EveryFileTheGameReadsWithEveryAlteration) {
    if (!std::getenv("HEAP_LONG")) GTEST_SKIP() << "HEAP_LONG=1 runs every file with every alteration";
    SanitizerReportsExitApart();
    const fs::path root = fs::path(HEAP_SOURCE_DIR) / "resources";
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(fs::relative(entry.path(), root).replace_extension().string());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> unread;
    for (const std::string& path : paths) {
        for (Spoil spoil : {Spoil::Truncated, Spoil::NotAnObject, Spoil::NumberPastADouble}) {
            if (!Check({path.c_str(), spoil, ReachFor(path), ReadBeforeTheStart(path), {}}, Shipped(path), true)) {
                unread.push_back(path);
                break;  // the other alterations would not be read either
            }
        }
    }
    std::string list;
    for (const std::string& path : unread) list += "\n  " + path;
    if (!unread.empty()) std::cout << "[ BadFiles ] not read on the way to the prize wheel:" << list << std::endl;
}

}  // namespace
}  // namespace e2e

// Every screen at every shape, in every kind of script: a player's walk through each panel of
// the game (level select, test panel, settings and terms, daily tasks, leaderboard, the guided
// level, the result won and lost, the wheel and its reward, themes, a level, pause, the prop
// offer, the balloon and its gold claim), and at each one the screen is turned through phone,
// tablet, square and desktop shapes. Nothing a player can press may lie off the screen (or in
// the notch), no two such things may overlap, no text may overflow its box, and every item on
// top of the heap must be reachable by a finger. One drive session per language, null renderer;
// one more, in English, with GL draws the pictures at 768x1024, 800x800 and 1600x900 into the build
// folder (HEAP_WALK_PICTURES="en ru ja" draws them in more languages).
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the sanitizer build compiles the e2e files as one unit.
namespace e2e::layout_walk {
namespace {

using nlohmann::json;

struct Shape {
    const char* name;
    int w, h;
    int notchTop = 0, notchBottom = 0;  // safe-area insets, pixels
    bool picture = false;               // drawn in the picture walk
};

const Shape kShapes[] = {
    {"540x960", 540, 960},
    {"1080x2340", 1080, 2340},
    {"768x1024", 768, 1024, 0, 0, true},
    {"800x800", 800, 800, 0, 0, true},
    {"1600x900", 1600, 900, 0, 0, true},
    {"1920x1080", 1920, 1080},
    {"1080x2340 notched", 1080, 2340, 130, 80},
};

constexpr const char* kSelect = "UIManager/UISelectedLevel/Mask/BG/";
constexpr const char* kLevel = "UIManager/UIGameMain/Mask/BG/";
constexpr const char* kResult = "UIManager/UICloseAnAccount/Mask/BG/";
constexpr int kUnderway = 1;

// Pixels two rectangles may share, and an element may reach past the screen's edge, before it counts.
constexpr float kSlack = 1.5f;

struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(const json& rect) {
    const float x = rect[0].get<float>(), y = rect[1].get<float>();
    return {x, y, x + rect[2].get<float>(), y + rect[3].get<float>()};
}

bool Inside(const Box& b, const Box& area) {
    return b.x0 >= area.x0 - kSlack && b.y0 >= area.y0 - kSlack && b.x1 <= area.x1 + kSlack && b.y1 <= area.y1 + kSlack;
}

bool Overlap(const Box& a, const Box& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

bool Under(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 && path[ancestor.size()] == '/';
}

// "UIManager/UISign_in/Mask/..." -> "UIManager/UISign_in": the panel an element belongs to.
std::string PanelOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? std::string::npos : path.find('/', first + 1);
    return path.substr(0, second);
}

class Walker {
public:
    Walker(GameProcess& game, std::string language, std::string pictures)
        : game_(game), language_(std::move(language)), pictures_(std::move(pictures)) {}

    json Send(const json& command) { return game_.Send(command); }
    json State() { return Send({{"cmd", "state"}}); }
    void Tick(double seconds) { Send({{"cmd", "tick"}, {"seconds", seconds}}); }
    // Presses a button as a player would, waiting a few seconds for one that is still fading in.
    bool Click(const std::string& path) {
        json answer;
        for (double t = 0; t < 5; t += 0.25) {
            answer = Send({{"cmd", "click"}, {"path", path}});
            if (answer["ok"] == true) return true;
            if (answer.value("error", "").find("not usable now") == std::string::npos) break;
            Tick(0.25);
        }
        ADD_FAILURE() << language_ << ": " << answer.dump();
        return false;
    }
    static bool IsOpen(const json& state, const std::string& panel) {
        for (const json& p : state["panels"])
            if (p["name"] == panel && p["open"] == true) return true;
        return false;
    }
    bool WaitFor(const std::string& panel, double seconds) {
        for (double t = 0; t <= seconds; t += 0.25) {
            if (IsOpen(State(), panel)) return true;
            Tick(0.25);
        }
        return false;
    }
    // Presses `opener`, waits for `panel` to open and looks at it as `screen`.
    bool Open(const std::string& opener, const std::string& panel, const std::string& screen) {
        if (!Click(opener) || !WaitFor(panel, 1)) {
            ADD_FAILURE() << language_ << ": " << opener << " did not open " << panel;
            return false;
        }
        Look(screen);
        return true;
    }
    // Closes a panel by its close button (Mask/BG/`button`) and lets it shrink away.
    void Close(const std::string& panel, const std::string& button = "Btn_Close") {
        Click("UIManager/" + panel + "/Mask/BG/" + button);
        Tick(0.6);
    }

    // A tap by the pointer at an element's middle (for what is not a button: the title's taps).
    void Tap(const std::string& path) {
        const json ui = Send({{"cmd", "ui"}, {"path", path}});
        ASSERT_EQ(ui["ok"], true) << ui.dump();
        const Box b = BoxOf(ui["elements"][0]["rect"]);
        const float x = (b.x0 + b.x1) / 2, y = (b.y0 + b.y1) / 2;
        Send({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"down", true}});
        Send({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"down", false}});
    }

    // Turns the screen through every shape and looks at what a player would see at each, once
    // `settle` seconds have let the panels pop in and their late buttons fade in.
    void Look(const std::string& screen, double settle = 3.2) {
        Tick(settle);
        balloonHere_ = screen == "balloon";
        ++looked_;
        for (const Shape& shape : kShapes) {
            if (!pictures_.empty() && !shape.picture) continue;
            Send({{"cmd", "safe_area"}, {"top", shape.notchTop}, {"bottom", shape.notchBottom}});
            Send({{"cmd", "resize"}, {"w", shape.w}, {"h", shape.h}});
            Tick(2.0 / 60);
            const std::string where = language_ + ", " + screen + ", " + shape.name + ": ";
            CheckElements(where, Send({{"cmd", "ui"}}));
            CheckHeap(where, State());
            if (!pictures_.empty()) {
                std::string file = screen;
                for (char& c : file) c = c == ' ' ? '_' : c;
                const std::filesystem::path path = std::filesystem::path(pictures_) / (file + "_" + shape.name + ".png");
                const json shot = Send({{"cmd", "screenshot"}, {"path", path.string()}});
                EXPECT_EQ(shot["ok"], true) << where << shot.dump();
            }
        }
        Send({{"cmd", "safe_area"}});
        Send({{"cmd", "resize"}, {"w", 540}, {"h", 960}});
    }

    int looked() const { return looked_; }

private:
    void CheckElements(const std::string& where, const json& ui) {
        ASSERT_EQ(ui["ok"], true) << where << ui.dump();
        const json& screen = ui["screen"];
        const Box safe = BoxOf(screen["safe"]);
        struct Placed {
            std::string path;
            Box box;
            size_t order;  // in draw order: a later element is drawn over an earlier one
        };
        std::vector<Placed> pressable, letters, controls;
        for (size_t order = 0; order < ui["elements"].size(); ++order) {
            const json& e = ui["elements"][order];
            const std::string path = e["path"].get<std::string>();
            if (e.contains("fits") && e["fits"] == false && !e.value("text", "").empty())
                ADD_FAILURE() << where << "the text \"" << e.value("text", "") << "\" overflows " << path << " at size "
                              << e["fontSize"];
            // The side cards of the level select peek out from behind the arrows; the middle one is read.
            const bool peeking = path.find("/Carriers/Carry0/") != std::string::npos ||
                                 path.find("/Carriers/Carry2/") != std::string::npos;
            if (e.contains("textRect") && !e.value("text", "").empty() && !peeking)
                letters.push_back({path, BoxOf(e["textRect"]), order});
            if (!e.contains("usable") || !e.contains("rect")) continue;
            const Box box = BoxOf(e["rect"]);
            controls.push_back({path, box, order});
            if (e["usable"] != true) continue;
            if (box.x1 - box.x0 < 1 || box.y1 - box.y0 < 1) continue;
            const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
            const bool centreOnScreen = cx >= 0 && cy >= 0 && cx < screen["w"].get<float>() && cy < screen["h"].get<float>();
            // Covered by a popup: not pressable now, so neither its place nor its neighbours matter.
            if (centreOnScreen && e["reachable"] != true) continue;
            // The balloon flies in from one side and out at the other; it is looked at half-way.
            if (Under(path, "UIManager/BalloonPanel") && !balloonHere_) continue;
            if (!Inside(box, safe))
                ADD_FAILURE() << where << path << " lies outside the screen's safe area: " << e["rect"] << " in " << screen["safe"];
            pressable.push_back({path, box, order});
        }
        for (size_t i = 0; i < pressable.size(); ++i)
            for (size_t j = i + 1; j < pressable.size(); ++j) {
                const Placed& a = pressable[i];
                const Placed& b = pressable[j];
                if (Under(a.path, b.path) || Under(b.path, a.path)) continue;
                if (Overlap(a.box, b.box)) ADD_FAILURE() << where << a.path << " and " << b.path << " overlap";
            }
        // A text may lie on its own button or over one, but no button of its panel may cover it,
        // usable now or not.
        for (const Placed& text : letters)
            for (const Placed& button : controls)
                if (button.order > text.order && PanelOf(text.path) == PanelOf(button.path) &&
                    !Under(text.path, button.path) && Overlap(text.box, button.box))
                    ADD_FAILURE() << where << "the text of " << text.path << " runs under " << button.path;
    }

    void CheckHeap(const std::string& where, const json& state) {
        if (state["gameState"] != kUnderway || !state.contains("board")) return;
        // The tutorial covers the heap and offers the pointed item itself.
        if (!IsOpen(state, "UIGameMain") || IsOpen(state, "Guide_ClickItem")) return;
        for (const json& p : state["panels"])
            if (p["open"] == true && p["popup"] == true) return;  // a popup covers the heap
        for (const json& item : state["board"]["residueItems"]) {
            if (item["top"] != true || item["overUi"] != true) continue;
            // The balloon floats across the heap now and then, by design.
            const std::string above = item.value("uiAbove", "");
            if (Under(above, "UIManager/BalloonPanel")) continue;
            ADD_FAILURE() << where << "the item " << item["kind"] << " on top of the heap at " << item["x"] << ", "
                          << item["y"] << " lies under " << (above.empty() ? "the screen's edge" : above);
        }
    }

    GameProcess& game_;
    std::string language_;
    std::string pictures_;
    int looked_ = 0;
    bool balloonHere_ = false;
};

// The whole walk, in the order a new player meets the screens.
void Walk(Walker& w) {
    w.Tick(4);  // the loading bar fills
    ASSERT_TRUE(w.WaitFor("UISelectedLevel", 2));
    w.Look("level select");

    // Five quick taps on the title open the testers' panel, behind its password.
    for (int i = 0; i < 5; ++i) w.Tap(std::string(kSelect) + "Title");
    ASSERT_TRUE(w.WaitFor("UITest", 1));
    w.Look("test panel password");
    w.Click("UIManager/UITest/Mask/BG/Go_Verify/Body/InputField_MiMa");
    w.Send({{"cmd", "type"}, {"text", "mivqor"}, {"enter", true}});
    w.Look("test panel");
    w.Click("UIManager/UITest/Mask/BG/Go_Operation/But_Close2");
    w.Tick(0.6);

    ASSERT_TRUE(w.Open(std::string(kSelect) + "Btn_Menu", "UISetting", "settings"));
    ASSERT_TRUE(w.Open("UIManager/UISetting/Mask/BG/Btn_TermOfUse", "UIContent", "terms"));
    w.Close("UIContent");
    w.Close("UISetting");
    ASSERT_TRUE(w.Open(std::string(kSelect) + "Btn_Task", "UISign_in", "daily tasks"));
    w.Close("UISign_in");
    ASSERT_TRUE(w.Open(std::string(kSelect) + "Btn_Rank", "RankPanel", "leaderboard"));
    w.Close("RankPanel");

    // The first level is the guided one.
    w.Click(std::string(kSelect) + "Btn_PlayNew");
    ASSERT_TRUE(w.WaitFor("Guide_ClickItem", 4));
    w.Tick(1);
    w.Look("tutorial");
    for (int pick = 0; pick < 9; ++pick) {
        if (!w.Click("UIManager/Guide_ClickItem/Target/Btn_Item")) return;
        w.Tick(1.2);
    }
    ASSERT_TRUE(w.WaitFor("UICloseAnAccount", 3));
    w.Tick(1);
    w.Look("result won");

    // On: the coin flight, the wheel, its reward, the themes, and the next level.
    w.Tick(1.5);
    w.Click(std::string(kResult) + "Btn_NextLevel");
    ASSERT_TRUE(w.WaitFor("UIDrawALotteryOrRaffle", 4));
    w.Look("wheel", 0.6);
    // The wheel hands its reward to the prop offer or the gold claim; a task ready to claim
    // brings the daily tasks; then the themes panel comes before the next level.
    std::map<std::string, bool> seen;
    for (double t = 0; t < 20 && !Walker::IsOpen(w.State(), "UITheme"); t += 0.5) {
        const json state = w.State();
        const std::pair<const char*, const char*> answers[] = {
            {"UIGetProp", "Btn_Close"}, {"GetGoldPanel", "QuitBtn"}, {"UISign_in", "Btn_Close"}};
        bool answered = false;
        for (const auto& [panel, close] : answers) {
            if (!Walker::IsOpen(state, panel) || seen[panel]) continue;
            w.Look(std::string("after the wheel ") + panel);
            w.Close(panel, close);
            seen[panel] = answered = true;
            break;
        }
        if (!answered) w.Tick(0.5);
    }
    ASSERT_TRUE(w.WaitFor("UITheme", 8)) << w.State().dump();
    w.Look("themes");
    w.Click("UIManager/UITheme/Mask/BG/Btn_Close");
    w.Tick(3);
    ASSERT_EQ(w.State()["gameState"], kUnderway);
    w.Look("level");

    ASSERT_TRUE(w.Open(std::string(kLevel) + "Btn_Return", "UILevelMenu", "pause"));
    w.Close("UILevelMenu");
    w.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_propTime"}, {"int", 0}});
    ASSERT_TRUE(w.Open(std::string(kLevel) + "Btn_TimeGet", "UIGetProp", "prop offer"));
    w.Close("UIGetProp");

    // The balloon comes by half a minute after the level select opened; it is looked at once
    // it is all on the screen.
    for (double t = 0; t < 80; t += 0.25) {
        const json ui = w.Send({{"cmd", "ui"}, {"path", "UIManager/BalloonPanel/Mask/BG/balloonBtn"}});
        if (ui["ok"] == true) {
            const Box b = BoxOf(ui["elements"][0]["rect"]);
            if (b.x0 > 0 && b.y0 > 0 && b.x1 < ui["screen"]["w"].get<float>() && b.y1 < ui["screen"]["h"].get<float>()) break;
        }
        w.Tick(0.25);
    }
    w.Look("balloon", 0);
    ASSERT_TRUE(w.Open("UIManager/BalloonPanel/Mask/BG/balloonBtn", "GetGoldPanel", "gold claim"));
    w.Close("GetGoldPanel", "QuitBtn");

    // A tray filled with odd kinds loses the level.
    for (int step = 0; step < 60 && !Walker::IsOpen(w.State(), "UICloseAnAccount"); ++step) {
        const json state = w.State();
        std::map<std::string, int> tray;
        for (const json& kind : state["level"]["tray"]) ++tray[kind.get<std::string>()];
        for (const json& item : state["board"]["residueItems"])
            if (item["top"] == true && tray[item["kind"].get<std::string>()] == 0) {
                w.Send({{"cmd", "tap_item"}, {"index", item["index"]}});
                break;
            }
        w.Tick(0.4);
    }
    ASSERT_TRUE(w.WaitFor("UICloseAnAccount", 2));
    w.Tick(1);
    w.Look("result lost");
}

std::filesystem::path PictureFolder(const std::string& language) {
    const std::filesystem::path folder = std::filesystem::path(HEAP_ARTEFACT_DIR) / "layout" / language;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WalkIn(const std::string& language, bool pictures) {
    TempDir dir;
    std::vector<std::string> args = {"--seed", "7", "--language", language};
    std::string folder;
    if (pictures) {
        args.push_back("--pictures");
        folder = PictureFolder(language).string();
    }
    GameProcess game(dir.path(), args);
    Walker walker(game, language, folder);
    Walk(walker);
    EXPECT_GE(walker.looked(), 18) << "every screen of the walk was looked at";
    EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
}

TEST(Resize, ALevelGoesOnThroughResizesToDesktopAndTallPhoneAndBackWithItsTrayInItsSlots) {
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "5"});
    Walker w(game, "en", "");
    w.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_NewHandStr"}, {"string", "[]"}});
    w.Tick(4);
    ASSERT_TRUE(w.Click(std::string(kSelect) + "Btn_PlayNew"));
    w.Tick(3);
    // Two items of different kinds into the tray.
    std::string first;
    for (int picked = 0; picked < 2;) {
        const json state = w.State();
        for (const json& item : state["board"]["residueItems"]) {
            if (item["top"] != true || item["kind"] == first) continue;
            w.Send({{"cmd", "tap_item"}, {"index", item["index"]}});
            first = item["kind"].get<std::string>();
            ++picked;
            break;
        }
        w.Tick(0.5);
    }
    w.Tick(1);
    const json before = w.State();
    ASSERT_EQ(before["level"]["tray"].size(), 2u) << before.dump();
    for (auto [width, height] : {std::pair{1600, 900}, std::pair{540, 960}, std::pair{1080, 2340}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const json resized = w.Send({{"cmd", "resize"}, {"w", width}, {"h", height}});
        EXPECT_EQ(resized["w"], width);
        w.Tick(0.5);
        const json after = w.State();
        EXPECT_EQ(after["gameState"], kUnderway) << "the level runs on";
        EXPECT_EQ(after["level"]["tray"], before["level"]["tray"]);
        EXPECT_EQ(after["board"]["residue"], before["board"]["residue"]);
        EXPECT_LT(after["level"]["countdown"].get<float>(), before["level"]["countdown"].get<float>()) << "the clock goes on";
        // Each item sits in its slot on the new screen, and the heap stays in reach.
        for (size_t i = 0; i < after["level"]["trayPoints"].size(); ++i) {
            const json slot = w.Send({{"cmd", "ui"}, {"path", std::string(kLevel) + "Tray/FrameItem" + std::to_string(i) + "/Plus"}});
            ASSERT_EQ(slot["ok"], true) << slot.dump();
            const Box b = BoxOf(slot["elements"][0]["rect"]);
            const json& p = after["level"]["trayPoints"][i];
            EXPECT_TRUE(p[0].get<float>() > b.x0 && p[0].get<float>() < b.x1 && p[1].get<float>() > b.y0 && p[1].get<float>() < b.y1)
                << "tray item " << i << " at " << p << " outside its slot " << slot["elements"][0]["rect"];
        }
        int reachable = 0;
        for (const json& item : after["board"]["residueItems"]) reachable += item["top"] == true && item["overUi"] == false;
        EXPECT_GT(reachable, 3);
    }
    // Play goes on: a third item joins the tray.
    const json third = w.State();
    for (const json& item : third["board"]["residueItems"])
        if (item["top"] == true) {
            w.Send({{"cmd", "tap_item"}, {"index", item["index"]}});
            break;
        }
    w.Tick(1);
    const json last = w.State();
    EXPECT_EQ(last["board"]["residue"].get<int>(), before["board"]["residue"].get<int>() - 1);
}

class LayoutWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(LayoutWalk, EveryScreenFitsEveryShape) { WalkIn(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Languages, LayoutWalk, ::testing::Values("en", "ru", "de", "ja", "zh-Hans"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

TEST(LayoutDrawn, EveryScreenIsDrawnAtTheTabletSquareAndDesktopShapes) {
    std::vector<std::string> languages = {"en"};
    if (const char* more = std::getenv("HEAP_WALK_PICTURES")) {
        languages.clear();
        std::istringstream in(more);
        for (std::string l; in >> l;) languages.push_back(l);
    }
    for (const std::string& language : languages) WalkIn(language, true);
}

}  // namespace
}  // namespace e2e::layout_walk

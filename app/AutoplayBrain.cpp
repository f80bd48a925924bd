#include "app/AutoplayBrain.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace app::autoplay {
namespace {

// Matches a whole last path segment: "BG/Btn_Close" ends with "Btn_Close", but
// "BG/Btn_PlayADClose" does not end with "Close", as the character before it is no slash. The size
// test must stay first, since it keeps the index from running below zero.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail &&
           text[text.size() - tail.size() - 1] == '/';
}

std::string Seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", s);
    return buffer;
}

// Panels that stay up around the play and offer nothing a player has to press.
bool IsBackdrop(const std::string& name) {
    // Decide looks past these to the panel beneath, and the panel time limit skips them. A panel
    // that needs an answer must not be listed here.
    return name == "UITitle" || name == "UIBubble" || name == "BalloonPanel" || name == "IconFlyPanel";
}

constexpr double kItemGap = 0.3;    // between picks: a quick but human pace
constexpr double kCasualGap = 0.8;  // a player who looks before each pick
// The tray's seven slots: a seventh item that completes a triple merges, any other loses.
constexpr int kTraySlots = 7;
// The solver adds an item that completes nothing yet only while the tray then holds at most this.
constexpr int kRoomyTray = 4;
constexpr double kButtonGap = 1.0;  // after a button: its panel answers, animates, closes
// An ad shows the frame after it is asked for, or not at all; this long without one, none comes.
constexpr double kAdAnswer = 2.5;
constexpr double kRepeat = 4.0;     // before pressing a button again that did not move on

Action Make(Action::Kind kind, Point at, std::string what, double wait) {
    Action a;
    a.kind = kind;
    a.at = at;
    a.what = std::move(what);
    a.wait = wait;
    return a;
}

Action Stuck(std::string why) { return Make(Action::Kind::Stuck, {}, std::move(why), 0); }

Action TapItem(const Item& item) { return Make(Action::Kind::Tap, item.at, "item " + item.kind, kItemGap); }

}  // namespace

std::optional<Player> ParsePlayer(std::string_view name) {
    if (name == "tester") return Player::Tester;
    if (name == "solver") return Player::Solver;
    if (name == "casual") return Player::Casual;
    return std::nullopt;
}

Brain::Brain(uint32_t seed, Limits limits, Player player) : random_(seed), limits_(limits), player_(player) {}

// Takes a draw from the shared generator whatever p is, so adding or moving a call changes the
// later choices of a seeded run.
bool Brain::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

Action Brain::Next(const Screen& s) {
    // Has to run first: firstSeen_[p.id] below would insert 0 for an unknown panel, and at clock
    // 500 a new panel would seem to have been up for 500 s.
    Forget(s);
    if (s.clock - lastProgress_ > limits_.level)
        return Stuck("no level has ended for " + Seconds(s.clock - lastProgress_) + " s");
    // The level screen is exempt because a level may well outlast the panel limit; the limit on
    // levels ending covers it.
    for (const Panel& p : s.panels)
        if (!IsBackdrop(p.name) && p.name != "UIGameMain" && s.clock - firstSeen_[p.id] > limits_.panel)
            return Stuck(p.name + " has been up for " + Seconds(s.clock - firstSeen_[p.id]) + " s");
    Action a = Decide(s);
    // Only taps reset the idle time. A button pressed again and again without effect therefore
    // never counts as idle, and the panel limit above is what ends such a run.
    if (a.kind == Action::Kind::Tap) lastTap_ = s.clock;
    else if (s.clock - lastTap_ > limits_.idle)
        return Stuck("nothing to press for " + Seconds(s.clock - lastTap_) + " s");
    return a;
}

// The new count decides whether the next board is lost on purpose, as StartLevel reads it. The
// clock restarts the limit on time without a finished level.
void Brain::LevelEnded(double clock) {
    ++levelsEnded_;
    lastProgress_ = clock;
}

void Brain::Forget(const Screen& s) {
    std::set<uint64_t> open;
    for (const Panel& p : s.panels) {
        open.insert(p.id);
        firstSeen_.try_emplace(p.id, s.clock);
        // Kept after the overlay is gone, because the handlers ask how long ago an ad was last
        // seen.
        if (p.name == "AdOverlay") lastAd_ = s.clock;
    }
    std::erase_if(firstSeen_, [&](const auto& e) { return !open.count(e.first); });
    std::erase_if(choice_, [&](const auto& e) { return !open.count(e.first); });
    // A panel that opens again must find no old presses, or the handlers that test for a count of
    // 0 would skip its buttons.
    std::erase_if(pressed_, [&](const auto& e) { return !open.count(e.first.first); });
}

Action Brain::Decide(const Screen& s) {
    for (const Panel& p : s.panels) {
        if (IsBackdrop(p.name)) continue;
        // A panel first seen at clock 10.0 is left alone until 10.6. Waiting here also keeps the
        // bot off the panels underneath.
        if (s.clock - firstSeen_[p.id] < kPanelSettle) return Wait(0.1);
        return OnPanel(s, p);
    }
    return Wait(0.25);
}

Action Brain::Wait(double seconds) const {
    Action a;
    a.wait = seconds;
    return a;
}

// The result points into s.buttons, so it is good only as long as that Screen.
const Button* Brain::Find(const Screen& s, const Panel& p, std::string_view name) {
    for (const Button& b : s.buttons)
        if (b.panel == p.id && EndsWith(b.path, name)) return &b;
    return nullptr;
}

// Takes a last segment or a full path, as presses are stored by full path. Without a press it
// returns count 0 and last -1e9, so the time since the press comes out huge and passes the waiting
// tests in the handlers.
const Brain::Pressed& Brain::PressedOf(const Panel& p, std::string_view name) const {
    static const Pressed never;
    for (const auto& [key, pressed] : pressed_)
        if (key.first == p.id && (key.second == name || EndsWith(key.second, name))) return pressed;
    return never;
}

Action Brain::Press(const Screen& s, const Panel& p, const Button& b, double wait) {
    // Recorded when the press is decided, before the frame loop carries out the tap.
    Pressed& pressed = pressed_[{p.id, b.path}];
    ++pressed.count;
    pressed.last = s.clock;
    return Make(Action::Kind::Tap, b.at, b.path, wait);
}

Action Brain::OnPanel(const Screen& s, const Panel& p) {
    const std::string& name = p.name;
    if (name == "AdOverlay") {
        // Headless ads close themselves; in a window the player waits for the close button.
        if (const Button* close = Find(s, p, "Close")) return Press(s, p, *close, 0.5);
        return Wait(0.25);
    }
    if (name == "UILoading" || name == "UIDrawALotteryOrRaffle") return Wait(0.25);
    if (name == "Guide_ClickItem") {
        if (const Button* item = Find(s, p, "Btn_Item")) return Press(s, p, *item, 1.0);
        return Wait(0.2);
    }
    if (name == "UIGameMain") return Play(s);
    if (name == "UICloseAnAccount") return Result(s, p);
    if (name == "UIGetProp") return PropOffer(s, p);
    if (name == "GetGoldPanel") return GoldClaim(s, p);
    if (name == "UITheme") return Themes(s, p);
    if (name == "UISign_in") return DailyTasks(s, p);
    if (name == "UISelectedLevel") return LevelSelect(s, p);
    if (name == "UIEvaluate") {
        // The draw is stored before the star is looked up, so a star gets one try per visit. Found
        // or not, the next step is Btn_Ok.
        if (PressedOf(p, "Btn_Ok").count == 0 && !choice_.count(p.id)) {
            choice_[p.id] = std::uniform_int_distribution<int>(0, 4)(random_);
            if (const Button* star = Find(s, p, "Star" + std::to_string(choice_[p.id])))
                return Press(s, p, *star, 0.5);
        }
        if (const Button* ok = Find(s, p, "Btn_Ok")) return Press(s, p, *ok, kButtonGap);
        return Wait(0.25);
    }
    if (name == "UILevelMenu") {
        // Now and then home to the level select (after an interstitial; without one, nothing happens).
        if (!choice_.count(p.id)) choice_[p.id] = Chance(0.3) ? 1 : 0;
        if (choice_[p.id] == 1) {
            const Pressed& home = PressedOf(p, "Btn_Home");
            if (home.count == 0)
                if (const Button* b = Find(s, p, "Btn_Home")) return Press(s, p, *b, kButtonGap);
            // Home pressed at 10.0 with no ad seen holds the bot here until 12.5, then it
            // continues the level. If Btn_Home was not found, last is still -1e9 and it goes on at
            // once.
            if (s.clock - home.last < kAdAnswer || s.clock - lastAd_ < 2) return Wait(0.25);
        }
        if (const Button* go = Find(s, p, "Btn_Continue")) return Press(s, p, *go, kButtonGap);
        return Wait(0.25);
    }
    return AnyClose(s, p);
}

void Brain::StartLevel(const Screen& s) {
    plan_ = Plan{};
    if (player_ == Player::Tester) {
        plan_.lose = s.level > 0 && levelsEnded_ % kLoseEvery == kFirstLoss;
        plan_.shuffle = Chance(0.2);
        plan_.pause = Chance(0.1);
        plan_.undo = Chance(0.15);
    }
    plan_.boardAtStart = s.boardItems;
    plan_.startedAt = s.clock;
    builtSeen_ = s.builds;
}

Action Brain::UseProp(const Screen& s, const char* button, int& tries) {
    // Counted before the button is looked up, so a missing button uses up a try too. The callers'
    // limit of two then holds, and Play moves on to its other choices. The counter belongs to
    // plan_ and starts at 0 with each new plan.
    ++tries;
    const Panel* screen = nullptr;
    for (const Panel& p : s.panels)
        if (p.name == "UIGameMain") screen = &p;
    const Button* b = screen ? Find(s, *screen, button) : nullptr;
    if (!b) return Wait(0.1);
    // A prop out of stock opens the offer; a second try uses what it granted.
    return Press(s, *screen, *b, kButtonGap);
}

Action Brain::Play(const Screen& s) {
    if (s.gameState != 1) return Wait(0.1);
    if (s.builds != builtSeen_) StartLevel(s);
    if (!plan_.measured && s.clock - plan_.startedAt >= kSettle) {
        plan_.measured = true;
        if (s.boardItems > 0) plan_.hidden = 1.0 - static_cast<double>(s.reachable.size()) / s.boardItems;
    }
    if (player_ != Player::Tester && !plan_.measured) return Wait(0.1);

    std::map<std::string, int> tray, board;
    for (const std::string& kind : s.tray) ++tray[kind];
    for (const Item& item : s.reachable) ++board[item.kind];
    const int total = static_cast<int>(s.tray.size());
    const bool merging = std::any_of(tray.begin(), tray.end(), [](const auto& k) { return k.second >= 3; });
    auto tap = [](const Item& item) { return TapItem(item); };
    // The reachable item of a kind held `held` times in the tray, of the kind with most copies in reach.
    auto pick = [&](auto accept) -> const Item* {
        const Item* best = nullptr;
        for (const Item& item : s.reachable)
            if (accept(tray[item.kind]) && (!best || board[item.kind] > board[best->kind])) best = &item;
        return best;
    };

    if (plan_.pause && total == 0 && s.boardItems < plan_.boardAtStart) {
        plan_.pause = false;
        return UseProp(s, "Btn_Return", plan_.menuTries);
    }
    if (plan_.lose) return PlayToLose(s, tray);
    if (player_ == Player::Casual) return PlayCasual(s, tray);
    if (player_ == Player::Solver) return PlaySolver(s, tray, board);

    const bool timed = s.level > 0;
    if (timed && s.countdown < 25 && plan_.timeTries < 2) return UseProp(s, "Btn_TimeGet", plan_.timeTries);
    if (const Item* item = pick([](int held) { return held == 2; })) return tap(*item);
    // A waiting triple frees three slots in a moment.
    if (merging && total >= 4) return Wait(0.1);
    // A pick taken back while the tray has room, so the undo never stands in for a rescue.
    if (plan_.undo && !merging && total >= 2 && total <= 4 && plan_.undoTries < 2)
        return UseProp(s, "Btn_UndoGet", plan_.undoTries);
    if (total >= 5 && plan_.explodeTries < 2) return UseProp(s, "Btn_ExplodeGet", plan_.explodeTries);
    if (total >= 6) {
        if (plan_.shuffleTries < 2) return UseProp(s, "Btn_RefreshGet", plan_.shuffleTries);
        if (!s.reachable.empty()) return tap(s.reachable.front());  // nothing saves this tray
        return Wait(0.1);
    }
    if (plan_.shuffle && total == 0 && s.boardItems * 3 <= plan_.boardAtStart * 2) {
        plan_.shuffle = false;
        return UseProp(s, "Btn_RefreshGet", plan_.shuffleTries);
    }
    if (const Item* item = pick([](int held) { return held == 1; })) return tap(*item);
    for (const Item& item : s.reachable)
        if (tray[item.kind] == 0 && board[item.kind] >= 3) return tap(item);
    if (const Item* item = pick([](int held) { return held == 0; })) return tap(*item);
    if (s.reachable.empty() && s.boardItems > 0 && !merging && plan_.shuffleTries < 2)
        return UseProp(s, "Btn_RefreshGet", plan_.shuffleTries);
    return Wait(0.1);
}

Action Brain::PlaySolver(const Screen& s, std::map<std::string, int>& tray, std::map<std::string, int>& reach) {
    const int total = static_cast<int>(s.tray.size());
    const bool merging = std::any_of(tray.begin(), tray.end(), [](const auto& k) { return k.second >= 3; });
    // Each pick scored by what it leaves: a triple now; a triple sure to come, its copies all in
    // reach and room for them; a kind that pairs while the tray has room; last, a risk.
    const Item* best = nullptr;
    int bestScore = 0;
    for (const Item& item : s.reachable) {
        const int held = tray[item.kind], inReach = reach[item.kind];
        const int needed = 3 - held;  // picks to a triple, this one included
        int score;
        if (held >= 2) score = 1000;
        else if (inReach >= needed && total + needed <= kTraySlots) score = 500 + 50 * held - needed;
        else if (total + 1 <= kRoomyTray) score = 100 + 50 * held + 10 * inReach;
        else score = -1000 + 50 * held + 10 * inReach;
        if (!best || score > bestScore) best = &item, bestScore = score;
    }
    // A waiting triple frees three slots in a moment: better than a risk, or a crowded tray.
    if (merging && total >= 4 && bestScore < 1000) return Wait(0.1);
    if (!best) return Wait(0.1);
    return TapItem(*best);
}

Action Brain::PlayCasual(const Screen& s, const std::map<std::string, int>& tray) {
    auto heldOf = [&](const std::string& kind) {
        auto it = tray.find(kind);
        return it == tray.end() ? 0 : it->second;
    };
    const int total = static_cast<int>(s.tray.size());
    if (std::any_of(tray.begin(), tray.end(), [](const auto& k) { return k.second >= 3; }) && total >= 4)
        return Wait(0.1);
    std::map<std::string, int> inReach;
    for (const Item& item : s.reachable) ++inReach[item.kind];
    // Random among the best there is: a pick that completes a triple, one that pairs with the
    // tray, one of a kind showing twice or more on the heap, any.
    auto rank = [&](const Item& item) {
        const int held = heldOf(item.kind);
        return held >= 2 ? 3 : held == 1 ? 2 : inReach[item.kind] >= 2 ? 1 : 0;
    };
    for (int wanted : {3, 2, 1, 0}) {
        std::vector<const Item*> choice;
        for (const Item& item : s.reachable)
            if (rank(item) == wanted) choice.push_back(&item);
        if (choice.empty()) continue;
        Action a = TapItem(*choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(random_)]);
        a.wait = kCasualGap;
        return a;
    }
    return Wait(0.1);
}

Action Brain::PlayToLose(const Screen& s, const std::map<std::string, int>& tray) {
    auto held = [&](const std::string& kind) {
        auto it = tray.find(kind);
        return it == tray.end() ? 0 : it->second;
    };
    // Kinds not held come first, then kinds held once; a third copy would merge and free slots.
    // With A B B in the tray and B, A, C in reach, C is taken, and without C it is A.
    for (int wanted : {0, 1})
        for (const Item& item : s.reachable)
            if (held(item.kind) == wanted) return TapItem(item);
    // Only thirds in reach: stir the heap, else let them merge and go on filling.
    if (plan_.shuffleTries < 2) return UseProp(s, "Btn_RefreshGet", plan_.shuffleTries);
    if (!s.reachable.empty()) return TapItem(s.reachable.front());
    return Wait(0.1);
}

Action Brain::Result(const Screen& s, const Panel& p) {
    if (!choice_.count(p.id)) choice_[p.id] = player_ == Player::Tester && Chance(0.3) ? 1 : 0;
    if (choice_[p.id] == 1 && PressedOf(p, "Btn_More").count == 0)
        if (const Button* more = Find(s, p, "Btn_More")) return Press(s, p, *more, kButtonGap);
    const char* on = s.lastWon ? "Btn_NextLevel" : "Btn_Reset";
    if (const Button* b = Find(s, p, on)) {
        const Pressed& before = PressedOf(p, on);
        if (before.count == 0 || s.clock - before.last > kRepeat) return Press(s, p, *b, kButtonGap);
    }
    return Wait(0.25);
}

Action Brain::PropOffer(const Screen& s, const Panel& p) {
    // The buy button fades in after a second; a player with the coins waits for it.
    if (s.gold >= kPropPrice && PressedOf(p, "Btn_Gold").count == 0) {
        if (const Button* buy = Find(s, p, "Btn_Gold")) {
            Action a = Press(s, p, *buy, kButtonGap);
            // The balance is worked out ahead of the purchase: 2350 coins give "buy coins=350".
            a.note = "buy coins=" + Seconds(s.gold - kPropPrice);
            return a;
        }
        if (s.clock - firstSeen_[p.id] < 3) return Wait(0.2);
    }
    if (PressedOf(p, "Btn_Voide").count == 0)
        if (const Button* video = Find(s, p, "Btn_Voide")) return Press(s, p, *video, kButtonGap);
    // The smaller value is the time since the later press. At clock 50, with video pressed at 47
    // and gold at 48.5, it is 1.5, so the offer stays open.
    const double sincePress = std::min(s.clock - PressedOf(p, "Btn_Voide").last, s.clock - PressedOf(p, "Btn_Gold").last);
    if (sincePress > kAdAnswer && s.clock - lastAd_ > 2)
        if (const Button* close = Find(s, p, "Btn_Close")) return Press(s, p, *close, kButtonGap);
    return Wait(0.25);
}

Action Brain::GoldClaim(const Screen& s, const Panel& p) {
    if (PressedOf(p, "getBtn").count == 0)
        if (const Button* claim = Find(s, p, "getBtn")) return Press(s, p, *claim, kButtonGap);
    // The claim needs an ad; the coins fly once it closed. Without one, the quit button is the way on.
    const double since = s.clock - PressedOf(p, "getBtn").last;
    // lastAd_ moves on while the overlay is up, so the 3 s count from the last look that saw it.
    if (since > kAdAnswer && s.clock - lastAd_ > 3)
        if (const Button* quit = Find(s, p, "QuitBtn")) return Press(s, p, *quit, kButtonGap);
    return Wait(0.25);
}

Action Brain::Themes(const Screen& s, const Panel& p) {
    if (const Button* unlock = Find(s, p, "Btn_GetBG")) {
        if (PressedOf(p, "Btn_GetBG").count == 0) return Press(s, p, *unlock, kButtonGap);
        if (s.clock - PressedOf(p, "Btn_GetBG").last > kAdAnswer && s.clock - lastAd_ > 2)
            if (const Button* close = Find(s, p, "Btn_PlayADClose")) return Press(s, p, *close, kButtonGap);
        return Wait(0.25);
    }
    if (!choice_.count(p.id)) choice_[p.id] = player_ == Player::Tester && Chance(0.25) ? 1 : 0;
    if (choice_[p.id] == 1) {
        choice_[p.id] = 2;
        std::vector<const Button*> entries;
        for (const Button& b : s.buttons)
            if (b.panel == p.id && b.path.find("/Content/") != std::string::npos) entries.push_back(&b);
        if (!entries.empty()) {
            const size_t i = std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random_);
            return Press(s, p, *entries[i], 0.6);
        }
    }
    if (const Button* close = Find(s, p, "Btn_Close")) return Press(s, p, *close, kButtonGap);
    return Wait(0.25);
}

Action Brain::DailyTasks(const Screen& s, const Panel& p) {
    // The full path goes to PressedOf. With the bare name, one claimed task would make the others
    // look claimed.
    for (const Button& b : s.buttons)
        if (b.panel == p.id && EndsWith(b.path, "Btn_get") && PressedOf(p, b.path).count == 0)
            return Press(s, p, b, kButtonGap);
    if (const Button* close = Find(s, p, "Btn_Close")) return Press(s, p, *close, kButtonGap);
    return Wait(0.25);
}

Action Brain::LevelSelect(const Screen& s, const Panel& p) {
    // Before playing, a look at the daily tasks (claiming what is ready), the leaderboard or the
    // settings; the level select stays open under them.
    static constexpr const char* kDetours[] = {"Btn_Task", "Btn_Rank", "Btn_Menu"};
    if (!choice_.count(p.id)) {
        const double r = std::uniform_real_distribution<double>(0, 1)(random_);
        choice_[p.id] = player_ != Player::Tester ? -1 : r < 0.4 ? 0 : r < 0.6 ? 1 : r < 0.8 ? 2 : -1;
    }
    if (const int detour = choice_[p.id]; detour >= 0 && PressedOf(p, kDetours[detour]).count == 0)
        if (const Button* b = Find(s, p, kDetours[detour])) return Press(s, p, *b, kButtonGap);
    const Pressed& play = PressedOf(p, "Btn_PlayNew");
    // Twice without a level: the middle card is locked; one to the left is open.
    if (play.count >= 2 && PressedOf(p, "Btn_LeftLevel").count == 0)
        if (const Button* left = Find(s, p, "Btn_LeftLevel")) return Press(s, p, *left, kButtonGap);
    if (const Button* b = Find(s, p, "Btn_PlayNew"))
        if (play.count == 0 || s.clock - play.last > kRepeat) return Press(s, p, *b, kButtonGap);
    return Wait(0.25);
}

Action Brain::AnyClose(const Screen& s, const Panel& p) {
    // A plain suffix test, unlike Find: "Btn_Close" and "Btn_PlayADClose" both match. No press is
    // looked up, so the button is tried again at each look while the panel stays.
    for (const Button& b : s.buttons)
        if (b.panel == p.id && b.path.size() >= 5 && b.path.compare(b.path.size() - 5, 5, "Close") == 0)
            return Press(s, p, b, kButtonGap);
    return Wait(0.25);
}

}  // namespace app::autoplay

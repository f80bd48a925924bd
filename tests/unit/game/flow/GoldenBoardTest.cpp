// A golden run: a seeded level of the real game, settled, then played by a fixed tap script
// through the player's input path. Its board (kinds, positions to the hundredth) and its tray
// after every tap are hashed and the hash is pinned in golden/board.txt with the listing it came
// from, so any change to generation, physics, picking or the tray shows here and is taken on
// purpose (see kUpdateHelp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/flow/GameScene.h"
#include "game/level/UIGameMain_Frame.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/systems/StandardSystems.h"
#include "tests/unit/TestResources.h"

namespace flow_test {
namespace {

using namespace GameMain::Runtime;
using Game = ::GameMain::Runtime::GameMain;

// These three values choose the whole run, and the level and seed are printed in the listing, so a
// change to one of them calls for a new pin. kTaps is an upper limit: Play stops earlier when no
// item can be picked.
constexpr int kLevel = 6;
constexpr uint32_t kSeed = 20240611;
constexpr int kTaps = 12;
// Every step of the run uses this one frame length, so simulated time never depends on how fast
// the machine is.
constexpr float kGoldenFrame = 1.0f / 60.0f;
constexpr const char* kPinFile = HEAP_SOURCE_DIR "/tests/unit/game/flow/golden/board.txt";
constexpr const char* kUpdateHelp =
    "If the change is meant (generation, physics, picking, the tray or the level table changed on "
    "purpose), pin the new run in the same commit: HEAP_GOLDEN_UPDATE=1 "
    "build/<preset>/tests/unit_game_flow --gtest_filter='GoldenBoard.*' rewrites "
    "tests/unit/game/flow/golden/board.txt; look at its diff before committing it.";

// Each byte is xored in before the multiplication, and the product wraps at 64 bits, which is
// defined for unsigned types. Reading the text as unsigned char keeps bytes above 127 from being
// sign-extended, so UTF-8 names hash alike on every platform. Both constants belong to the pin:
// another value for either makes the stored hash stale.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Pads to 16 digits, so 3 becomes "0000000000000003" and the text can be compared directly with
// the pinned one.
std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// To the hundredth, with no "-0.00": a position that rounds to zero prints one way.
std::string Rounded(float v) {
    // 1.237 gives 1.24. For -0.004 the rounding yields -0.0, which compares equal to 0.0, so the
    // literal 0.0 is printed instead.
    const double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", r == 0.0 ? 0.0 : r);
    return text;
}

// Sets up the global services for one run and takes them down again, so only one instance may live
// at a time. Play works on the world that the constructor built.
class GoldenRun {
public:
    GoldenRun() {
        // The store is new and in memory, so no saved progress can reach the listing. It is
        // installed before the first ValueData call.
        eng::Prefs::Install(store_.get());
        ValueData::ResetForTests();
        eng::Screen::SetSize(1080, 1920);
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        eng::Resources::AddRoot(heap_test::GeneratedResources());
        eng::Input::Reset();
        world_ = std::make_unique<eng::World>();
        eng::AddStandardSystems(*world_);
        eng::RegisterRenderModule();
        Qel::RegisterFrameworkComponents();
        Qel::QelData::SetNewHandStr("[]");  // the tutorial is done
        std::string error;
        loaded_ = LoadMainScene(*world_, error);
        // A constructor cannot use ASSERT, so the failure is recorded here and loaded_ makes Play
        // return an empty listing.
        EXPECT_TRUE(loaded_) << error;
    }
    ~GoldenRun() {
        // The world goes first, while the panels, resources and store its objects may use still
        // exist. The store is uninstalled in this body because the member that owns it is freed
        // right after it.
        world_.reset();
        Qel::UIManager::Shutdown();
        eng::Input::Reset();
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
        eng::Screen::SetSize(540, 960);
        eng::Prefs::Install(nullptr);
    }

    // The listing the hash is taken of.
    std::string Play() {
        if (!loaded_) return {};
        Qel::UIManager& ui = Qel::UIManager::Instance();
        if (Qel::UIBase* loading = ui.GetCanvas("UILoading")) ui.CloseCanvas(loading);
        Game* game = Game::Instance();
        board_ = game->GenerateObject.Get();
        ValueData::SetCurrentSelectedLevel(kLevel);
        // Seeded after the scene has loaded and directly before the level starts, so random
        // numbers drawn during loading cannot shift the board.
        eng::Random::InitState(kSeed);
        game->StarGame();
        tray_ = eng::Scene::FindObjectOfType<UIGameMain_Frame>();
        if (!board_ || !tray_) {
            ADD_FAILURE() << "no board or no level screen: " << ui.LastError();
            return {};
        }
        // Four seconds are 240 frames. Positions are listed only after them, since a heap still in
        // motion would make the listing depend on the exact moment.
        Seconds(4.0f);  // the heap has settled

        std::ostringstream out;
        out << "level " << kLevel << ", seed " << kSeed << "\nboard\n";
        // The listing keeps the board's own order, so a reordering alone changes the hash. Entries
        // whose item is gone are skipped.
        for (const eng::Ref<InitialObjectItem>& entry : board_->ResidueItem) {
            const InitialObjectItem* item = entry.Get();
            if (!item) continue;
            const eng::Vec3 p = item->transform().position();
            out << "  " << item->ModelName() << " " << Rounded(p.x) << " " << Rounded(p.y) << " " << Rounded(p.z) << "\n";
        }
        for (int tap = 1; tap <= kTaps; ++tap) {
            InitialObjectItem* pick = NextPick();
            if (!pick) break;
            out << "tap " << tap << " " << pick->ModelName() << " ->";
            Tap(*pick);
            Seconds(1.0f);  // the flight, the merge and the slide are over
            for (const eng::Ref<InitialObjectItem>& entry : tray_->Items())
                out << " " << (entry ? entry->ModelName() : "<gone>");
            out << "\n";
        }
        out << "left " << board_->ResidueItem.size() << ", score " << ValueData::CurrentLevelScore() << ", state "
            << static_cast<int>(game->gameState.Var()) << "\n";
        return out.str();
    }

private:
    // Adding 0.5 rounds to the nearest frame count: a quotient of 59.9999 for one second would
    // otherwise be cut to 59 frames.
    void Seconds(float s) { world_->StepFrames(static_cast<int>(s / kGoldenFrame + 0.5f), kGoldenFrame); }

    // The script: the first item in the board's order that a finger reaches at its own screen
    // point and whose kind is in the tray already; without one, the first reachable item.
    InitialObjectItem* NextPick() const {
        // Kinds already in the tray are preferred so that triples form and merges become part of
        // the run. With A in the tray and C, A reachable in that order, C is remembered but A is
        // returned. With an empty tray the first reachable item wins.
        std::vector<std::string> inTray;
        for (const eng::Ref<InitialObjectItem>& entry : tray_->Items())
            if (entry) inTray.push_back(entry->ModelName());
        InitialObjectItem* first = nullptr;
        for (const eng::Ref<InitialObjectItem>& entry : board_->ResidueItem) {
            InitialObjectItem* item = entry.Get();
            if (!item || !Reachable(*item)) continue;
            if (std::find(inTray.begin(), inTray.end(), item->ModelName()) != inTray.end()) return item;
            if (!first) first = item;
        }
        return first;
    }
    // Casts a ray through the item's own screen point and accepts the item only if the ray hits
    // that very object. An item covered at that point by another one fails, although part of it
    // may be visible.
    bool Reachable(const InitialObjectItem& item) const {
        eng::Camera* camera = eng::Camera::main();
        const eng::Ray ray = camera->ScreenPointToRay(eng::Vec3(ScreenOf(item), 0.0f));
        eng::RaycastHit hit;
        return eng::Physics::Raycast(ray, hit, 100.0f, 1 << 8) && hit.gameObject() == item.gameObject();
    }
    // Reachable and Tap both aim through this function, so a tap lands on the point that was
    // tested.
    static eng::Vec2 ScreenOf(const InitialObjectItem& item) {
        const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(item.transform().position());
        return {s.x, s.y};
    }
    void Tap(const InitialObjectItem& item) {
        // The point is taken once, so the release happens where the press did even if the item
        // moves. Press and release each get a frame of their own; injected together, the press
        // would be overwritten before a step could see it.
        const eng::Vec2 at = ScreenOf(item);
        eng::Input::InjectPointer(at, true);
        world_->StepFrames(1, kGoldenFrame);
        eng::Input::InjectPointer(at, false);
        world_->StepFrames(1, kGoldenFrame);
    }

    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world_;
    bool loaded_ = false;
    // Both pointers are borrowed from the world and are set in Play; they must not be used once
    // world_ is reset.
    InitialObjectManager* board_ = nullptr;
    UIGameMain_Frame* tray_ = nullptr;
};

// The pinned file: "hash <16 hex digits>", then the listing.
struct Pin {
    std::string hash;
    std::string listing;
};

Pin ReadPin() {
    Pin pin;
    // A missing file is no special case: both strings stay empty and the hash comparison then
    // fails with the usual message.
    std::ifstream in(kPinFile);
    std::getline(in, pin.hash);
    if (pin.hash.rfind("hash ", 0) == 0) pin.hash = pin.hash.substr(5);
    std::ostringstream rest;
    // Takes everything after the first line with its line breaks, so the text has the same form as
    // the string Play returns.
    rest << in.rdbuf();
    pin.listing = rest.str();
    return pin;
}

// The first line where the run leaves the pinned listing, both sides.
std::string FirstDifference(const std::string& pinned, const std::string& now) {
    std::istringstream a(pinned), b(now);
    std::string left, right;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(a, left));
        const bool moreRight = static_cast<bool>(std::getline(b, right));
        if (!moreLeft && !moreRight) return "the listings are equal (the pinned hash line is stale)";
        if (!moreLeft) left = "<end>";
        if (!moreRight) right = "<end>";
        if (left != right) return "line " + std::to_string(line) + ": pinned \"" + left + "\", now \"" + right + "\"";
    }
}

TEST(GoldenBoard, ASeededLevelSettlesAndPlaysItsTapScriptAsPinned) {
    if (!heap_test::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    std::string listing;
    {
        // Declared before the run and so destroyed after it, which keeps the log lines of the
        // shutdown captured too.
        eng::Log::Capture quiet;  // the level's own log lines
        GoldenRun run;
        listing = run.Play();
    }
    // Stops here before an empty listing from a failed run could be hashed and, in update mode,
    // pinned.
    ASSERT_FALSE(listing.empty());
    const std::string hash = Hex(Fnv1a(listing));
    // The variable only has to exist; its value is not read. An update ends as skipped, so it
    // cannot be taken for a passed comparison.
    if (std::getenv("HEAP_GOLDEN_UPDATE")) {
        std::ofstream(kPinFile) << "hash " << hash << "\n" << listing;
        GTEST_SKIP() << "pinned " << hash << " in " << kPinFile;
    }
    const Pin pin = ReadPin();
    // Only the hash decides. The pinned listing serves to explain a mismatch.
    EXPECT_EQ(hash, pin.hash) << "The golden board run changed: " << FirstDifference(pin.listing, listing) << ".\n"
                              << kUpdateHelp << "\nThe run now:\n"
                              << listing;
}

}  // namespace
}  // namespace flow_test

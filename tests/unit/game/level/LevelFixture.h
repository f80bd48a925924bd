#pragma once
// A world with tweens and silent audio, an in-memory store, the game's resources, a game
// controller with a board, and a level screen built in code: a tray of seven slots one unit
// apart, the texts and bars. Items are plain scene objects with an InitialObjectItem of a given
// kind, registered with the board as live items. Every sound the screen plays lasts 30 s, so
// each play holds its own source and the pool tells what was played.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/AudioManager.h"
#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "game/board/BoardModule.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "hub/EventManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGameMain_Frame.h"
#include "game/level/UIGameMain_FrameItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::Testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// The fixture keeps the resource cache across tests; it is dropped once at the end, while the
// systems its templates touch still exist.
struct DropCachedResources : ::testing::Environment {
    void TearDown() override { eng::Resources::UnloadAll(); }
};
inline ::testing::Environment* const kDropCachedResources =
    ::testing::AddGlobalTestEnvironment(new DropCachedResources);

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = eng::PrefStore::OpenInMemory();
        world_ = MakeWorld(Systems());
        eng::Prefs::Install(store_.get());
        ValueData::ResetForTests();
        // The resource cache stays across tests: item templates take a while to build.
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        // Pictures are built beside the test binary; without them the theme sprites stay empty.
        const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources";
        if (std::filesystem::exists(built / "Themes")) eng::Resources::AddRoot(built.string());
        Qel::RegisterFrameworkComponents();
        RegisterBoardComponents();
        ValueData::SetCurrentSelectedLevel(1);

        MakeController();
        MakeScreen();
        for (const char* name : {"物品合成", "分数增加", "撤回", "voice_good", "voice_great", "voice_excellent", "voice_Amazing",
                                 "voice_unbelievable", "voice_Extraordinary", "voice_Spectacular", "voice_Awesome"})
            Qel::AudioManager::Instance()->AllAudioClip[name] = eng::AudioClip::CreateSilent(name, 30.0f);

        screen->OnOpen(Qel::UIArgs{});
        game->ChangeUnderwy();
        Step(Qel::UIBase::kOpenSeconds + 0.05f);  // the body pops in; slots stand still after it
    }
    void TearDown() override {
        world_.reset();
        Qel::UIManager::Shutdown();
        eng::Resources::ClearRoots();
        eng::Prefs::Install(nullptr);
        ValueData::ResetForTests();
    }

    // The world's systems: tweens and silent audio; no physics, so hand-made items stay where
    // they are put.
    virtual unsigned Systems() const { return eng::kTweenSystem | eng::kAudioSystem; }

    // --- acting ---
    void Step(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world_->Step(kFrame);
    }
    // A live item of `kind` on the board.
    InitialObjectItem* Item(const std::string& kind) {
        eng::SceneObject* object = eng::SceneObject::Create(kind + std::to_string(made_++));
        object->transform().SetPosition({0.0f, 5.0f, 0.0f});
        auto* item = object->AddComponent<InitialObjectItem>();
        item->OnInit(kind, eng::Vec3{0.0f});
        board->AllObjectItems.emplace_back(object);
        board->ResidueItem.emplace_back(item);
        return item;
    }
    // Offers an item as the board's pick does; true when the tray took it.
    bool Pick(InitialObjectItem* item) {
        const size_t before = board->ResidueItem.size();
        board->ClickModelUp(item);
        return board->ResidueItem.size() < before;
    }
    // Picks one item of each kind, left to right, and lets every animation end.
    std::vector<InitialObjectItem*> Fill(const std::vector<std::string>& kinds) {
        std::vector<InitialObjectItem*> items;
        for (const std::string& kind : kinds) {
            items.push_back(Item(kind));
            EXPECT_TRUE(Pick(items.back())) << kind;
        }
        Step(0.6f);
        return items;
    }
    void Merge() { EventManager::Instance()->ModelMergo.Raise(); }

    // --- reading ---
    std::vector<std::string> TrayKinds() const {
        std::vector<std::string> kinds;
        for (const auto& entry : tray->Items()) kinds.push_back(entry ? entry->ModelName() : "<gone>");
        return kinds;
    }
    eng::Vec3 Slot(int i) const { return tray->SlotPosition(i); }
    GameState State() const { return game->gameState.Var(); }
    // How many times a sound was played.
    int Played(const std::string& name) const {
        int count = 0;
        for (const auto& source : Qel::AudioManager::Instance()->mDefaultAudioSource)
            if (source && source->clip() && source->clip()->name() == name) ++count;
        return count;
    }
    std::string TextOf(const eng::Ref<eng::Text>& text) const { return text ? text->text : "<none>"; }

    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::World> world_;
    GameMain* game = nullptr;
    InitialObjectManager* board = nullptr;
    UIGameMain* screen = nullptr;
    UIGameMain_Frame* tray = nullptr;

protected:
    eng::SceneObject* Child(eng::SceneObject* parent, const std::string& name) {
        return eng::SceneObject::Create(name, &parent->transform());
    }
    eng::Text* TextChild(eng::SceneObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<eng::Text>();
    }

private:
    static std::unique_ptr<eng::World> MakeWorld(unsigned systems) {
        auto world = std::make_unique<eng::World>();
        eng::AddStandardSystems(*world, systems);
        return world;
    }
    void MakeController() {
        eng::SceneObject* root = eng::SceneObject::Create("GameMain");
        root->SetActive(false);
        eng::SceneObject* boardObject = eng::SceneObject::Create("Board", &root->transform());
        board = boardObject->AddComponent<InitialObjectManager>();
        eng::SceneObject* leftTop = eng::SceneObject::Create("LeftTop", &root->transform());
        leftTop->transform().SetPosition({-2.0f, 6.0f, 2.0f});
        eng::SceneObject* rightDown = eng::SceneObject::Create("RightDown", &root->transform());
        rightDown->transform().SetPosition({2.0f, 6.0f, -2.0f});
        board->Tran_LeftTop = &leftTop->transform();
        board->Tran_RightDown = &rightDown->transform();
        game = root->AddComponent<GameMain>();
        root->SetActive(true);
        // The controller's start-up opens the loading panel, which would go on to the level
        // select (and leave the level) once its bar is full: these tests stay in the level.
        Qel::UIManager& ui = Qel::UIManager::Instance();
        if (Qel::UIBase* loading = ui.GetCanvas("UILoading")) ui.CloseCanvas(loading);
    }
    void MakeScreen() {
        eng::SceneObject* root = eng::SceneObject::Create("UIGameMain");
        root->SetActive(false);
        eng::SceneObject* body = Child(Child(root, "Mask"), "BG");
        eng::SceneObject* trayObject = Child(body, "Tray");
        trayObject->transform().SetPosition({0.0f, -3.0f, 0.0f});
        for (int k = 0; k < 7; ++k) {
            eng::SceneObject* slot = Child(trayObject, "Slot" + std::to_string(k));
            slot->transform().SetLocalPosition({static_cast<float>(k), 0.0f, 0.0f});
            Child(slot, "Plus")->AddComponent<eng::Image>();
            Child(slot, "GoPos");
            slot->AddComponent<UIGameMain_FrameItem>();
        }
        tray = trayObject->AddComponent<UIGameMain_Frame>();
        screen = root->AddComponent<UIGameMain>();
        screen->Text_Time = TextChild(body, "Text_Time");
        screen->Text_Level = TextChild(body, "Text_Level");
        screen->Text_Score = TextChild(body, "Text_Score");
        screen->Text_Multiple = TextChild(body, "Text_Multiple");
        screen->Img_MultiplePro = Child(body, "Img_MultiplePro")->AddComponent<eng::Image>();
        screen->Img_RewardPro = Child(body, "Img_RewardPro")->AddComponent<eng::Image>();
        for (auto [badge, text, name] : {std::tuple{&screen->GO_TimeNumGet, &screen->Text_TimeNum, "Time"},
                                         std::tuple{&screen->GO_RepealNumGet, &screen->Text_RepealNum, "Repeal"},
                                         std::tuple{&screen->GO_ExpoldeNumGet, &screen->Text_ExplodeNum, "Explode"},
                                         std::tuple{&screen->GO_UndoNumGet, &screen->Text_UndoNum, "Undo"}}) {
            eng::SceneObject* b = Child(body, std::string("GO_") + name);
            *badge = b;
            *text = TextChild(b, "Text");
        }
        root->SetActive(true);
    }

    int made_ = 0;
};

}  // namespace GameMain::Runtime::Testing

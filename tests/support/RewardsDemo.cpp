/*
 * RenderRewardsDemoPicture gives RenderDemoPicture a callback that registers the components, loads
 * the main scene, clears the loading panel away and opens the title bar, after which Show opens
 * the panel picked by name. Registration comes before the scene is loaded, and gold and level are
 * set before the title bar opens. Each branch of Show steps the world itself through Run, so the
 * seconds written there decide which moment the picture catches. When a panel does not open, Show
 * returns false and the callback turns that into an error text.
 */
#include "tests/support/RewardsDemo.h"

#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameScene.h"
#include "game/road/LevelRoad.h"
#include "game/rewards/GetGoldPanel.h"
#include "game/rewards/IconFlyPanel.h"
#include "game/rewards/PointManager.h"
#include "game/rewards/RewardsModule.h"
#include "game/rewards/UICloseAnAccount.h"
#include "game/rewards/UIDrawALotteryOrRaffle.h"
#include "game/screens/ScreensModule.h"
#include "game/screens/UITitle.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/mesh/MeshResources.h"
#include "platform/render/Camera.h"
#include "platform/render/Offscreen.h"
#include "tests/support/DemoPicture.h"

namespace GameMain::Runtime {
namespace {

// Steps `seconds` of 1/60 s frames; only the last one is drawn.
void Run(eng::World& world, float seconds) {
    const float frame = 1.0f / 60.0f;
    int frames = 0;
    // The count rounds up: 0.51 s is 30.6 frames and gives 31, while zero seconds gives none.
    for (float t = 0; t < seconds; t += frame) ++frames;
    eng::StepFramesToPicture(world, frames, frame);
}

// Opens the panel `which` shows; false when it did not open.
bool Show(eng::World& world, const std::string& which) {
    Qel::UIManager& ui = Qel::UIManager::Instance();
    if (which == "wheel") {
        if (!ui.OpenCanvas<UIDrawALotteryOrRaffle>({1})) return false;
        Run(world, 1.6f);
        return true;
    }
    if (which == "flight") {
        if (!ui.PopupOpenCanvas<GetGoldPanel>(80.0f, nullptr)) return false;
        Run(world, 2.2f);
        // The claim panel gets 2.2 s before the coins start, and the picture falls 0.55 s into
        // their flight, so a longer second run would show a later stage of it.
        auto* fly = ui.PopupOpenCanvas<IconFlyPanel>({}, nullptr);
        if (!fly) return false;
        fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), 15, fly->transform().position(),
                                                PointManager::Instance()->goldPoint(true), nullptr, 0.5f));
        Run(world, 0.55f);
        return true;
    }
    if (which == "gold") {
        if (!ui.PopupOpenCanvas<GetGoldPanel>(80.0f, nullptr)) return false;
        Run(world, 2.5f);
        return true;
    }
    // Set before the panel opens, and every name but "lost" counts as a win, so "strip" and names
    // without a branch here show the won result too.
    LevelRoad::IsGameWin = which != "lost";
    UICloseAnAccount* result = ui.OpenCanvas<UICloseAnAccount>();
    if (!result) return false;
    Run(world, 3.2f);
    if (which == "strip") {
        result->RoLlingAwardPlay();
        // Assigned after the roll is started but before another frame runs; the picture then shows
        // the strip 2.4 s into its roll.
        result->MultiplierX = 3;
        Run(world, 2.4f);
    }
    return true;
}

}  // namespace

bool RenderRewardsDemoPicture(const std::string& path, int width, int height, const std::string& which,
                              std::string& error) {
    return RenderDemoPicture(path, width, height, error, [&which](eng::World& world, std::string& error) {
        eng::RegisterMeshLoader();
        RegisterScreenComponents();
        RegisterRewardComponents();
        std::string sceneError;
        // A scene that fails to load only logs a warning, and the panels are still opened and
        // drawn without it.
        if (!LoadMainScene(world, sceneError)) eng::Log::Warning("rewards demo: no main scene (" + sceneError + ")");
        // The scene's start-up opens the loading panel, which would cover the panels shown here.
        if (Qel::UIBase* loading = Qel::UIManager::Instance().GetCanvas("UILoading"))
            Qel::UIManager::Instance().CloseCanvas(loading);
        // Only a main camera above depth -1 is lowered; one at -2 keeps its depth.
        if (eng::Camera* main = eng::Camera::main(); main && main->depth() > -1) main->SetDepth(-1);
        ValueData::SetGold(1250);
        ValueData::SetCurrentSelectedLevel(1);
        Qel::LanguageManager::Instance();
        Qel::UIManager::Instance().OpenCanvas<UITitle>();
        if (Show(world, which)) return true;
        error = "the " + which + " panel did not open: " + Qel::UIManager::Instance().LastError();
        return false;
    });
}

}  // namespace GameMain::Runtime

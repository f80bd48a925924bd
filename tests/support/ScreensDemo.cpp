/*
 * Fills the stored values, builds the title bar and one further screen over the main scene, and
 * steps the world up to the frame that becomes the picture. BuildScreensDemo can also be called
 * alone on a prepared world; it then neither sets values nor runs frames. Without a usable main
 * scene it falls back to a camera on a plain background, so the screens can still be opened.
 */
#include "tests/support/ScreensDemo.h"

#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameScene.h"
#include "game/screens/ScreensModule.h"
#include "game/screens/UILoading.h"
#include "game/screens/UISelectedLevel.h"
#include "game/screens/UITitle.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/mesh/MeshResources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Offscreen.h"
#include "tests/support/DemoPicture.h"

namespace GameMain::Runtime {

namespace {

void MakeEmptyScene() {
    eng::SceneObject* object = eng::SceneObject::Create("Main Camera");
    auto* camera = object->AddComponent<eng::Camera>();
    camera->SetMainCamera(true);
    // The same depth BuildScreensDemo gives a loaded scene's camera, so its later check leaves
    // this one alone.
    camera->SetDepth(-1);
    camera->SetClearFlags(eng::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(eng::Color::FromHex("#6B4FD8"));
}

}  // namespace

void BuildScreensDemo(eng::World& world, const std::string& which) {
    eng::RegisterMeshLoader();
    RegisterScreenComponents();
    std::string error;
    // The load is not even tried without a PhysicsWorld; `error` is then still empty and the
    // warning shows empty brackets.
    if (!eng::PhysicsWorld::Of(&world) || !LoadMainScene(world, error)) {
        eng::Log::Warning("screens demo: no main scene (" + error + "); an empty scene instead");
        MakeEmptyScene();
    }
    // The level select draws between the scene and the UI camera: the scene's camera goes first.
    if (eng::Camera* main = eng::Camera::main(); main && main->depth() > -1) main->SetDepth(-1);
    Qel::LanguageManager::Instance();
    Qel::UIManager& ui = Qel::UIManager::Instance();
    ui.OpenCanvas<UITitle>();
    if (which == "loading") {
        ui.OpenCanvas<UILoading>();
    } else {
        // The scene's start-up opened the loading panel, which would cover the level select.
        if (Qel::UIBase* loading = ui.GetCanvas("UILoading")) ui.CloseCanvas(loading);
        // Any name other than "loading" ends up here, not just "select".
        ui.OpenCanvas<UISelectedLevel>();
    }
}

bool RenderScreensDemoPicture(const std::string& path, int width, int height, const std::string& which,
                              float seconds, std::string& error) {
    return RenderDemoPicture(path, width, height, error, [&which, seconds](eng::World& world, std::string&) {
        // Stored before the screens are built, so the values are in place when the title bar and
        // the level select open.
        ValueData::SetGold(1250);
        ValueData::SetCurrentMaxLevel(5);
        ValueData::SetCurrentSelectedLevel(3);
        BuildScreensDemo(world, which);
        const float frame = 1.0f / 60.0f;
        int frames = 0;
        for (float t = 0; t < seconds; t += frame) ++frames;
        eng::StepFramesToPicture(world, frames, frame);
        return true;
    });
}

}  // namespace GameMain::Runtime

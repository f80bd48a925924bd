#pragma once
// A world for the leaderboard, test panel and bubble tests, built like the app's session: input,
// tweens, the UI event system, a renderer (GL ES into a hidden window when pictures are asked
// for, else the null device), the UI renderer and silent audio; an empty in-memory store; the
// game's authored and generated resources. Taps go through the same input path a finger uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/FrameworkModule.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "platform/app/AppServices.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/unit/PictureReference.h"
#include "tests/unit/TestResources.h"

namespace GameMain::Runtime::Testing {

using heap_test::GeneratedResources;

struct MetaPanelFixture {
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::Window> window;  // only for pictures
    std::unique_ptr<eng::World> world;
    eng::RenderSystem* render = nullptr;
    bool pixels = false;  // a GL context draws the frames

    explicit MetaPanelFixture(bool pictures = false, int width = 1080, int height = 1920) {
        eng::Prefs::Install(store.get());
        ValueData::ResetForTests();
        eng::AppServices::SetDeviceLanguageOverride("en");
        eng::Random::InitState(7);
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        eng::Resources::AddRoot(GeneratedResources());
        eng::RegisterRenderModule();
        Qel::RegisterFrameworkComponents();

        std::unique_ptr<eng::RenderDevice> device;
        if (pictures) {
            std::string error;
            eng::Window::ChooseHeadlessVideoDriver();
            eng::WindowOptions options;
            options.width = width;
            options.height = height;
            options.hidden = true;
            options.vsync = false;
            window = eng::Window::Open(options, error);
            if (window) device = eng::GlesRenderDevice::Create(*window, error);
            pixels = device != nullptr;
        }
        world = std::make_unique<eng::World>();
        eng::Screen::SetSize(window ? window->drawableWidth() : width, window ? window->drawableHeight() : height);
        render = eng::AddStandardSystems(*world, eng::kAllSystems & ~eng::kPhysicsSystem, {std::move(device)}).render;
        Qel::LanguageManager::Instance();
    }
    ~MetaPanelFixture() {
        eng::Input::Reset();
        world.reset();
        Qel::UIManager::Shutdown();
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
        eng::AppServices::ResetState();
        ValueData::ResetForTests();
        eng::Prefs::Install(nullptr);
        window.reset();
    }

    static bool PicturesBuilt() { return std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"); }

    // --- time ---
    void Frame() { world->Step(1.0f / 60.0f); }
    // With pixels only the last frame is drawn: that is the one a picture keeps.
    void Step(float seconds) {
        int frames = 0;
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) ++frames;
        if (pixels) eng::StepFramesToPicture(*world, frames, 1.0f / 60.0f);
        else world->StepFrames(frames, 1.0f / 60.0f);
    }

    // --- the pointer, as a finger ---
    static eng::Vec2 ScreenPoint(const eng::Transform& t) {
        const eng::Canvas* root = t.gameObject()->GetComponentInParent<eng::Canvas>()->rootCanvas();
        return root->WorldToScreen(t.position());
    }
    void Tap(eng::Vec2 p) {
        eng::Input::InjectPointer(p, true);
        Frame();
        eng::Input::InjectPointer(p, false);
        Frame();
    }
    void Tap(const eng::Transform& t) { Tap(ScreenPoint(t)); }
    // Presses at `from`, moves to `to` in a few steps, releases there.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 6) {
        eng::Input::InjectPointer(from, true);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            eng::Input::InjectPointer(from + (to - from) * (static_cast<float>(i) / steps), true);
            Frame();
        }
        eng::Input::InjectPointer(to, false);
        Frame();
    }

    // Writes the last frame to a PNG in the temp folder; the path, or "" without pixels.
    std::string Picture(const std::string& name) {
        if (!pixels) return "";
        const std::string path = heap_test::ScratchPicture(name);
        std::string error;
        if (!render->Screenshot(path, error)) ADD_FAILURE() << error;
        return path;
    }
};

}  // namespace GameMain::Runtime::Testing

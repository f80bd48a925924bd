#pragma once
// A world with tweens and a 1080 x 1920 screen whose resources are the test registry, panels and
// language table (tests/unit/framework/data) over the game's resources; the panel manager, the
// language and the device language are reset afterwards.
#include <gtest/gtest.h>

#include <string>

#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "platform/app/AppServices.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/systems/StandardSystems.h"
#include "platform/tween/TweenSystem.h"

namespace Qel::test {

struct FrameworkFixture {
    eng::World world;
    eng::TweenSystem* tweens = eng::AddStandardSystems(world, eng::kTweenSystem).tweens;

    explicit FrameworkFixture(int width = 1080, int height = 1920, const std::string& language = "en") {
        eng::Screen::SetSize(width, height);
        eng::AppServices::SetDeviceLanguageOverride(language);
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/tests/unit/framework/data");
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        RegisterFrameworkComponents();
    }
    ~FrameworkFixture() {
        UIManager::Shutdown();
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
        eng::AppServices::ResetState();
    }
    void Step(float seconds, float frame = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-4f; t += frame) world.Step(frame);
    }
};

}  // namespace Qel::test

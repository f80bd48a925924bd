#pragma once
// A 1080 x 1920 world with tweens over an in-memory store, the game's resources (authored and
// generated) and a test registry whose loading and level-select rows carry stand-ins that record
// the hand-over to the game flow instead of starting it. Skips when the pictures the templates
// name are not generated.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/UIManager.h"
#include "game/screens/UILoading.h"
#include "game/screens/UISelectedLevel.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/TweenSystem.h"

namespace GameMain::Runtime::test {

// Every hand-over and close request, in order ("close:<panel>", "launch", "start").
inline std::vector<std::string> gJournal;

class TestLoading : public UILoading {
public:
    int launches = 0;

protected:
    void LaunchGame() override {
        ++launches;
        gJournal.push_back("launch");
    }
};

class TestSelectedLevel : public UISelectedLevel {
public:
    int starts = 0;

protected:
    void StartLevel() override {
        ++starts;
        gJournal.push_back("start");
    }
};

class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps whole 1/60 s frames for `seconds`.
    void Step(float seconds);
    // The level-select stand-in opened through the panel manager.
    TestSelectedLevel* OpenLevelSelect(int maxLevel, int selectedLevel);

    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world_;
    std::filesystem::path data_;  // the test registry and the stand-in templates
};

}  // namespace GameMain::Runtime::test

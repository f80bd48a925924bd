/*
 * Checks the wiring AudioExtend puts on a button against a real AudioManager pool, with presses
 * made through onClick.Invoke. The fixture comes first in each test, so that its world exists
 * before objects and sounds are made.
 */
#include "framework/AudioExtend.h"

#include <gtest/gtest.h>

#include "AudioManagerFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace Qel {
namespace {

TEST(AudioExtend, EachPressPlaysTheClickThenRunsTheAction) {
    AudioManagerFixture f;
    eng::Button* button = eng::SceneObject::Create("Btn_Close")->AddComponent<eng::Button>();
    int presses = 0;
    bool clickWasPlaying = false;
    AudioExtend::AddButtonEvent(button, [&] {
        ++presses;
        // Looked at from inside the action, which proves the sound starts before the action runs.
        const auto& pool = AudioManager::Instance()->mDefaultAudioSource;
        clickWasPlaying = !pool.empty() && pool.back()->isPlaying() && pool.back()->clip() &&
                          pool.back()->clip()->name() == "通用按钮";
    });
    button->onClick.Invoke();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(clickWasPlaying);
    // Two frames are 0.2 s, longer than the 0.1 s click, so its source is idle again.
    f.Step(2);
    button->onClick.Invoke();
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(AudioManager::Instance()->mDefaultAudioSource.size(), 1u) << "the ended click's source is reused";
}

TEST(AudioExtend, AMissingButtonIsLoggedAndBindsNothing) {
    AudioManagerFixture f;
    eng::Log::Capture log;
    AudioExtend::AddButtonEvent(nullptr, [] {});
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

}  // namespace
}  // namespace Qel

/*
 * Runs the audio system on SDL's own device path instead of the silent backend that the fixture
 * uses by default. The value of SDL_AUDIODRIVER when an AudioSystem is built decides whether a
 * device opens or the system falls back to silence, so it is set before any fixture exists. World
 * frames are stepped by hand while the dummy driver's mixer follows the wall clock, which is why
 * the playback test sleeps between steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioFixture.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/log/Log.h"

namespace eng {

TEST(AudioDevice, WithoutADeviceTheSystemWarnsOnceAndPlaysSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // The capture has to start before the fixture, because the warning is raised while the system
    // is being built.
    Log::Capture log;
    AudioFixture f(AudioOutput::Device);
    EXPECT_TRUE(f.audio->silent());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device"));
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 0.2f));
    s->Play();
    // One step is 0.1 s, half of the 0.2 s clip, so the source must still be playing after it.
    f.Step(1);
    EXPECT_TRUE(s->isPlaying()) << "the silent backend still times the clip";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// SDL's dummy driver consumes sound in real time without hardware: the mixer path runs for real.
struct DummyDevice : ::testing::Test {
    // Members are built before the test body and destroyed after its locals, so the driver is in
    // place for the whole life of each AudioFixture.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::optional<std::filesystem::path> generated = GeneratedResources();
    std::shared_ptr<AudioClip> Clip(const char* name) {
        std::string error;
        // Dereferences generated without a check, so a test may call Clip only after its skip on a
        // missing folder.
        auto clip = AudioClip::Load((*generated / "Audio" / (std::string(name) + ".ogg")).string(), error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
};

TEST_F(DummyDevice, AClipPlaysOnAMixerChannelUntilTheMixerHasPlayedItOut) {
    if (!generated) GTEST_SKIP() << "no generated sounds beside this build (build the heap_sounds target)";
    AudioFixture f(AudioOutput::Device);
    ASSERT_FALSE(f.audio->silent()) << f.audio->backendName();
    AudioSource* click = f.MakeSource(Clip("通用按钮"));
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    // The mixer plays 0.11 s in real time, on a thread a loaded machine may starve for long:
    // only a mixer still playing after half a minute is stuck.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (click->isPlaying() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        f.Step(1);
    }
    EXPECT_FALSE(click->isPlaying());
}

TEST_F(DummyDevice, MoreVoicesThanChannelsGrowTheMixerAndStopFreesThem) {
    if (!generated) GTEST_SKIP() << "no generated sounds beside this build (build the heap_sounds target)";
    AudioFixture f(AudioOutput::Device);
    ASSERT_FALSE(f.audio->silent());
    std::shared_ptr<AudioClip> music = Clip("背景音效");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) {
        AudioSource* s = f.MakeSource(music);
        s->SetLoop(true);
        s->Play();
        sources.push_back(s);
    }
    // The cast holds only because silent() was asserted false above; a silent system has another
    // backend type.
    auto& backend = static_cast<SdlAudioBackend&>(f.audio->backend());
    EXPECT_GE(backend.channelCount(), 20);
    f.Step(2);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    f.audio->SetPaused(true);
    f.Step(2);
    EXPECT_TRUE(sources.front()->isPlaying());
    f.audio->SetPaused(false);
    for (AudioSource* s : sources) s->Stop();
    // No frame is stepped after the stops, so Stop itself has to give the channels back.
    EXPECT_EQ(backend.aliveCount(), 0u);
}

TEST_F(DummyDevice, OnlyOneSystemHoldsTheDevice) {
    AudioFixture first(AudioOutput::Device);
    ASSERT_FALSE(first.audio->silent());
    Log::Capture log;
    AudioSystem second(AudioOutput::Device);
    EXPECT_TRUE(second.silent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already open"));
}

}  // namespace eng

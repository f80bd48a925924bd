/*
 * Checks how AudioManager shares out its sources, applies the music and effects switches, and
 * caches clips. The tests read its pool and music source directly and move time with f.Step, at
 * 0.1 s a frame, against sounds of 0.1, 1 and 2 s, so expected positions follow from frame counts.
 * Preferences are set before the call that should see them.
 */
#include "framework/AudioManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AudioManagerFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace Qel {
namespace {

int PlayingCount(const AudioManager& m) {
    int n = 0;
    for (const auto& s : m.mDefaultAudioSource) n += s->isPlaying() ? 1 : 0;
    return n;
}

TEST(AudioManagerPool, AnEffectGetsANewSourceOnlyWhenEverySourceIsBusy) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    m.PlaySoundNormal("物品合成");
    m.PlaySoundNormal("物品合成");
    ASSERT_EQ(m.mDefaultAudioSource.size(), 2u);
    f.Step(3);
    // Both 1 s effects are at 0.3 s and still busy, so the click needs a third source.
    m.PlaySoundNormal("通用按钮");
    ASSERT_EQ(m.mDefaultAudioSource.size(), 3u);
    EXPECT_EQ(PlayingCount(m), 3) << "the effects already playing are not cut off";
    EXPECT_NEAR(m.mDefaultAudioSource[0]->time(), 0.3f, 1e-4f);

    f.Step(2);  // the click has ended; the two long effects still play
    m.PlaySoundNormal("通用按钮");
    EXPECT_EQ(m.mDefaultAudioSource.size(), 3u);
    f.Step(10);  // everything has ended
    m.PlaySoundNormal("通用按钮");
    EXPECT_EQ(m.mDefaultAudioSource.size(), 3u);
    EXPECT_TRUE(m.mDefaultAudioSource[2]->isPlaying()) << "the last idle source is the one taken";
    EXPECT_EQ(PlayingCount(m), 1);
}

TEST(AudioManagerPool, EverySourceIsAChildNamedAudioBGOfTheManager) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    // SetInit makes the music source, so that both kinds of source can be checked.
    m.SetInit();
    m.PlaySoundNormal("通用按钮");
    for (eng::AudioSource* s : {m.mBgAudioSource.Get(), m.mDefaultAudioSource.at(0).Get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->gameObject()->name(), "Audio_BG");
        EXPECT_EQ(s->transform().parent(), &m.transform());
    }
}

TEST(AudioManagerSwitches, WithEffectsOffAnEffectStillPlaysAtVolumeZero) {
    AudioManagerFixture f;
    eng::Prefs::SetInt("GameMain_IsVoice", 0);
    AudioManager& m = f.manager();
    m.PlaySoundNormal("物品合成");
    eng::AudioSource* s = m.mDefaultAudioSource.at(0).Get();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume(), 0.0f);
    eng::Prefs::SetInt("GameMain_IsVoice", 1);
    // The first effect is still playing silently, so this one lands in slot 1; its volume comes
    // from the switch as it stands now, not as it was at start-up.
    m.PlaySoundNormal("物品合成");
    EXPECT_EQ(m.mDefaultAudioSource.at(1)->volume(), 1.0f);
}

TEST(AudioManagerSwitches, TurningEffectsOffStopsEveryEffectThatPlays) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    m.PlaySoundNormal("物品合成");
    m.PlaySoundNormal("物品合成");
    m.MuteNormal();
    EXPECT_EQ(PlayingCount(m), 0);
    EXPECT_EQ(m.NormalAudioVolume, 0.0f);
    for (const auto& s : m.mDefaultAudioSource) EXPECT_EQ(s->volume(), 0.0f);
}

TEST(AudioManagerSwitches, MusicOffAtStartUpPlaysSilentlyAndTurningItOnDoesNotRestartIt) {
    AudioManagerFixture f;
    eng::Prefs::SetInt("GameMain_IsMusic", 0);
    AudioManager& m = f.manager();
    m.SetInit();
    // The last two arguments are 0.2 and false; the track loops all the same, and its volume after
    // the resume below is 0.7, not 0.2.
    m.PlaySoundBg("背景音效", 0.2f, false);
    eng::AudioSource* music = m.mBgAudioSource.Get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop()) << "music always loops, whatever the caller passed";
    EXPECT_EQ(music->volume(), 0.0f);
    f.Step(5);
    m.BGResumeMusic();
    EXPECT_FALSE(music->mute());
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);
    // Five frames of 0.1 s were played in silence; a restart would put this at 0.
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    f.Step(20);  // past the 2 s track: it loops
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioManagerSwitches, TurningMusicOffPausesAndMutesTheTrack) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    m.SetInit();
    m.PlaySoundBg("背景音效");
    EXPECT_FLOAT_EQ(m.mBgAudioSource->volume(), 0.7f);
    f.Step(3);
    m.BGPauseMusic();
    EXPECT_FALSE(m.mBgAudioSource->isPlaying());
    EXPECT_TRUE(m.mBgAudioSource->mute());
    EXPECT_EQ(m.mBgAudioSource->volume(), 0.0f);
    // These frames pass while paused and must not count: the position stays at the 0.3 s reached
    // before the pause, where a running track would be at 0.6.
    f.Step(3);
    m.BGResumeMusic();
    EXPECT_TRUE(m.mBgAudioSource->isPlaying());
    EXPECT_NEAR(m.mBgAudioSource->time(), 0.3f, 1e-4f);
}

TEST(AudioManagerSwitches, MusicAskedForBeforeSetInitStillPlays) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    // SetInit has not run, so this call has to make the music source itself.
    m.PlaySoundBg("背景音效");
    ASSERT_TRUE(m.mBgAudioSource);
    EXPECT_TRUE(m.mBgAudioSource->isPlaying());
}

TEST(AudioManagerClips, TheSecondRequestForASoundDoesNotLoadItAgain) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    std::shared_ptr<eng::AudioClip> first = m.AddOrGetAudioClip("物品合成");
    ASSERT_TRUE(first);
    // Gone from disk and from the resource cache: only the manager's own cache can answer.
    std::filesystem::remove(f.root / "Audio" / "物品合成.wav");
    eng::Resources::UnloadAll();
    eng::Log::Capture log;
    // Comparing pointers proves it is the very same clip, not an equal one loaded again.
    EXPECT_EQ(m.AddOrGetAudioClip("物品合成"), first);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(m.AllAudioClip.size(), 1u);
}

TEST(AudioManagerClips, AMissingSoundLogsItsNameEachTimeAndPlaysNothing) {
    AudioManagerFixture f;
    AudioManager& m = f.manager();
    eng::Log::Capture log;
    // A miss is not cached, so the second call searches and logs again. The first call still takes
    // a source and leaves it idle, and the second one reuses it.
    m.PlaySoundNormal("不存在");
    m.PlaySoundNormal("不存在");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    EXPECT_EQ(log.Lines().at(0).text, "要加载的音乐没有在资源中找到：Audio/不存在");
    EXPECT_EQ(m.AllAudioClip.count("不存在"), 0u);
    EXPECT_EQ(PlayingCount(m), 0);
    EXPECT_EQ(m.mDefaultAudioSource.size(), 1u) << "a silent source is idle and taken again";
}

}  // namespace
}  // namespace Qel

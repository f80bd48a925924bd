/*
 * Pins down the playback rules of AudioSource on the silent backend, where sound advances with
 * stepped frames instead of real time. Each step is 0.1 s, so clip lengths are chosen to end on a
 * known frame and results can be stated exactly. A test makes a source through AudioFixture, calls
 * its controls, steps the world, and then reads isPlaying, time or the backend's count of live
 * voices.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/log/Log.h"

namespace eng {

TEST(SilentAudio, ASoundPlaysForItsLengthInFrameTimeThenEnds) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 0.5f));
    s->Play();
    // Four steps reach 0.4 s of the 0.5 s clip; the fifth, after the loop, reaches its end.
    for (int frame = 1; frame <= 4; ++frame) {
        f.Step();
        EXPECT_TRUE(s->isPlaying()) << "frame " << frame;
        EXPECT_NEAR(s->time(), frame * kFrame, 1e-4f);
    }
    f.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.audio->backend().aliveCount(), 0u);
}

TEST(SilentAudio, TimeScaleDoesNotSlowASound) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 0.3f));
    // With scaled time the clock would stand still at zero and the sound would still be playing
    // after three frames.
    f.world.SetTimeScale(0);
    s->Play();
    f.Step(3);
    EXPECT_FALSE(s->isPlaying());
}

TEST(SilentAudio, PausingASourceStopsItsClockUntilUnPause) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 0.5f));
    s->Play();
    f.Step(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Ten frames are 1 s, twice the clip's length, so a clock that kept running would have ended
    // the sound.
    f.Step(10);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    f.Step(2);
    EXPECT_TRUE(s->isPlaying());
    // The fifth frame that counts: two before the pause and three after it make 0.5 s.
    f.Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST(SilentAudio, TheAppInTheBackgroundHoldsEverySoundAndKeepsItPlaying) {
    AudioFixture f;
    AudioSource* music = f.MakeSource(AudioClip::CreateSilent("music", 1.0f), "Music");
    AudioSource* effect = f.MakeSource(AudioClip::CreateSilent("blip", 0.3f), "Effect");
    music->SetLoop(true);
    music->Play();
    effect->Play();
    effect->Pause();  // paused on its own before the app leaves
    f.Step(1);
    f.audio->SetPaused(true);
    // Two seconds pass while held, yet the music must stay at the 0.1 s it had reached before.
    f.Step(20);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.1f, 1e-4f);
    f.audio->SetPaused(false);
    f.Step(1);
    EXPECT_NEAR(music->time(), 0.2f, 1e-4f);
    EXPECT_FALSE(effect->isPlaying()) << "the release must not resume a source paused on its own";
    EXPECT_NEAR(effect->time(), 0.0f, 1e-4f);
}

TEST(SilentAudio, ALoopingSoundWrapsAndNeverEnds) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("music", 0.4f));
    s->SetLoop(true);
    s->Play();
    // 1.1 s into a 0.4 s loop is two full rounds and 0.3 s of the third.
    f.Step(11);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
}

TEST(AudioSource, PlayRestartsStopEndsAndDisablingStops) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 0.5f));
    s->Play();
    f.Step(3);
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    // Three frames before the restart and four after make 0.7 s, longer than the clip, so it is
    // still playing only if Play went back to the start.
    f.Step(4);
    EXPECT_TRUE(s->isPlaying()) << "a restart plays the whole clip again";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // Deactivating the object must end the voice at once, with no frame stepped in between.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.audio->backend().aliveCount(), 0u);
}

TEST(AudioSource, NothingPlaysWithoutAClipOrWithoutAnAudioSystem) {
    AudioFixture f;
    AudioSource* empty = f.MakeSource(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());

    // Create takes no world argument, so the test relies on this newer world being the one that
    // receives the object.
    World bare;  // no AudioSystem
    AudioSource* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::CreateSilent("blip", 1));
    s->Play();
    bare.Step(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, ANewClipStopsTheOneThatPlays) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("a", 1));
    s->Play();
    // Setting a clip only stops the old one; the new clip does not start until Play is called.
    s->SetClip(AudioClip::CreateSilent("b", 1));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clip()->name(), "b");
}

TEST(AudioSource, VolumeIsClampedAndMuteKeepsTheClockRunning) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 0.3f));
    s->SetVolume(1.7f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1);
    EXPECT_EQ(s->volume(), 0.0f);
    s->SetMute(true);
    // Volume is zero and mute is on, yet the sound must still take its three frames to end, so
    // game logic can wait on isPlaying.
    s->Play();
    f.Step(2);
    EXPECT_TRUE(s->isPlaying());
    f.Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, PlayOnADisabledSourceWarnsAndPlaysNothing) {
    AudioFixture f;
    AudioSource* s = f.MakeSource(AudioClip::CreateSilent("blip", 1));
    s->SetEnabled(false);
    // Capturing starts after the source is disabled, so the warning must come from the Play call.
    Log::Capture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled source"));
}

}  // namespace eng

#pragma once
// The game's sound service: one looping music track and any number of short effects, addressed
// by name and loaded on first use from "Audio/<name>" (cached for the run). Effects play on a
// pool of sources that grows by one only when every source is busy; nothing is ever cut off.
// The settings' switches ("GameMain_IsMusic", "GameMain_IsVoice" in the preference store, on
// unless 0) decide whether music and effects are heard. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hub/MonoSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace Qel {

class AudioManager : public GameMain::Runtime::MonoSingleton<AudioManager> {
public:
    // Out of line, so that using the service links in its type registration.
    ~AudioManager() override;

    // --- start-up ---
    // Makes the music source (a child "Audio_BG"); the game calls it once before any music.
    void SetInit();

    // --- music ---
    // Plays `soundName` as the music, always looping at BGAudioVolume (0 with music off); the
    // other two arguments change nothing. A new track replaces the one playing.
    void PlaySoundBg(const std::string& soundName, float volume = 1, bool isLoop = true);
    // The music switch: off pauses and mutes the track, on resumes it where it was.
    void BGPauseMusic();
    void BGResumeMusic();

    // --- effects ---
    // Plays `soundName` once on the last idle pool source, or on a new one when all are busy. With
    // effects off it still plays, at volume 0.
    void PlaySoundNormal(const std::string& soundName);
    // The effects switch: off stops every effect, on restores the pool's volume.
    void MuteNormal();
    void NoMuteNormal();

    // --- clips ---
    // The cached clip, or a fresh load that is cached when found; nullptr for a missing sound.
    std::shared_ptr<eng::AudioClip> AddOrGetAudioClip(const std::string& audioName);
    // Loads "Audio/<name>"; a missing one logs "要加载的音乐没有在资源中找到：Audio/<name>".
    std::shared_ptr<eng::AudioClip> LoadSound(const std::string& sourceAssetsName);

    // --- sources ---
    // A new child object named `audioName` under `parent` (world placement kept) and its source.
    eng::AudioSource* CreateAudioSource(const std::string& audioName, eng::SceneObject* parent);
    // Sets clip, volume and loop, un-mutes and starts from the beginning (no clip: silence).
    void PlaySound(eng::AudioSource* source, std::shared_ptr<eng::AudioClip> clip, float Volume, bool loop);
    void PauseSound(eng::AudioSource* source);   // pauses and mutes
    void ResumeSound(eng::AudioSource* source);  // un-pauses and un-mutes
    void StopSound(eng::AudioSource* source);

    // --- state (read by tests and tools) ---
    eng::Ref<eng::AudioSource> mBgAudioSource;                   // the music source, once SetInit ran
    std::vector<eng::Ref<eng::AudioSource>> mDefaultAudioSource;  // the effect pool, in creation order
    float NormalAudioVolume = 0.7f;  // 1 or 0 from the effects switch at each effect
    float BGAudioVolume = 0.7f;
    std::map<std::string, std::shared_ptr<eng::AudioClip>> AllAudioClip;  // by sound name; only found clips

    static constexpr const char* kSourceName = "Audio_BG";

private:
    static bool MusicOn();
    static bool EffectsOn();
    // The music source, made on demand if SetInit has not run yet.
    eng::AudioSource* MusicSource();
};

}  // namespace Qel

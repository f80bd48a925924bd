/*
 * Plays one music track and a pool of one-shot effects through AudioSource components on child
 * objects of the manager. Both take the same path: the name goes through AddOrGetAudioClip, which
 * calls LoadSound on a miss, and the clip then goes to PlaySound. The music source is kept in
 * mBgAudioSource, while PlaySoundNormal adds to the effect pool on demand. The switches are read
 * from the preferences at each play request and act through the volume, so a switched-off sound
 * still runs. The pause, resume and mute methods act on the sources only and leave the preferences
 * as they are.
 */
#include "framework/AudioManager.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace Qel {

HEAP_COMPONENT(AudioManager);

AudioManager::~AudioManager() = default;

bool AudioManager::MusicOn() { return eng::Prefs::GetInt("GameMain_IsMusic", 1) != 0; }
bool AudioManager::EffectsOn() { return eng::Prefs::GetInt("GameMain_IsVoice", 1) != 0; }

void AudioManager::SetInit() { mBgAudioSource = CreateAudioSource(kSourceName, gameObject()); }

eng::AudioSource* AudioManager::MusicSource() {
    // Music asked for before start-up would otherwise have no source to play on.
    if (!mBgAudioSource) SetInit();
    return mBgAudioSource.Get();
}

eng::AudioSource* AudioManager::CreateAudioSource(const std::string& audioName, eng::SceneObject* parent) {
    eng::SceneObject* object = eng::SceneObject::Create(audioName);
    if (parent) object->transform().SetParent(&parent->transform(), true);
    eng::AudioSource* source = object->GetComponent<eng::AudioSource>();
    return source ? source : object->AddComponent<eng::AudioSource>();
}

std::shared_ptr<eng::AudioClip> AudioManager::AddOrGetAudioClip(const std::string& audioName) {
    if (auto it = AllAudioClip.find(audioName); it != AllAudioClip.end()) return it->second;
    std::shared_ptr<eng::AudioClip> clip = LoadSound(audioName);
    // A failed load is not cached: the next request tries (and logs) again.
    if (clip) AllAudioClip[audioName] = clip;
    return clip;
}

std::shared_ptr<eng::AudioClip> AudioManager::LoadSound(const std::string& sourceAssetsName) {
    eng::RegisterAudioModule();
    const std::string path = "Audio/" + sourceAssetsName;
    std::shared_ptr<eng::AudioClip> clip;
    // Asked first so that a missing sound logs the game's own line only.
    if (!eng::Resources::ResolvePath(path, {".ogg", ".wav"}).empty()) clip = eng::Resources::Load<eng::AudioClip>(path);
    if (!clip) eng::Log::Error("要加载的音乐没有在资源中找到：Audio/" + sourceAssetsName);
    return clip;
}

// Everything is set before Play, so the sound starts with the right volume and looping. The
// un-mute matters for a source that BGPauseMusic or PauseSound left muted.
void AudioManager::PlaySound(eng::AudioSource* source, std::shared_ptr<eng::AudioClip> clip, float Volume, bool loop) {
    if (!source) return;
    source->SetClip(std::move(clip));
    source->SetVolume(Volume);
    source->SetLoop(loop);
    source->SetMute(false);
    source->Play();
}

void AudioManager::PlaySoundBg(const std::string& soundName, float volume, bool isLoop) {
    (void)volume;
    (void)isLoop;
    eng::AudioSource* music = MusicSource();
    // With music off the track still starts, at volume 0, so BGResumeMusic can make it heard by
    // raising the volume.
    PlaySound(music, AddOrGetAudioClip(soundName), MusicOn() ? BGAudioVolume : 0.0f, true);
}

void AudioManager::PlaySoundNormal(const std::string& soundName) {
    // The last idle source in the list wins.
    eng::AudioSource* candidate = nullptr;
    // There is no early exit, so with sources 0 and 2 idle, 2 is taken. An empty Ref is passed
    // over but keeps its place in the list.
    for (const eng::Ref<eng::AudioSource>& each : mDefaultAudioSource) {
        eng::AudioSource* source = each.Get();
        if (source && !source->isPlaying()) candidate = source;
    }
    if (!candidate) {
        candidate = CreateAudioSource(kSourceName, gameObject());
        mDefaultAudioSource.emplace_back(candidate);
    }
    NormalAudioVolume = EffectsOn() ? 1.0f : 0.0f;
    PlaySound(candidate, AddOrGetAudioClip(soundName), NormalAudioVolume, false);
}

void AudioManager::BGPauseMusic() {
    eng::AudioSource* music = MusicSource();
    music->Pause();
    music->SetMute(true);
    music->SetVolume(0);
}

// Undoes all three steps of BGPauseMusic. It does not read the music switch, so call it only when
// music should be heard.
void AudioManager::BGResumeMusic() {
    eng::AudioSource* music = MusicSource();
    music->UnPause();
    music->SetMute(false);
    music->SetVolume(BGAudioVolume);
}

// The stopped sources stay in the pool as idle ones; the next PlaySoundNormal can pick one and
// sets its volume again.
void AudioManager::MuteNormal() {
    for (const eng::Ref<eng::AudioSource>& each : mDefaultAudioSource) {
        eng::AudioSource* source = each.Get();
        if (!source) continue;
        source->Stop();
        NormalAudioVolume = 0;
        source->SetVolume(0);
    }
}

void AudioManager::NoMuteNormal() {
    for (const eng::Ref<eng::AudioSource>& each : mDefaultAudioSource)
        if (eng::AudioSource* source = each.Get()) source->SetVolume(NormalAudioVolume);
}

// Unlike BGPauseMusic this leaves the volume alone, so ResumeSound brings the source back at the
// level it had.
void AudioManager::PauseSound(eng::AudioSource* source) {
    if (!source) return;
    source->Pause();
    source->SetMute(true);
}

void AudioManager::ResumeSound(eng::AudioSource* source) {
    if (!source) return;
    source->UnPause();
    source->SetMute(false);
}

void AudioManager::StopSound(eng::AudioSource* source) {
    if (source) source->Stop();
}

}  // namespace Qel

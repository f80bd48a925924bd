/*
 * Turns a scene object's sound settings into calls on its World's audio backend. The source holds
 * just a voice id and a pause flag; the backend owns the running sound, and is looked up again on
 * each call, so a missing object, World or AudioSystem simply means no sound. Play starts from a
 * clean state by stopping first.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace eng {

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", &AudioSource::clip_);
    r.Field("volume", &AudioSource::volume_);
    r.Field("loop", &AudioSource::loop_);
    r.Field("mute", &AudioSource::mute_);
}

AudioBackend* AudioSource::Backend() const {
    World* world = gameObject() ? gameObject()->world() : nullptr;
    AudioSystem* system = world ? world->GetSystem<AudioSystem>() : nullptr;
    return system ? &system->backend() : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    // Set from code: no resource path to write back into a template.
    clip_.path.clear();
    clip_.asset = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Clamped before storing, so 1.5 is kept as 1. While muted, the backend is still sent 0 and
    // the new level waits for unmuting.
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (AudioBackend* backend = Backend(); backend && voice_ != kNoVoice) backend->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* backend = Backend(); backend && voice_ != kNoVoice) backend->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Play() {
    // Stops before the checks below, so a refused Play also ends the earlier sound.
    Stop();
    AudioBackend* backend = Backend();
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.Play on a disabled source of \"" + gameObject()->name() + "\": enable it first");
        return;
    }
    if (!backend || !clip_.asset) return;
    voice_ = backend->Start(clip_.asset, EffectiveVolume(), loop_);
}

void AudioSource::Pause() {
    AudioBackend* backend = Backend();
    // An ended voice keeps its id here, so the backend is asked; otherwise paused_ could be set
    // for a sound that is over.
    if (!backend || !backend->IsAlive(voice_)) return;
    paused_ = true;
    backend->SetVoicePaused(voice_, true);
}

void AudioSource::UnPause() {
    AudioBackend* backend = Backend();
    if (!paused_ || !backend) return;
    paused_ = false;
    backend->SetVoicePaused(voice_, false);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend(); backend && voice_ != kNoVoice) backend->Stop(voice_);
    voice_ = kNoVoice;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    // A held voice is still alive to the backend, so the pause flag must be tested separately.
    if (voice_ == kNoVoice || paused_) return false;
    const AudioBackend* backend = Backend();
    return backend && backend->IsAlive(voice_);
}

float AudioSource::time() const {
    const AudioBackend* backend = Backend();
    return backend && voice_ != kNoVoice ? backend->Time(voice_) : 0.0f;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng

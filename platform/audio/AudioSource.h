#pragma once
// A sound player on a scene object: one clip at a time, with volume, loop and mute, played
// through the AudioSystem of its World. Disabling the source or its object stops it.
// Template fields: "clip" (resource path, e.g. "Audio/通用按钮"), "volume", "loop", "mute".
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace eng {

class AudioSystem;

class AudioSource : public Component {
public:
    static void Reflect(Reflector& r);

    // --- what plays ---
    const std::shared_ptr<AudioClip>& clip() const { return clip_.asset; }
    // Stops what is playing (as a new clip always does) and keeps `clip` for the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1; applies at once
    bool loop() const { return loop_; }
    void SetLoop(bool loop);  // applies from the next Play
    bool mute() const { return mute_; }
    void SetMute(bool mute);  // applies at once; a muted source still plays (and times) silently

    // --- playing ---
    // Starts the clip from its beginning (again, if it was playing). Without a clip, or without
    // an AudioSystem in the World, nothing plays.
    void Play();
    // Holds the sound where it is; isPlaying() reads false until UnPause.
    void Pause();
    void UnPause();
    void Stop();
    // Started, not ended, not stopped, not paused.
    bool isPlaying() const;
    // Seconds into the clip; 0 when nothing plays.
    float time() const;

    void OnDisable() override;

private:
    AudioBackend* Backend() const;
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId voice_ = kNoVoice;
    bool paused_ = false;  // by Pause, until UnPause, Play or Stop
};

}  // namespace eng

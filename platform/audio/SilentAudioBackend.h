#pragma once
// The backend without output (headless runs, tests, a machine without a sound device): every
// voice stays alive for its clip's length in frame time, so code that waits for a sound to end,
// or picks an idle source, behaves as it would with a device.
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/VoiceClock_internal.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsAlive(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    size_t aliveCount() const override { return voices_.size(); }

    void Advance(double seconds) override;
    void SetAllPaused(bool paused) override { held_ = paused; }

private:
    std::unordered_map<VoiceId, VoiceClock> voices_;
    VoiceId lastId_ = 0;
    bool held_ = false;  // true while the app is in the background: no clock runs
};

}  // namespace eng

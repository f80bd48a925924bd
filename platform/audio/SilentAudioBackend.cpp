/*
 * Plays nothing and keeps one clock per voice: Start adds an entry, Advance moves the clocks and
 * erases those that have run out, and the remaining calls look the id up, so an id that has ended
 * is simply not found.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <iterator>

#include "platform/audio/AudioClip.h"

namespace eng {

VoiceId SilentAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    (void)volume;
    VoiceClock clock;
    // A null clip gets length 0 and cannot loop, so its voice goes at the next Advance that is not
    // held.
    clock.length = clip ? clip->length() : 0;
    clock.loop = loop && clock.length > 0;
    const VoiceId id = ++lastId_;
    voices_.emplace(id, clock);
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::SetVoicePaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    (void)voice;
    (void)volume;
}

bool SilentAudioBackend::IsAlive(VoiceId voice) const { return voices_.count(voice) != 0; }

float SilentAudioBackend::Time(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.Time();
}

void SilentAudioBackend::Advance(double seconds) {
    if (held_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        it->second.Advance(seconds);
        it = it->second.RanOut() ? voices_.erase(it) : std::next(it);
    }
}

}  // namespace eng

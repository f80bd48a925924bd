#pragma once
// What AudioSystem asks of a sound output: voices started from clips, each with a clock. The
// backends: the device (SdlAudioBackend through SDL2_mixer on the desktop, the page's Web Audio in
// the browser) and SilentAudioBackend (no output).
// Main thread only. A VoiceId stays unique for the run; a stale id is ignored, never reused.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class AudioClip;

using VoiceId = uint64_t;  // 0: no voice
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    // --- voices ---
    // Starts `clip` from its beginning; `volume` 0..1. Never fails: a clip the output cannot play
    // still runs on its clock, silently.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Started and not yet ended or stopped (a paused voice is still alive).
    virtual bool IsAlive(VoiceId voice) const = 0;
    // Seconds into the clip (wraps for a looping voice).
    virtual float Time(VoiceId voice) const = 0;
    virtual size_t aliveCount() const = 0;

    // --- the clock ---
    // Advances every unpaused voice by `seconds` of frame time; ends those that ran out.
    virtual void Advance(double seconds) = 0;
    // Holds (true) or releases every voice at once: the app went to the background or came back.
    // Voices paused one by one stay paused on release.
    virtual void SetAllPaused(bool paused) = 0;
};

// Opens the sound device; nullptr and `error` when there is none.
std::unique_ptr<AudioBackend> OpenDeviceAudioBackend(std::string& error);

}  // namespace eng

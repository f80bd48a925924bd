#pragma once
// The World's sound: owns the output backend and runs the voices' clocks from the frame loop
// (unscaled frame time, as a device does not slow down with timeScale). AudioSource components
// play through the AudioSystem of their World; without one they stay silent and never play.
#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/core/World.h"

namespace eng {

enum class AudioOutput {
    Device,  // the default device (SDL2_mixer, or Web Audio in the browser); silent when none opens
    Silent,  // no output, clips still timed (headless runs, tests)
};

class AudioSystem : public WorldSystem {
public:
    // Device: opens the sound device; when that fails, logs one warning with the reason and goes
    // on with the silent backend. Also registers the audio module (RegisterAudioModule).
    explicit AudioSystem(AudioOutput output = AudioOutput::Silent);
    // Takes a backend made elsewhere (tests).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The AudioSystem of the active World, or nullptr.
    static AudioSystem* Active();

    // --- the app's lifecycle ---
    // Holds every sound while the app is in the background (true) and resumes it (false).
    // Clocks stand still while held; sources keep reading as playing.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // --- the output ---
    AudioBackend& backend() { return *backend_; }
    // "silent", "sdl:<driver>" or "webaudio".
    std::string_view backendName() const { return backend_->name(); }
    bool silent() const { return silent_; }

    void BeginFrame() override;

private:
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    bool paused_ = false;
};

}  // namespace eng

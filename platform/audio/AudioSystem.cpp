/*
 * Chooses the output backend once, at construction, and from then on forwards to it: BeginFrame
 * moves the voices' clocks and SetPaused holds or releases them all. BeginFrame keeps calling
 * Advance during a hold; it is the backend that leaves the clocks standing.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace eng {

AudioSystem::AudioSystem(AudioOutput output) {
    RegisterAudioModule();
    if (output == AudioOutput::Device) {
        std::string error;
        if (auto device = OpenDeviceAudioBackend(error)) {
            backend_ = std::move(device);
            // `silent_` starts out true, so a failed open needs no change to it.
            silent_ = false;
            Log::Info("sound output: " + std::string(backend_->name()));
            return;
        }
        // The device has no fallback of its own; the game goes on without sound.
        Log::Warning("no sound device, playing silently: " + error);
    }
    backend_ = std::make_unique<SilentAudioBackend>();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    RegisterAudioModule();
    // A backend handed in may be of either kind, so its actual type decides the flag.
    silent_ = dynamic_cast<SilentAudioBackend*>(backend_.get()) != nullptr;
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Active() {
    World* world = World::Active();
    return world ? world->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    backend_->SetAllPaused(paused);
}

void AudioSystem::BeginFrame() { backend_->Advance(Time::unscaledDeltaTime()); }

}  // namespace eng

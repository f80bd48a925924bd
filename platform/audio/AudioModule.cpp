/*
 * Makes audio sources and clips known to the engine's registries.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"

namespace eng {

void RegisterAudioModule() {
    // The static's initialiser runs the lambda on the first call; later calls find it set and
    // register nothing again.
    static const bool registered = [] {
        ComponentRegistry::Register<AudioSource>("AudioSource");
        Resources::RegisterLoader<AudioClip>({".ogg", ".wav"}, [](const std::string& file, std::string& error) {
            return AudioClip::Load(file, error);
        });
        return true;
    }();
    (void)registered;
}

}  // namespace eng

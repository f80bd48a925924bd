/*
 * Binds a button press to the common click sound followed by the caller's action.
 */
#include "framework/AudioExtend.h"

#include "framework/AudioManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace Qel {

void AudioExtend::AddButtonEvent(eng::Button* btn, std::function<void()> call) {
    if (btn == nullptr) {
        // A panel template without the button its script names.
        eng::Log::Error("AudioExtend.AddButtonEvent: the button is missing");
        return;
    }
    btn->onClick.AddListener([call = std::move(call)] {
        // The sound service is looked up at each press; without one the press is silent but the
        // action still runs.
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundNormal(kClickSound);
        if (call) call();
    });
}

}  // namespace Qel

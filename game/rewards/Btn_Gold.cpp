/*
 * Eases a displayed coin count towards the stored total. UpdateGoldEvent leads to UpdateGoldText,
 * which only sets a new start and target. Update then moves the number a step per frame until it
 * snaps, and idles until the next event.
 */
#include "game/rewards/Btn_Gold.h"

#include <cmath>
#include <cstdlib>

#include "hub/EventManager.h"
#include "game/data/ValueData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(Btn_Gold);

void Btn_Gold::Reflect(eng::Reflector& r) {
    r.Ref("Text", &Btn_Gold::Text);
    r.Ref("Btn", &Btn_Gold::Btn);
}

void Btn_Gold::Awake() {
    if (eng::Text* label = Text.Get()) label->text = "0";
    if (EventManager* hub = EventManager::Instance()) {
        hub->UpdateGoldEvent.Add(this, &Btn_Gold::UpdateGoldText);
        hub_ = hub;
    }
    UpdateGoldText();
}

void Btn_Gold::OnDestroy() {
    if (EventManager* hub = hub_.Get()) hub->UpdateGoldEvent.Remove(this, &Btn_Gold::UpdateGoldText);
}

void Btn_Gold::UpdateGoldText() {
    // Counting starts from what the player sees, so an interrupted count goes on smoothly.
    const eng::Text* label = Text.Get();
    tempNum = label ? static_cast<float>(std::strtol(label->text.c_str(), nullptr, 10)) : tempNum;
    targetNum = ValueData::gold();
    UpdateNum = true;
}

void Btn_Gold::Update() {
    if (!UpdateNum) return;
    tempNum = tempNum + (targetNum - tempNum) * eng::Time::deltaTime() * kSpeed;
    // The gap is signed, so a fall from 100 to 40 passes this test on the first step and lands on
    // 40. For a rise from 0 to 100, a 0.02 s frame moves 6 and leaves 94.
    if (targetNum - tempNum <= kSnap) {
        tempNum = targetNum;
        UpdateNum = false;
    }
    Show();
}

void Btn_Gold::Show() {
    if (eng::Text* label = Text.Get()) label->text = std::to_string(static_cast<long long>(std::llround(tempNum)));
}

}  // namespace GameMain::Runtime

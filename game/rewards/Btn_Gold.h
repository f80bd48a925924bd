#pragma once
// The gold counter on the title bar's coin button: shows the player's coins as a whole number
// and, whenever the total is written, counts towards it. A rise closes the gap by the factor
// e^-3 per second and snaps within 0.001; a fall shows the new total in the next frame.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class EventManager;

class Btn_Gold : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: shows "0", listens to UpdateGoldEvent, starts counting to the stored total.
    void Awake() override;
    void OnDestroy() override;
    // One counting step while UpdateNum.
    void Update() override;

    // Counts from the value now shown to ValueData::gold().
    void UpdateGoldText();

    // --- set in the template ---
    eng::Ref<eng::Text> Text;    // the counted value
    eng::Ref<eng::Button> Btn;   // the coin button (carried, not driven here)

    // --- counting ---
    float tempNum = 0;     // the value shown
    float targetNum = 0;   // the value counted towards
    bool UpdateNum = false;  // true while tempNum has not reached targetNum

    static constexpr float kSpeed = 3;        // share of the gap closed per second
    static constexpr float kSnap = 0.001f;    // a gap this small is closed at once

private:
    void Show();
    eng::Ref<EventManager> hub_;  // the hub listened to, for leaving it
};

}  // namespace GameMain::Runtime

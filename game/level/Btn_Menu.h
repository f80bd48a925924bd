#pragma once
// A settings button for any screen: at creation it takes the first button among its children
// (itself included) and makes it open the settings panel, with the click sound.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace eng {
class Button;
}

namespace GameMain::Runtime {

class Btn_Menu : public eng::Component {
public:
    void Awake() override;
    // Opens UISetting.
    void OnMenuClick();

    eng::Ref<eng::Button> Btn;  // found at creation; empty when there is none
};

}  // namespace GameMain::Runtime

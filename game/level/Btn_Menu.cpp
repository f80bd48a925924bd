/*
 * Wires a button found at creation to the settings panel; the click handler holds a reference to
 * the component, so a click arriving after its destruction does nothing, and the panel is opened
 * by its name.
 */
#include "game/level/Btn_Menu.h"

#include "framework/AudioExtend.h"
#include "framework/UIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(Btn_Menu);

void Btn_Menu::Awake() {
    Btn = gameObject()->GetComponentInChildren<eng::Button>(true);
    eng::Ref<Btn_Menu> self = ref<Btn_Menu>();
    Qel::AudioExtend::AddButtonEvent(Btn.Get(), [self] {
        if (Btn_Menu* menu = self.Get()) menu->OnMenuClick();
    });
}

void Btn_Menu::OnMenuClick() { Qel::UIManager::Instance().OpenCanvas("UISetting", Qel::UIArgs{}); }

}  // namespace GameMain::Runtime

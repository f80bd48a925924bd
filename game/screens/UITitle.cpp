/*
 * Registers the title bar's component type and exposes its gold counter reference to the template
 * by name.
 */
#include "game/screens/UITitle.h"

#include "game/rewards/Btn_Gold.h"
#include "platform/core/ComponentRegistry.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UITitle);

void UITitle::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_Gold", &UITitle::Btn_Gold);
}

}  // namespace GameMain::Runtime

#pragma once
// The title bar: open for the whole run, over every screen, carrying the gold counter. It has
// no behaviour of its own beyond the panel base.
#include "framework/UIBase.h"
#include "platform/core/Ref.h"

namespace GameMain::Runtime {

class Btn_Gold;

class UITitle : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    eng::Ref<::GameMain::Runtime::Btn_Gold> Btn_Gold;  // the gold counter; set in the template
};

}  // namespace GameMain::Runtime

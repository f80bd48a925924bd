#include "game/rewards/PointManager.h"

#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "game/rewards/Btn_Gold.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(PointManager);

PointManager::~PointManager() = default;

eng::Vec3 PointManager::goldPoint(bool isUICamera) {
    // The title bar is a screen above this floor: its one counter is found among its children
    // (hidden ones too).
    Qel::UIBase* title = Qel::UIManager::Instance().GetCanvas("UITitle");
    const Btn_Gold* counter = title ? title->gameObject()->GetComponentInChildren<Btn_Gold>(true) : nullptr;
    if (!counter) return eng::Vec3{0.0f};
    const eng::Vec3 p = counter->transform().position();
    if (isUICamera) return p;
    eng::Camera* ui = Qel::UIManager::Instance().UICamera();
    eng::Camera* main = eng::Camera::main();
    if (!ui || !main) return p;
    // The screen point's depth is carried over unchanged, as the coins' own conversions do.
    return main->ScreenToWorldPoint(ui->WorldToScreenPoint(p));
}

}  // namespace GameMain::Runtime

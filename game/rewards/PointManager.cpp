/*
 * Finds the gold counter through the open title bar on each call, so no position is kept that
 * could go stale.
 */
#include "game/rewards/PointManager.h"

#include "framework/UIManager.h"
#include "game/rewards/Btn_Gold.h"
#include "game/screens/UITitle.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(PointManager);

PointManager::~PointManager() = default;

eng::Vec3 PointManager::goldPoint(bool isUICamera) {
    auto* title = dynamic_cast<UITitle*>(Qel::UIManager::Instance().GetCanvas("UITitle"));
    const Btn_Gold* counter = title ? title->Btn_Gold.Get() : nullptr;
    // Without a title bar or its counter the answer is the world origin, which callers cannot tell
    // from a real point.
    if (!counter) return eng::Vec3{0.0f};
    const eng::Vec3 p = counter->transform().position();
    if (isUICamera) return p;
    eng::Camera* ui = Qel::UIManager::Instance().UICamera();
    eng::Camera* main = eng::Camera::main();
    // With either camera missing, the UI point is returned unconverted.
    if (!ui || !main) return p;
    // The screen point's depth is carried over unchanged, as the coins' own conversions do.
    return main->ScreenToWorldPoint(ui->WorldToScreenPoint(p));
}

}  // namespace GameMain::Runtime

#include "game/level/UIGameMain_FrameItem.h"

#include "game/core/EventManager.h"
#include "game/screens/ThemeManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(UIGameMain_FrameItem, "UIGameMain_FrameItem");

void UIGameMain_FrameItem::Awake() {
    if (eng::Transform* plus = transform().Find("Plus")) Img_Plus = plus->gameObject()->GetComponent<eng::Image>();
    Tran_GoPos = transform().Find("GoPos");
    if (!Img_Plus) eng::Log::Warning("UIGameMain_FrameItem: slot \"" + gameObject()->name() + "\" has no Image at Plus");
    if (EventManager* hub = EventManager::Instance()) {
        hub->UpdateCurTheme.Add(this, &UIGameMain_FrameItem::OnOpen);
        hub_ = hub;
    }
}

void UIGameMain_FrameItem::OnDestroy() {
    if (EventManager* hub = hub_.Get()) hub->UpdateCurTheme.Remove(this, &UIGameMain_FrameItem::OnOpen);
}

eng::Vec3 UIGameMain_FrameItem::GoPos() const {
    if (const eng::Transform* anchor = Tran_GoPos.Get()) return anchor->position();
    return transform().position();
}

void UIGameMain_FrameItem::OnOpen() {
    eng::Image* image = Img_Plus.Get();
    if (!image) return;
    if (ThemeManager* themes = ThemeManager::Instance()) image->SetSprite(themes->CurrentItem().Plus);
}

}  // namespace GameMain::Runtime

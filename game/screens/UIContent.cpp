/*
 * Fills a page from the codes passed at opening, then corrects its layout over the following
 * frames. Init wires the close button, and OnOpen fills both labels before it starts the layout
 * routine, so the rebuilds work on the new text. Closing goes through UIManager.
 */
#include "game/screens/UIContent.h"

#include <string>

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UIContent);

namespace {

// Leaves the label as it is when the argument is absent or not a string, or when there is no
// language manager.
void ShowCode(const eng::Ref<eng::Text>& text, const Qel::UIArgs& obj, size_t index) {
    eng::Text* label = text.Get();
    const std::string* code = obj.size() > index ? obj[index].As<std::string>() : nullptr;
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    if (label && code && language) label->text = language->GetText(*code);
}

}  // namespace

void UIContent::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Rect", &UIContent::Rect);
    r.Ref("Text_Content", &UIContent::Text_Content);
    r.Ref("Text_Title", &UIContent::Text_Title);
    r.Ref("Btn_Close", &UIContent::Btn_Close);
}

void UIContent::Init() {
    Qel::UIBase::Init();
    eng::Ref<UIContent> self = ref<UIContent>();
    Qel::AudioExtend::AddButtonEvent(Btn_Close.Get(), [self] {
        if (UIContent* panel = self.Get()) panel->OnCloseClick();
    });
}

void UIContent::OnOpen(const Qel::UIArgs& obj) {
    Qel::UIBase::OnOpen(obj);
    ShowCode(Text_Content, obj, 0);
    ShowCode(Text_Title, obj, 1);
    LayoutRect(Rect.Get());
}

void UIContent::LayoutRect(eng::RectTransform* rect) {
    // An inactive panel starts no routine, so a call made then is dropped, not postponed.
    if (rect && gameObject()->activeInHierarchy()) StartRoutine(ILayoutRect(rect->ref<eng::RectTransform>()));
}

eng::Routine UIContent::ILayoutRect(eng::Ref<eng::RectTransform> rect) {
    for (int i = 0; i < kLayoutFrames; ++i) {
        co_await eng::WaitForEndOfFrame{};
        // The reference is resolved again after each wait, so a rect destroyed in between is
        // skipped.
        if (eng::RectTransform* target = rect.Get()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(target);
    }
}

void UIContent::OnCloseClick() { Qel::UIManager::Instance().CloseCanvas(this); }

}  // namespace GameMain::Runtime

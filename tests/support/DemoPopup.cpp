/*
 * Connects a panel's controls to the panel, tip and language managers. Awake adds the listeners
 * that carry clicks and choices out; OnOpen works the other way and sets the drop-down from the
 * current language. Both index kLanguages, so a row stands for the same language in each
 * direction.
 */
#include "tests/support/DemoPopup.h"

#include <array>

#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "framework/UITip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"

namespace Qel {

HEAP_COMPONENT(DemoPopup);

namespace {
// The drop-down's rows, in the order of its options.
constexpr std::array kLanguages{SystemLanguage::ChineseSimplified, SystemLanguage::English};
}  // namespace

void DemoPopup::Reflect(eng::Reflector& r) {
    UIBase::Reflect(r);
    r.Ref("Btn_Close", &DemoPopup::Btn_Close);
    r.Ref("Btn_Tip", &DemoPopup::Btn_Tip);
    r.Ref("Drop_Language", &DemoPopup::Drop_Language);
}

void DemoPopup::Awake() {
    UIBase::Awake();
    // The listener keeps this reference instead of `this` and resolves it on each click, so it
    // does nothing once the panel no longer resolves.
    eng::Ref<DemoPopup> self = ref<DemoPopup>();
    if (eng::Button* close = Btn_Close.Get()) {
        close->onClick.AddListener([self] {
            if (DemoPopup* panel = self.Get()) UIManager::Instance().CloseCanvas(panel);
        });
    }
    if (eng::Button* tip = Btn_Tip.Get()) {
        tip->onClick.AddListener([] {
            if (UITip* layer = UITip::Instance()) layer->Open(LanguageManager::Instance()->GetText(kTipCode));
        });
    }
    if (eng::Dropdown* drop = Drop_Language.Get()) {
        drop->onValueChanged.AddListener([](int index) {
            if (index >= 0 && index < static_cast<int>(kLanguages.size()))
                LanguageManager::Instance()->ChangeCurrentLanguage(kLanguages[index]);
        });
    }
}

void DemoPopup::OnOpen() {
    eng::Dropdown* drop = Drop_Language.Get();
    if (!drop) return;
    const std::string column = LanguageManager::Instance()->LanguageCustomType;
    // Setting without notifying keeps the listener from changing the language again just because
    // it is being shown. If no row has the current column, the drop-down keeps its value.
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (LanguageManager::Instance()->ColumnOf(kLanguages[i]) == column) drop->SetValueWithoutNotify(static_cast<int>(i));
}

}  // namespace Qel

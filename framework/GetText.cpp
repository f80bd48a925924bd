/*
 * Keeps one Text showing the table entry for strCode: Start finds the Text, draws once and
 * subscribes Refresh to the hub, each language change runs Refresh again, and OnDestroy
 * unsubscribes.
 */
#include "framework/GetText.h"

#include "framework/LanguageManager.h"
#include "hub/EventManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace Qel {

HEAP_COMPONENT(GetText);

void GetText::Reflect(eng::Reflector& r) { r.Field("strCode", &GetText::strCode); }

void GetText::Start() {
    text = GetComponent<eng::Text>();
    if (!text) eng::Log::Error("GetText: \"" + gameObject()->name() + "\" has no Text to show " + strCode + " on");
    Refresh();
    if (auto* hub = GameMain::Runtime::EventManager::Instance()) {
        hub->ChangeCurLanguage.Add(this, &GetText::Refresh);
        hub_ = hub;
    }
}

void GetText::OnDestroy() {
    // Uses the hub remembered by Start, so an object destroyed before Start ran has nothing to
    // remove.
    if (auto* hub = hub_.Get()) hub->ChangeCurLanguage.Remove(this, &GetText::Refresh);
}

void GetText::Refresh() {
    eng::Text* target = text.Get();
    if (!target) return;
    if (LanguageManager* languages = LanguageManager::Instance()) target->text = languages->GetText(strCode);
}

}  // namespace Qel

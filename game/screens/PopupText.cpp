/*
 * Shows a text that cycles through its full stops for as long as the object stays active.
 */
#include "game/screens/PopupText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(PopupText);

void PopupText::Reflect(eng::Reflector& r) { r.Ref("Text_loading", &PopupText::Text_loading); }

void PopupText::Open() {
    gameObject()->SetActive(true);
    transform().SetAsLastSibling();
    StartRoutine(ILoadingShow());
}

void PopupText::Close() {
    gameObject()->SetActive(false);
    transform().SetAsFirstSibling();
}

eng::Routine PopupText::ILoadingShow() {
    // The loop has no exit of its own; it runs until the object is deactivated.
    while (true) {
        // Restarting from kBase stops the text growing: four stops stand from 1.5 s to 2 s, then
        // one again.
        Str_Content = kBase;
        if (eng::Text* text = Text_loading.Get()) text->text = Str_Content;
        co_await eng::WaitForSeconds{kStepSeconds};
        for (int i = 0; i < 3; ++i) {
            Str_Content += '.';
            if (eng::Text* text = Text_loading.Get()) text->text = Str_Content;
            co_await eng::WaitForSeconds{kStepSeconds};
        }
    }
}

}  // namespace GameMain::Runtime

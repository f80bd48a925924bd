#pragma once
// What the tip layer shows now, for tests that check a press was answered with a tip.
#include <string>
#include <vector>

#include "framework/UITip.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace heap_test {

// The texts of the tips on show, oldest first.
inline std::vector<std::string> TipsShown() {
    std::vector<std::string> texts;
    if (Qel::UITip* tips = Qel::UITip::Instance())
        for (const eng::Ref<eng::SceneObject>& tip : tips->CurTipQueue)
            if (tip && tip->activeInHierarchy())
                if (auto* text = tip->GetComponentInChildren<eng::Text>(true)) texts.push_back(text->text);
    return texts;
}

}  // namespace heap_test

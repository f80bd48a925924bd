#pragma once
// A drop-down list: a tap opens a list of text options below the control (above it when the
// screen ends first); a tap on an option selects it, shows it in the caption and notifies
// onValueChanged; a tap anywhere else closes the list unchanged. The list is built on each
// opening as the last child of the root canvas, so it draws and catches taps over the panel.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class SceneObject;
class Text;

class Dropdown : public Selectable, public PointerClickHandler {
public:
    static void Reflect(Reflector& r);
    void OnEnable() override;
    void OnDisable() override;

    // --- options ---
    std::vector<std::string> options;
    void AddOptions(const std::vector<std::string>& more);
    // Drops every option; the value becomes 0.
    void ClearOptions();

    // --- value: the index of the selected option ---
    int value() const { return value_; }
    // Clamped to the options; notifies onValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the selected option's text in the caption.
    void RefreshShownValue();
    UiEvent<int> onValueChanged;

    // --- the list ---
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list (tests and the drive mode click its rows "Item 0", "Item 1"...), or nullptr.
    SceneObject* listObject() const { return list_.Get(); }

    // --- look (template fields) ---
    Ref<Text> captionText;          // shows the selected option
    AssetRef<Sprite> listSprite;    // sliced background of the list; plain colour without
    Color listColor = Color::FromHex("#FFF6E6");
    Color itemColor = Color::Clear();               // rows not selected
    Color selectedColor = Color::FromHex("#FFE58A");  // the selected row
    Color itemTextColor = Color::FromHex("#4A3426");
    float itemHeight = 110;  // canvas units per row
    float fontSize = 44;

    void OnPointerClick(PointerEventData& e) override;

private:
    void Select(int index);
    int value_ = 0;
    Ref<SceneObject> list_;  // alive while expanded
};

}  // namespace eng

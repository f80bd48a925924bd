/*
 * Keeps a selected index in step with a caption and builds a temporary list of rows to choose
 * from. Show creates the list under the root canvas, and its buttons call back into Hide or
 * Select. Selecting closes the list, then goes through SetValue, which clamps, refreshes the
 * caption and notifies on a change. The reference to the list is the only record of being open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

HEAP_COMPONENT(Dropdown);

namespace {
constexpr float kListPadding = 12;  // canvas units around the rows

// Makes the object fill its parent: anchors on opposite corners with a zero size delta give the
// parent's own rect.
RectTransform* Stretched(SceneObject& o) {
    RectTransform* rt = o.AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}
}  // namespace

void Dropdown::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("options", &Dropdown::options);
    r.Field("value", &Dropdown::value_);
    r.Ref("captionText", &Dropdown::captionText);
    r.Field("listSprite", &Dropdown::listSprite);
    r.Field("listColor", &Dropdown::listColor);
    r.Field("itemColor", &Dropdown::itemColor);
    r.Field("selectedColor", &Dropdown::selectedColor);
    r.Field("itemTextColor", &Dropdown::itemTextColor);
    r.Field("itemHeight", &Dropdown::itemHeight);
    r.Field("fontSize", &Dropdown::fontSize);
}

void Dropdown::OnEnable() { RefreshShownValue(); }

// The list hangs under the canvas, not under the control: it must not outlive the control's showing.
void Dropdown::OnDisable() { Hide(); }

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // The value may point at an option only now: after ClearOptions, index 0 gets its text here.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and value 2, asking for 7 yields 2 again and
    // notifies no one.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    // The empty case comes first because std::clamp is undefined when its upper bound, here -1, is
    // below the lower.
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    // Options is public and the value is also a reflected field, so the index can be out of range
    // here; the caption is then blank.
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Select(int index) {
    // Closed before the value changes, so listeners already see the dropdown as collapsed.
    Hide();
    SetValue(index);
}

void Dropdown::Show() {
    // Keeps it to one list at a time, as list_ can track only one.
    if (IsExpanded() || !isActiveAndEnabled()) return;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) {
        Log::Warning("Dropdown \"" + gameObject()->name() + "\": needs a RectTransform under a canvas to show its list");
        return;
    }
    Canvas* root = canvas->rootCanvas();
    SceneObject* list = SceneObject::Create("Dropdown List", &root->transform());
    RectTransform* listRect = Stretched(*list);
    list_ = list->ref();

    // A transparent full-canvas blocker under the rows: a tap beside the list closes it.
    SceneObject* blocker = SceneObject::Create("Blocker", &list->transform());
    // Created before the rows, because later siblings draw over earlier ones.
    Stretched(*blocker);
    // A clear image still catches taps: the raycast tests the rect and flags, not the colour.
    blocker->AddComponent<Image>()->color = Color::Clear();
    Button* blockerButton = blocker->AddComponent<Button>();
    blockerButton->pressFeedback = false;
    // The callbacks look the dropdown up at tap time and do nothing if it is gone.
    Ref<Dropdown> weakSelf = ref<Dropdown>();
    blockerButton->onClick.AddListener([weakSelf] {
        if (Dropdown* d = weakSelf.Get()) d->Hide();
    });

    // Below the control, or above it when the bottom of the canvas comes first.
    const float width = self->rect().width;
    // Four options at the default height need 4 * 110 + 24 = 464 units.
    const float height = itemHeight * static_cast<float>(options.size()) + 2 * kListPadding;
    Vec3 corners[4];
    self->GetWorldCorners(corners);
    // Midpoint of the control's bottom edge, in the list's space so that it compares with the
    // list's rect.
    const Vec3 bottom = list->transform().InverseTransformPoint((corners[0] + corners[3]) * 0.5f);
    const Vec3 top = list->transform().InverseTransformPoint((corners[1] + corners[2]) * 0.5f);
    const Rect area = listRect->rect();
    // In an area from -960 to 960, a bottom at -600 with height 464 would reach -1064, so the list
    // goes above if it fits there. When neither side has room it opens downwards.
    const bool downwards = bottom.y - height >= area.yMin() || top.y + height > area.yMax();

    SceneObject* rows = SceneObject::Create("Rows", &list->transform());
    RectTransform* rowsRect = rows->AddComponent<RectTransform>();
    // The pivot sits on the edge that touches the control, so the list grows away from it.
    rowsRect->SetPivot({0.5f, downwards ? 1.0f : 0.0f});
    rowsRect->SetSizeDelta({width, height});
    rows->transform().SetLocalPosition(downwards ? bottom : top);
    Image* background = rows->AddComponent<Image>();
    background->sprite = listSprite;
    background->type = listSprite ? ImageType::Sliced : ImageType::Simple;
    background->color = listColor;

    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        SceneObject* row = SceneObject::Create("Item " + std::to_string(i), &rows->transform());
        RectTransform* rowRect = row->AddComponent<RectTransform>();
        rowRect->SetAnchorMin({0, 1});
        rowRect->SetAnchorMax({1, 1});
        rowRect->SetPivot({0.5f, 1});
        // The width is relative to the stretched anchors: -24 leaves 12 units free on each side.
        rowRect->SetSizeDelta({-2 * kListPadding, itemHeight});
        // Rows count down from the top edge: by default row 2 starts at -12 - 220 = -232.
        rowRect->SetAnchoredPosition({0, -kListPadding - itemHeight * static_cast<float>(i)});
        row->AddComponent<Image>()->color = i == value_ ? selectedColor : itemColor;
        Button* button = row->AddComponent<Button>();
        button->pressFeedback = false;
        // The index is captured by value, so each row keeps its own after the loop moves on.
        button->onClick.AddListener([weakSelf, i] {
            if (Dropdown* d = weakSelf.Get()) d->Select(i);
        });

        SceneObject* label = SceneObject::Create("Text", &row->transform());
        Stretched(*label);
        Text* text = label->AddComponent<Text>();
        text->text = options[i];
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    if (SceneObject* list = list_.Get()) SceneObject::Destroy(list);
    // Makes IsExpanded false on return, whenever the object itself goes away.
    list_.Reset();
}

}  // namespace eng

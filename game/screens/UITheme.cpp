/*
 * Shows the themes as a grid, lets the player pick an unlocked one and offers a video for a locked
 * one. Init builds the entries once through CrateTheme, which fills the maps of marks that
 * ShowSelection and ChangeUnlock later walk. A tap reaches ThemeItemClick, which either changes
 * selectedType or opens the popup for PlayAdThemeType; OnGetBGClick unlocks that theme and sends
 * it through ThemeItemClick again. The pick stays in selectedType until OnClose stores it.
 */
#include "game/screens/UITheme.h"

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/TweenerCanvasGroup.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/rewards/AdAsk.h"
#include "game/road/LevelRoad.h"
#include "game/screens/ThemeManager.h"
#include "hub/ComponentExtend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AppflysManager.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UITheme);

namespace {

// Linear search through the stored list of theme values; a theme that is not in it counts as
// locked.
bool Unlocked(ThemeType type) {
    for (int value : ValueData::HavaAccessTheme())
        if (value == static_cast<int>(type)) return true;
    return false;
}

// Tolerates an empty reference, which the maps hold when an entry has the named child but no Image
// on it.
void ShowMark(const eng::Ref<eng::Image>& image, bool on) {
    if (eng::Image* mark = image.Get()) mark->gameObject()->SetActive(on);
}

}  // namespace

void UITheme::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_Close", &UITheme::Btn_Close);
    r.Ref("Tran_Content", &UITheme::Tran_Content);
    r.Ref("Template_Item", &UITheme::Template_Item);
    r.Ref("Go_PlayAD", &UITheme::Go_PlayAD);
    r.Ref("Img_PlayADBG", &UITheme::Img_PlayADBG);
    r.Ref("Btn_PlayADClose", &UITheme::Btn_PlayADClose);
    r.Ref("Btn_GetBG", &UITheme::Btn_GetBG);
    r.Field("Columns", &UITheme::Columns);
    r.Field("CellSize", &UITheme::CellSize);
}

// Codes run consecutively from 20017 in enum order, so value 0 gives "20017" and value 3 gives
// "20020". Reordering ThemeType would therefore mix up the names.
std::string UITheme::NameCode(ThemeType type) { return std::to_string(20017 + static_cast<int>(type)); }

void UITheme::Init() {
    Qel::UIBase::Init();
    // The fade component is added if the button lacks one, so the template need not carry it.
    if (eng::Button* close = Btn_PlayADClose.Get()) TCAdClose = ComponentExtend::GetOrAddComponent<Qel::TweenerCanvasGroup>(close);
    CrateTheme();
    LevelRoad::AddGamePauseUI(this);
    eng::Ref<UITheme> self = ref<UITheme>();
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UITheme::*handler)()) {
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UITheme* panel = self.Get()) (panel->*handler)();
        });
    };
    bind(Btn_Close, &UITheme::OnCloseCLick);
    bind(Btn_PlayADClose, &UITheme::OnPlayAdCloseCLick);
    bind(Btn_GetBG, &UITheme::OnGetBGClick);
    // Hidden only after CrateTheme has made its copies, so the template itself does not show up as
    // an extra entry.
    if (eng::SceneObject* item = Template_Item.Get()) item->SetActive(false);
    if (eng::SceneObject* popup = Go_PlayAD.Get()) popup->SetActive(false);
}

void UITheme::CrateTheme() {
    eng::SceneObject* entry = Template_Item.Get();
    eng::Transform* content = Tran_Content.Get();
    if (!entry || !content) {
        eng::Log::Error("UITheme: the template needs Template_Item and Tran_Content");
        return;
    }
    ThemeManager* themes = ThemeManager::Instance();
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    eng::Ref<UITheme> self = ref<UITheme>();
    auto* cell = entry->GetComponent<eng::RectTransform>();
    const eng::Vec2 first = cell ? cell->anchoredPosition() : eng::Vec2{0, 0};
    // Guards the modulo and the division below: a template value of 0 or less falls back to a
    // single column.
    const int columns = Columns > 0 ? Columns : 1;
    for (int i = 0; i < kThemeTypeCount; ++i) {
        const auto type = static_cast<ThemeType>(i);
        eng::SceneObject* copy = eng::Instantiate(*entry, content);
        copy->SetName(std::string(ThemeTypeName(type)));
        copy->SetActive(true);
        // Offsets count from the template's own place, with y going down. With 3 columns and cells
        // of 300 by 350, i = 4 lands in column 1 of row 1, at (300, -350) from the first.
        if (auto* place = copy->GetComponent<eng::RectTransform>())
            place->SetAnchoredPosition(first + eng::Vec2{CellSize.x * static_cast<float>(i % columns),
                                                         -CellSize.y * static_cast<float>(i / columns)});
        eng::Transform& root = copy->transform();
        if (eng::Transform* picture = root.Find("Image"))
            if (auto* image = picture->gameObject()->GetComponent<eng::Image>(); image && themes)
                image->SetSprite(themes->GetItem(type).Little_BG);
        // Children are looked up by name, so renaming them in the template leaves the maps without
        // an entry and the marks unmanaged.
        if (eng::Transform* mark = root.Find("Img_Selected")) ThemeSelectedItems[type] = mark->gameObject()->GetComponent<eng::Image>();
        ThemeItems[type] = copy;
        if (eng::Transform* lock = root.Find("Img_Unlocnk")) ThemeUnLock[type] = lock->gameObject()->GetComponent<eng::Image>();
        if (auto* name = copy->GetComponentInChildren<eng::Text>(true); name && language) name->text = language->GetText(NameCode(type));
        if (auto* button = copy->GetComponent<eng::Button>()) {
            // Captures the type by value, so each button keeps its own theme after the loop moves
            // on.
            Qel::AudioExtend::AddButtonEvent(button, [self, type] {
                if (UITheme* panel = self.Get()) panel->ThemeItemClick(type);
            });
        }
    }
    ShowSelection(ValueData::CurrentTheme());
}

void UITheme::OnOpen() {
    // Reloaded on each open, because OnClose stores selectedType even if nothing was tapped.
    selectedType = ValueData::CurrentTheme();
    ShowSelection(selectedType);
    if (eng::SceneObject* popup = Go_PlayAD.Get()) popup->SetActive(false);
    ChangeUnlock();
}

void UITheme::ChangeUnlock() {
    for (const auto& [type, lock] : ThemeUnLock) ShowMark(lock, !Unlocked(type));
}

void UITheme::ShowSelection(ThemeType type) {
    for (const auto& [theme, mark] : ThemeSelectedItems) ShowMark(mark, theme == type);
}

// A locked theme leaves selectedType and the selection marks as they are, so dismissing the popup
// keeps the earlier pick.
void UITheme::ThemeItemClick(ThemeType _type) {
    if (Unlocked(_type)) {
        selectedType = _type;
        ShowSelection(_type);
        return;
    }
    if (eng::SceneObject* popup = Go_PlayAD.Get()) popup->SetActive(true);
    if (Qel::TweenerCanvasGroup* fade = TCAdClose.Get()) fade->DoHideToShow(1, 1);
    if (eng::Image* picture = Img_PlayADBG.Get())
        if (ThemeManager* themes = ThemeManager::Instance()) picture->SetSprite(themes->GetItem(_type).Falt_BG);
    PlayAdThemeType = _type;
}

void UITheme::OnGetBGClick() {
    eng::Ref<UITheme> self = ref<UITheme>();
    AdAsk::Video(
        [self] {
            UITheme* panel = self.Get();
            if (!panel) return;
            // Read when the callback runs, not when the button is pressed. ThemeItemClick sets
            // this value whenever it opens the popup.
            const ThemeType type = panel->PlayAdThemeType;
            // Must come before ThemeItemClick, which would otherwise still find the theme locked
            // and open the popup again instead of picking it. ChangeUnlock then removes the lock
            // mark.
            ValueData::AddHavaAccessTheme(type);
            if (eng::SceneObject* popup = panel->Go_PlayAD.Get()) popup->SetActive(false);
            panel->ThemeItemClick(type);
            panel->ChangeUnlock();
            if (AppflysManager* attribution = AppflysManager::Instance()) attribution->GetThemeGame(ThemeTypeName(type));
        },
        nullptr);
}

void UITheme::OnPlayAdCloseCLick() {
    if (eng::SceneObject* popup = Go_PlayAD.Get()) popup->SetActive(false);
}

void UITheme::OnCloseCLick() { Qel::UIManager::Instance().CloseCanvas(this); }

void UITheme::OnClose() {
    Qel::UIBase::OnClose();
    ValueData::SetCurrentTheme(selectedType);
}

}  // namespace GameMain::Runtime

#pragma once
// The themes panel: the twelve themes in a grid, each with its thumbnail, name, selection mark
// and lock mark. A tap on an unlocked theme picks it; a tap on a locked one opens the unlock
// popup, whose video unlocks it for good and picks it. The pick becomes the current theme when
// the panel closes (also when it did not change), which raises UpdateCurTheme. Pauses a running
// level while it is open.
#include <map>

#include "framework/UIBase.h"
#include "game/data/ThemeType.h"
#include "platform/core/Math.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Transform;
}  // namespace eng

namespace Qel {
class TweenerCanvasGroup;
}

namespace GameMain::Runtime {

class UITheme : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // --- the panel ---
    // Creation: builds the grid, registers as pausing, binds the buttons, hides the popup.
    void Init() override;
    // Every open: the pick is the current theme again, the popup hidden, the locks refreshed.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;
    // Starts the close, then stores the pick as the current theme.
    void OnClose() override;

    // --- the grid ---
    // One entry per theme in ascending order under Tran_Content; names set once.
    void CrateTheme();
    // Unlocked: picks it (shown, not stored). Locked: opens the unlock popup for it.
    void ThemeItemClick(ThemeType _type);
    // Lock marks on exactly the themes not unlocked.
    void ChangeUnlock();

    // --- buttons ---
    void OnGetBGClick();         // popup: a video unlocks PlayAdThemeType
    void OnPlayAdCloseCLick();   // popup: closes it
    void OnCloseCLick();         // closes the panel

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_Close;
    eng::Ref<eng::Transform> Tran_Content;     // parent of the grid
    eng::Ref<eng::SceneObject> Template_Item;  // the entry copied per theme; hidden afterwards
    eng::Ref<eng::SceneObject> Go_PlayAD;      // the unlock popup
    eng::Ref<eng::Image> Img_PlayADBG;         // the popup's picture of the theme on offer
    eng::Ref<eng::Button> Btn_PlayADClose;
    eng::Ref<eng::Button> Btn_GetBG;
    // The grid: entry i sits Columns-wise from Template_Item's place, one CellSize step apart.
    int Columns = 3;
    eng::Vec2 CellSize{300, 350};

    // --- state ---
    ThemeType PlayAdThemeType = ThemeType::Fantastic;  // the theme on offer in the popup
    ThemeType selectedType = ThemeType::Fantastic;     // this visit's pick; stored at close
    std::map<ThemeType, eng::Ref<eng::Image>> ThemeSelectedItems;
    std::map<ThemeType, eng::Ref<eng::SceneObject>> ThemeItems;
    std::map<ThemeType, eng::Ref<eng::Image>> ThemeUnLock;
    eng::Ref<Qel::TweenerCanvasGroup> TCAdClose;  // fades in the popup's close button

    // Language-table code of a theme's name.
    static std::string NameCode(ThemeType type);

private:
    void ShowSelection(ThemeType type);
};

}  // namespace GameMain::Runtime

#pragma once
// One level card of the level-select carousel: the theme's flat picture, "Level - N", a lock
// cover for the first level not reached yet, and, on the selected card, a set of small models
// that drop in one after another. Cards are made from the template "UISelected_LevelItem" by
// UISelectedLevel, which lends them their model sets from its pool.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class EventManager;
class UISelectedLevel;

class UISelected_LevelItem : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: binds the theme button.
    void Awake() override;
    // While enabled the card follows theme changes.
    void OnEnable() override;
    void OnDisable() override;

    // --- set-up ---
    // Shows the current theme's Falt_BG, "Level - <_level>", the lock cover when `unlock`
    // (the level is not reached yet) or the playable face otherwise; remembers the owner.
    void OnInit(int _level, bool unlock, ::GameMain::Runtime::UISelectedLevel* uISelected);
    // Writes "Level - N" in the current language (again after a language change).
    void ShowLevel();
    // Text code of the card's label, "Level - {0}".
    static constexpr const char* kLevelCode = "30182";

    // --- models ---
    // Locked cards have none. Otherwise borrows a set from the owner when holding none and
    // starts dropping it in.
    void CreateModel2D();
    // Each model of the set in order: 0.3 s, then shown at a random spawn point.
    eng::Routine DropDownModel(std::vector<eng::Ref<eng::SceneObject>> games);

    // --- the carousel ---
    // Becomes a child of `Tran` (world pose kept) and glides there over kMoveSeconds. Then:
    // `bo` starts the models, otherwise the model set goes back to the owner's pool; then `act`.
    void MovePos(eng::Transform& Tran, bool bo, std::function<void()> act);
    // Each frame, the lock cover's padlock: centred with its hint on the middle card; on a side
    // card, below the carousel's arrow in the middle of the part the screen shows, without the
    // hint (a portrait screen shows only a side card's inner edge, a wide one all of it).
    void LateUpdate() override;
    void PlaceLock();
    // Off the carousel: returns the model set, stops the drop, destroys the card.
    void DestortGo();

    // --- theme ---
    // Shows the current theme's Falt_BG when the card's object is active.
    void ChangeBg();
    // Opens the themes panel "UITheme".
    void OnThemeClick();

    // --- set in the template ---
    eng::Ref<eng::Text> Text_level;
    eng::Ref<eng::Image> Img_Theme;
    eng::Ref<eng::SceneObject> Unlock;     // the lock cover: shown while the level is not reached
    eng::Ref<eng::SceneObject> NotUnlock;  // the playable face
    eng::Ref<eng::Transform> Img_Lock;     // the padlock on the lock cover
    eng::Ref<eng::SceneObject> Text_Lock;  // the hint under it ("beat the level before")
    eng::Ref<eng::Button> Btn_Theme;
    eng::Ref<eng::Transform> Tran_Dropdown;      // parent of the card's models
    std::vector<eng::Ref<eng::Transform>> Model2DPos;  // spawn points of the models

    // --- state ---
    eng::Ref<::GameMain::Runtime::UISelectedLevel> UISelectedLevel;  // set by OnInit
    std::vector<eng::Ref<eng::SceneObject>> model2D;  // the borrowed model set, or empty
    eng::RoutineHandle enumerator;                    // the running drop, if any

    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kDropStepSeconds = 0.3f;
    // The padlock on a side card, in card units: below the arrow over the card's middle.
    static constexpr float kSideLockY = -265.0f;
    static constexpr float kSideLockScale = 0.9f;
    static constexpr float kSideLockHalfWidth = 108.0f;
    static constexpr float kCardHalfWidth = 300.0f;

private:
    eng::Ref<EventManager> hub_;  // the hub listened to, for leaving it
    eng::Vec3 lockHome_{0.0f};    // the padlock's place on the middle card (the template's)
    int level_ = 0;               // the level the card shows

    // Across the card, in its units, the middle of the part on the screen (0 when none is).
    float VisibleMiddle() const;
};

}  // namespace GameMain::Runtime

#pragma once
// One level card of the level-select carousel: the theme's flat picture, "Level - N", a lock
// cover for the first level not reached yet, and, on the selected card, a set of small models
// that drop in one after another. Cards are made from the template "UISelected_LevelItem" by
// UISelectedLevel, which lends them their model sets from its pool.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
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
    eng::Ref<eng::Button> Btn_Theme;
    eng::Ref<eng::Transform> Tran_Dropdown;      // parent of the card's models
    std::vector<eng::Ref<eng::Transform>> Model2DPos;  // spawn points of the models

    // --- state ---
    eng::Ref<::GameMain::Runtime::UISelectedLevel> UISelectedLevel;  // set by OnInit
    std::vector<eng::Ref<eng::SceneObject>> model2D;  // the borrowed model set, or empty
    eng::RoutineHandle enumerator;                    // the running drop, if any

    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kDropStepSeconds = 0.3f;

private:
    eng::Ref<EventManager> hub_;  // the hub listened to, for leaving it
    int level_ = 0;               // the level the card shows
};

}  // namespace GameMain::Runtime

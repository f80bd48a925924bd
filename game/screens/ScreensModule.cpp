/*
 * Enters the screens' component classes in the component registry, under strings equal to their
 * class names.
 */
#include "game/screens/ScreensModule.h"

#include "game/rewards/Btn_Gold.h"
#include "game/rewards/PointManager.h"
#include "game/screens/PopupText.h"
#include "game/screens/ThemeManager.h"
#include "game/screens/UILoading.h"
#include "game/screens/UISelectedLevel.h"
#include "game/screens/UISelected_LevelItem.h"
#include "game/screens/UITitle.h"
#include "platform/core/ComponentRegistry.h"

namespace GameMain::Runtime {

// The string is the key a template uses, so renaming a class must not change its string while
// templates still carry the old name.
void RegisterScreenComponents() {
    eng::ComponentRegistry::Register<UILoading>("UILoading");
    eng::ComponentRegistry::Register<UITitle>("UITitle");
    eng::ComponentRegistry::Register<Btn_Gold>("Btn_Gold");
    eng::ComponentRegistry::Register<PointManager>("PointManager");
    eng::ComponentRegistry::Register<PopupText>("PopupText");
    eng::ComponentRegistry::Register<UISelectedLevel>("UISelectedLevel");
    eng::ComponentRegistry::Register<UISelected_LevelItem>("UISelected_LevelItem");
    eng::ComponentRegistry::Register<ThemeManager>("ThemeManager");
}

}  // namespace GameMain::Runtime

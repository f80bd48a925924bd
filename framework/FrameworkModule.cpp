/*
 * Lets four framework component classes be found by string name, after the UI toolkit has
 * registered its own; naming the classes here ties their object files into the program.
 */
#include "framework/FrameworkModule.h"

#include "framework/GetText.h"
#include "framework/TweenerCanvasGroup.h"
#include "framework/UIBase.h"
#include "framework/UITip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiModule.h"

namespace Qel {

void RegisterFrameworkComponents() {
    eng::RegisterUiComponents();
    eng::ComponentRegistry::Register<UIBase>("UIBase");
    eng::ComponentRegistry::Register<GetText>("GetText");
    eng::ComponentRegistry::Register<TweenerCanvasGroup>("TweenerCanvasGroup");
    eng::ComponentRegistry::Register<UITip>("UITip");
}

}  // namespace Qel

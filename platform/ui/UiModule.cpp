/*
 * Ties the UI toolkit's component types to the strings that templates name them by, with one
 * registry call per type.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace eng {

// The string is the key and is separate from the C++ type. Renaming a class leaves existing
// templates working as long as its string stays, while changing a string leaves templates that
// still use the old one without a match here. A new component needs its header above and its own
// line below.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<Dropdown>("Dropdown");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<SafeArea>("SafeArea");
    ComponentRegistry::Register<AspectRatioFitter>("AspectRatioFitter");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
}

}  // namespace eng

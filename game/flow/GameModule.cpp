/*
 * Fills the component registry with the types that the scene and the panel templates refer to by
 * name. Three module calls bring in the board, screen and reward groups, then the controller, the
 * level screen with its parts and a number of panels follow one by one. LoadMainScene runs this
 * before it loads the scene template, because the names have to be known by the time a template's
 * components are made.
 */
#include "game/flow/GameModule.h"

#include "game/board/BoardModule.h"
#include "game/flow/GameMain.h"
#include "game/level/Btn_Menu.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGameMain_Frame.h"
#include "game/level/UIGameMain_FrameItem.h"
#include "game/level/UIGetProp.h"
#include "game/level/UILevelMenu.h"
#include "game/rewards/BubbleItem.h"
#include "game/rewards/RewardsModule.h"
#include "game/rewards/UIBubble.h"
#include "game/screens/Guide_ClickItem.h"
#include "game/screens/HiddenTestGesture.h"
#include "game/screens/HollowOutMask.h"
#include "game/screens/RankPanel.h"
#include "game/screens/ScreensModule.h"
#include "game/screens/SignInItem.h"
#include "game/screens/UIContent.h"
#include "game/screens/UIEvaluate.h"
#include "game/screens/UISetting.h"
#include "game/screens/UISign_in.h"
#include "game/screens/UITest.h"
#include "game/screens/UITheme.h"
#include "platform/core/ComponentRegistry.h"

namespace GameMain::Runtime {

void RegisterGameComponents() {
    RegisterBoardComponents();
    RegisterScreenComponents();
    RegisterRewardComponents();
    using eng::ComponentRegistry;
    // The string, not the C++ type name, is what a template's component is matched by. Renaming a
    // class is harmless while its string stays; changing a string cuts off the templates that
    // still carry the old one.
    ComponentRegistry::Register<GameMain>("GameMain");
    ComponentRegistry::Register<UIGameMain>("UIGameMain");
    ComponentRegistry::Register<UIGameMain_Frame>("UIGameMain_Frame");
    ComponentRegistry::Register<UIGameMain_FrameItem>("UIGameMain_FrameItem");
    ComponentRegistry::Register<UIGetProp>("UIGetProp");
    ComponentRegistry::Register<UILevelMenu>("UILevelMenu");
    ComponentRegistry::Register<Btn_Menu>("Btn_Menu");
    ComponentRegistry::Register<UITheme>("UITheme");
    ComponentRegistry::Register<UISign_in>("UISign_in");
    ComponentRegistry::Register<SignInItem>("SignInItem");
    ComponentRegistry::Register<UISetting>("UISetting");
    ComponentRegistry::Register<UIEvaluate>("UIEvaluate");
    ComponentRegistry::Register<UIContent>("UIContent");
    ComponentRegistry::Register<RankPanel>("RankPanel");
    ComponentRegistry::Register<UITest>("UITest");
    ComponentRegistry::Register<HiddenTestGesture>("HiddenTestGesture");
    ComponentRegistry::Register<UIBubble>("UIBubble");
    ComponentRegistry::Register<BubbleItem>("BubbleItem");
    ComponentRegistry::Register<Guide_ClickItem>("Guide_ClickItem"), ComponentRegistry::Register<HollowOutMask>("HollowOutMask");
}

}  // namespace GameMain::Runtime

/*
 * Lists each pausing panel's most derived class once, so registering a second panel of that class,
 * or null, changes nothing.
 */
#include "game/road/LevelRoad.h"

#include <algorithm>
#include <typeinfo>

#include "framework/UIBase.h"

namespace GameMain::Runtime {

void LevelRoad::AddGamePauseUI(Qel::UIBase* uI) {
    if (!uI) return;
    const std::type_index type(typeid(*uI));
    if (std::find(GamePauseUIType.begin(), GamePauseUIType.end(), type) == GamePauseUIType.end())
        GamePauseUIType.push_back(type);
}

}  // namespace GameMain::Runtime

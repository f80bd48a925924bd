#pragma once
// Where the gold counter is, for coin flights: a per-scene singleton without state.
#include "hub/MonoSingleton.h"
#include "platform/core/Math.h"

namespace GameMain::Runtime {

class PointManager : public MonoSingleton<PointManager> {
public:
    ~PointManager() override;
    // The title bar's coin button: in the UI camera's world when `isUICamera`, otherwise the
    // main camera's world point under the same screen point, the depth carried over.
    eng::Vec3 goldPoint(bool isUICamera);
};

}  // namespace GameMain::Runtime

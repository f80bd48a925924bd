#pragma once
// A world with a tween system and helpers to step it in fixed slices.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

namespace eng::test {

struct TweenScene : ::testing::Test {
    World world;
    TweenSystem* tweens = world.AddSystem<TweenSystem>();

    SceneObject* Make(const char* name, Vec3 position = Vec3{0.0f}) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        return o;
    }
    // Steps the tween system alone, `seconds` in slices of `dt` (exact binary fractions keep sums exact).
    void Run(float seconds, float dt = 0.125f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) tweens->Step(dt);
    }
};

}  // namespace eng::test

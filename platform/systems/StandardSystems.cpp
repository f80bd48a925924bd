/*
 * Fills a World from a bit mask: each set bit adds one system, whose pointer goes into the
 * returned WorldSystems. The checks run in a fixed sequence, so the mask chooses which systems are
 * added but never their order.
 */
#include "platform/systems/StandardSystems.h"

#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"

namespace eng {

WorldSystems AddStandardSystems(World& world, unsigned systems, SystemOptions options) {
    HEAP_ASSERT(!(systems & kUiRenderSystem) || (systems & kRenderSystem),
                "AddStandardSystems: the UI drawer draws into the renderer's queue; add kRenderSystem too");
    WorldSystems added;
    if (systems & kInputSystem) added.input = world.AddSystem<InputSystem>();
    if (systems & kPhysicsSystem) added.physics = world.AddSystem<PhysicsWorld>();
    if (systems & kTweenSystem) added.tweens = world.AddSystem<TweenSystem>();
    if (systems & kUiEventSystem) added.uiEvents = world.AddSystem<EventSystem>();
    if (systems & kRenderSystem) {
        // The options were taken by value, so an empty device can be filled in here. Without
        // kRenderSystem a device passed in goes unused and is destroyed with them.
        if (!options.device) options.device = std::make_unique<NullRenderDevice>();
        added.render = world.AddSystem<RenderSystem>(std::move(options.device));
    }
    // Reads added.render, so this has to follow the renderer's branch.
    if (systems & kUiRenderSystem) added.uiRender = world.AddSystem<UiRenderer>(&added.render->ui());
    if (systems & kAudioSystem) added.audio = world.AddSystem<AudioSystem>(options.audio);
    return added;
}

}  // namespace eng

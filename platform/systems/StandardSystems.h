#pragma once
// The systems a world of the game runs, added in the one order the frame needs: input first
// (the UI's event system reads it at BeginFrame), physics, tweens, the UI's event system, the
// renderer, then its UI drawer (it holds the renderer's queue, so it is destroyed first), audio.
// The app, the benchmarks and every test fixture build their worlds here; a world that must not
// run one of them leaves just that one out.
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderDevice.h"

namespace eng {

class EventSystem;
class InputSystem;
class PhysicsWorld;
class RenderSystem;
class TweenSystem;
class UiRenderer;
class World;

// The standard systems, one bit each.
enum StandardSystem : unsigned {
    kInputSystem = 1u << 0,
    kPhysicsSystem = 1u << 1,
    kTweenSystem = 1u << 2,
    kUiEventSystem = 1u << 3,
    kRenderSystem = 1u << 4,
    kUiRenderSystem = 1u << 5,  // needs kRenderSystem
    kAudioSystem = 1u << 6,
    kAllSystems = (1u << 7) - 1,
};

struct SystemOptions {
    std::unique_ptr<RenderDevice> device;  // the renderer's backend; the null renderer when empty
    AudioOutput audio = AudioOutput::Silent;
};

// What AddStandardSystems added; nullptr for each one left out.
struct WorldSystems {
    InputSystem* input = nullptr;
    PhysicsWorld* physics = nullptr;
    TweenSystem* tweens = nullptr;
    EventSystem* uiEvents = nullptr;
    RenderSystem* render = nullptr;
    UiRenderer* uiRender = nullptr;
    AudioSystem* audio = nullptr;
};

// Adds the `systems` (StandardSystem bits) to `world` in their order. Not during a Step.
WorldSystems AddStandardSystems(World& world, unsigned systems = kAllSystems, SystemOptions options = {});

}  // namespace eng

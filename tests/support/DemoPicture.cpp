/*
 * Runs the caller's scene in a temporary world that draws through an offscreen GL ES device, then
 * saves a screenshot. Preferences point at a store in memory for that time, and the earlier store
 * is put back at the end.
 */
#include "tests/support/DemoPicture.h"

#include <memory>
#include <utility>

#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"

namespace GameMain::Runtime {

bool RenderDemoPicture(const std::string& path, int width, int height, std::string& error,
                       const std::function<bool(eng::World& world, std::string& error)>& scene) {
    eng::Offscreen target;
    // Nothing is installed yet, so this early return has nothing to undo.
    if (!eng::Offscreen::Open(width, height, target, error)) return false;
    std::unique_ptr<eng::GlesRenderDevice> device = std::move(target.device);

    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    eng::PrefStore* previous = eng::Prefs::Store();
    eng::Prefs::Install(store.get());
    bool ok = false;
    {
        eng::World world;
        eng::RegisterRenderModule();
        Qel::RegisterFrameworkComponents();
        eng::RenderSystem* render =
            eng::AddStandardSystems(world, eng::kAllSystems & ~(eng::kInputSystem | eng::kAudioSystem), {std::move(device)})
                .render;
        // A scene that fails skips the screenshot, so `error` keeps the scene's own reason.
        ok = scene(world, error) && render->Screenshot(path, error);
    }
    // The panels belonged to that world.
    Qel::UIManager::Shutdown();
    // Has to happen before `store` is destroyed on return, or Prefs would keep a dangling pointer.
    eng::Prefs::Install(previous);
    return ok;
}

}  // namespace GameMain::Runtime

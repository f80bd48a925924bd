/*
 * Opens the demo popup over the render demo scene and can save a picture of it with a tip rising.
 * BuildPanelDemo expects a world to exist and the framework components to be registered;
 * RenderPanelDemoPicture does that first, then sets the language, steps the frames and shuts the
 * panel manager down after the world.
 */
#include "tests/support/PanelDemo.h"


#include "tests/support/DemoPopup.h"
#include "framework/FrameworkModule.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "framework/UITip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/DemoScene.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"

namespace Qel {


DemoPopup* BuildPanelDemo(eng::World& world) {
    // The type has to be registered before OpenCanvas below makes the panel.
    eng::ComponentRegistry::Register<DemoPopup>("DemoPopup");
    eng::BuildRenderDemo(world);
    // The result is dropped: the call makes sure the manager exists before the popup's OnOpen asks
    // it for the current column.
    LanguageManager::Instance();
    DemoPopup* popup = UIManager::Instance().OpenCanvas<DemoPopup>();
    if (!UITip::Instance()) UITip::CreateLayer();
    return popup;
}

bool RenderPanelDemoPicture(const std::string& path, int width, int height, SystemLanguage language,
                            std::string& error) {
    eng::Offscreen target;
    if (!eng::Offscreen::Open(width, height, target, error)) return false;
    std::unique_ptr<eng::GlesRenderDevice> device = std::move(target.device);

    bool ok = false;
    {
        eng::World world;
        eng::RegisterRenderModule();
        RegisterFrameworkComponents();
        eng::RenderSystem* render =
            eng::AddStandardSystems(world, eng::kTweenSystem | eng::kUiEventSystem | eng::kRenderSystem | eng::kUiRenderSystem,
                                    {std::move(device)})
                .render;

        DemoPopup* popup = BuildPanelDemo(world);
        if (!popup) {
            // The reason is read here, while the manager that holds it has not been shut down yet.
            error = "the demo popup did not open: " + UIManager::Instance().LastError();
        } else {
            LanguageManager::Instance()->ChangeCurrentLanguage(language);
            // 40 frames of 1/60 s give the popup about 0.67 s; the 10 after the tip opens add only
            // about 0.17 s, so the screenshot catches it still moving.
            eng::StepFramesToPicture(world, 40, 1.0f / 60.0f);  // the popup has settled
            UITip::Instance()->Open(LanguageManager::Instance()->GetText(DemoPopup::kTipCode));
            eng::StepFramesToPicture(world, 10, 1.0f / 60.0f);  // the tip is on its way up
            ok = render->Screenshot(path, error);
        }
    }
    // The panels belonged to that world.
    UIManager::Shutdown();
    return ok;
}

}  // namespace Qel

/*
 * Opens a hidden window with a GL ES device for rendering without a display, and steps a world
 * while drawing just the last frame.
 */
#include "platform/render/Offscreen.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace eng {

bool Offscreen::Open(int width, int height, Offscreen& out, std::string& error) {
    Window::ChooseHeadlessVideoDriver();
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    out.window = Window::Open(options, error);
    if (!out.window) return false;
    out.device = GlesRenderDevice::Create(*out.window, error);
    if (!out.device) {
        // On failure the caller gets neither a window nor a device.
        out.window.reset();
        return false;
    }
    // Uses the drawable size because it can differ from the size asked for.
    Screen::SetSize(out.window->drawableWidth(), out.window->drawableHeight());
    return true;
}

void StepFramesToPicture(World& world, int frames, float deltaTime) {
    RenderSystem* render = world.GetSystem<RenderSystem>();
    // Remembered so that a system whose drawing was off stays off for the last frame too, and gets
    // its setting back afterwards.
    const bool drawing = render ? render->drawing() : true;
    for (int i = 0; i < frames; ++i) {
        if (render) render->SetDrawing(drawing && i == frames - 1);
        world.Step(deltaTime);
    }
    if (render) render->SetDrawing(drawing);
}

}  // namespace eng

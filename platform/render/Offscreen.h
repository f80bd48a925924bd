#pragma once
// A hidden window with a GL ES renderer for pictures taken without a display (demos, picture
// tests, tools): the headless video driver is chosen, the screen size set to the drawable size.
#include <memory>
#include <string>

#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Window.h"

namespace eng {

class World;

struct Offscreen {
    std::unique_ptr<Window> window;          // keep it until the device and the world are gone
    std::unique_ptr<GlesRenderDevice> device;  // hand it to a RenderSystem

    // Opens one of `width` x `height` pixels. False and `error` when no GL ES context can be had.
    static bool Open(int width, int height, Offscreen& out, std::string& error);
};

// Steps `frames` frames of `deltaTime` seconds and draws only the last one: a picture needs the
// state the frames lead to, not the pixels on the way (software GL spends most of a picture
// test drawing). Without a RenderSystem in `world` it only steps.
void StepFramesToPicture(World& world, int frames, float deltaTime);

}  // namespace eng

#pragma once
// The OpenGL ES 3 backend. Draws each camera's pass into a 4-sample framebuffer (smooth edges;
// window multisampling does not smooth on Mesa), resolves it with a blit into a single-sample
// frame that screenshots read, and shows that in the window. Meshes and textures are uploaded on
// first use and again when their version grows; unused GPU copies go after a few hundred frames.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace eng {

class Window;

// The fixed light rig, view-relative so the key light always comes from the screen's upper left.
struct LightRig {
    Vec3 keyFromCamera{-0.55f, 0.72f, -0.42f};  // camera space, towards the light
    Color keyColor{1.00f, 0.92f, 0.80f, 1};
    Vec3 fillFromCamera{0.75f, -0.15f, -0.55f};
    Color fillColor{0.30f, 0.38f, 0.55f, 1};
    Color skyColor{0.58f, 0.62f, 0.72f, 1};
    Color groundColor{0.36f, 0.32f, 0.34f, 1};
};

class GlesRenderDevice : public RenderDevice {
public:
    // Sets up on the window's current context; nullptr and `error` when the GL lacks what is needed.
    static std::unique_ptr<GlesRenderDevice> Create(Window& window, std::string& error);
    ~GlesRenderDevice() override;

    const char* name() const override { return "gles"; }
    void RenderFrame(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    LightRig& lights() { return lights_; }
    // Whether RenderFrame also shows the frame in the window (off for benchmarks of drawing alone).
    void SetPresent(bool on) { present_ = on; }

    struct Impl;

private:
    GlesRenderDevice() = default;
    std::unique_ptr<Impl> impl_;
    Window* window_ = nullptr;
    LightRig lights_;
    bool present_ = true;
};

}  // namespace eng

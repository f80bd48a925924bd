#pragma once
// The scene side of rendering, plugged into the World's Render phase: builds the frame's
// DrawList from the live cameras, renderers, highlighters and particle systems, hands it with
// the 2D queue to the backend, and calls OnBecameInvisible on the components of every object
// whose renderer was drawn by some camera last frame and by none now.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer2D.h"

namespace eng {

class MeshRenderer;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;

    // The render system of the active World, or nullptr.
    static RenderSystem* Active();

    // --- the frame ---
    void Render() override;
    // Builds the list for the current scene without drawing (tests, tools).
    static void BuildDrawList(const Renderer2D& ui, DrawList& out);
    // Working lists of a build, kept between frames so that a steady frame allocates nothing.
    struct Scratch;
    static void BuildDrawList(const Renderer2D& ui, DrawList& out, Scratch& scratch);

    // --- parts ---
    // The queue the UI toolkit fills each frame.
    Renderer2D& ui() { return ui_; }
    RenderDevice& device() { return *device_; }
    const DrawList& lastDrawList() const { return list_; }
    // While off, frames build their draw list and visibility as usual but the backend draws
    // nothing: long offscreen runs that want only their last picture. On by default.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // The draws the backend issued in the last frame.
    const std::vector<DrawRecord>& lastRecord() const { return record_; }

    // --- pictures ---
    // Writes the last frame to PNG; false and `error` (the null backend has no pixels).
    bool Screenshot(const std::string& path, std::string& error) { return device_->Screenshot(path, error); }

private:
    void UpdateVisibility();

    std::unique_ptr<RenderDevice> device_;
    Renderer2D ui_;
    DrawList list_;
    std::vector<DrawRecord> record_;
    std::unique_ptr<Scratch> scratch_;
    std::vector<uint64_t> visibleIds_;  // sorted renderer ids drawn this frame
    std::vector<Ref<MeshRenderer>> leaving_;  // renderers that left every view this frame
    bool drawing_ = true;
};

}  // namespace eng

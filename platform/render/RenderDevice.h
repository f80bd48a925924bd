#pragma once
// A rendering backend: draws a DrawList and the 2D queue, and can hand back the last frame's
// pixels. GlesRenderDevice draws with OpenGL ES 3; NullRenderDevice draws nothing but records
// the same draws, for tests and headless runs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Renderer2D.h"

namespace eng {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* name() const = 0;

    // Draws one frame and appends every draw issued, in order, to `record` (cleared first).
    virtual void RenderFrame(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record) = 0;

    // The last frame as RGBA8, rows top-down. False when the backend has no pixels.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Writes the last frame to a PNG file; false and `error` when it cannot.
    bool Screenshot(const std::string& path, std::string& error);
};

}  // namespace eng

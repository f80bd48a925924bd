#pragma once
// The backend without a GPU: records the draws a real backend would issue for a DrawList, in the
// same order, and has no pixels. Used by tests and headless runs.
#include "platform/render/RenderDevice.h"

namespace eng {

class NullRenderDevice : public RenderDevice {
public:
    const char* name() const override { return "null"; }
    void RenderFrame(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record) override;
    bool ReadPixels(std::vector<uint8_t>&, int& width, int& height) override {
        width = height = 0;
        return false;
    }
    int framesRendered() const { return frames_; }

private:
    int frames_ = 0;
};

// The draw order every backend follows; the null backend is exactly this.
void RecordDrawOrder(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record);

}  // namespace eng

/*
 * Saves a backend's last frame as a PNG through ReadPixels, and fails with an error naming the
 * backend and path when it has no pixels.
 */
#include "platform/render/RenderDevice.h"

#include "platform/render/StbImage_internal.h"

namespace eng {

bool RenderDevice::Screenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        error = std::string("no frame to save: the ") + name() + " renderer has no pixels (" + path + ")";
        return false;
    }
    return StbWritePng(path, w, h, rgba.data(), error);
}

}  // namespace eng

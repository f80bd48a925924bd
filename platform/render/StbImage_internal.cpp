/*
 * Decodes and encodes PNG files through stb, whose function bodies are compiled here by the macros
 * defined ahead of its headers.
 */
#include "platform/render/StbImage_internal.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

std::vector<uint8_t> StbLoadRgba(const std::string& path, int& width, int& height, int& channels, std::string& error) {
    // The last argument makes stb deliver four bytes per pixel whatever the file holds; `channels`
    // still receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot read PNG " + path + ": " + (why ? why : "unknown error");
        return {};
    }
    // The pixels are copied so that stb's buffer can be released here.
    std::vector<uint8_t> out(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return out;
}

bool StbWritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    // Cleared first, so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        error = "cannot write PNG " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace eng

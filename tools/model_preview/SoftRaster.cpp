/*
 * Renders meshes on the CPU into an 8-bit RGB image and saves it as a PNG. DrawMesh projects
 * without perspective, fills depth and colour buffers at a multiple of the cell's resolution, then
 * averages them over whatever the image already holds. Those buffers live for one call, so meshes
 * in overlapping cells do not hide each other by depth; the later call is laid over the earlier.
 * DrawText writes straight into the image, so a label drawn after a mesh stays on top.
 */
#include "tools/model_preview/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_easy_font.h>

namespace model_preview {

namespace {
// Gives 3 x 3 = 9 samples per pixel; a 160 pixel cell works on 480 x 480 buffers.
constexpr int kSuper = 3;  // supersampling per axis

// Expects a unit normal in view space. The light directions are fixed relative to the viewer, so
// they do not turn with the model.
eng::Vec3 Shade(eng::Vec3 albedo, eng::Vec3 n, Shading shading) {
    if (shading == Shading::Silhouette) return eng::Vec3(0.15f);
    const eng::Vec3 key = glm::normalize(eng::Vec3(-0.55f, 0.75f, 0.45f));   // upper left, front
    const eng::Vec3 fill = glm::normalize(eng::Vec3(0.7f, 0.1f, 0.5f));      // right
    const float k = std::max(0.0f, glm::dot(n, key));
    const float f = std::max(0.0f, glm::dot(n, fill));
    const eng::Vec3 light = eng::Vec3(0.42f, 0.42f, 0.46f) + k * eng::Vec3(0.72f, 0.66f, 0.56f) +
                            f * eng::Vec3(0.16f, 0.2f, 0.28f);
    // The view direction is the constant +z because the projection has no perspective; the
    // highlight peaks where the normal lies halfway between it and the key light.
    const eng::Vec3 half = glm::normalize(key + eng::Vec3(0, 0, 1));
    const float spec = std::pow(std::max(0.0f, glm::dot(n, half)), 40.0f) * 0.25f;
    eng::Vec3 c = glm::min(albedo * light + eng::Vec3(spec), eng::Vec3(1.0f));
    if (shading == Shading::Gray) c = eng::Vec3(glm::dot(c, eng::Vec3(0.299f, 0.587f, 0.114f)));
    return c;
}
}  // namespace

// `background` is packed as 0xRRGGBB: 0xF3E9DA fills the image with 243, 233, 218.
SoftRaster::SoftRaster(int width, int height, uint32_t background)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3) {
    for (size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = (background >> 16) & 0xFF;
        rgb_[i + 1] = (background >> 8) & 0xFF;
        rgb_[i + 2] = background & 0xFF;
    }
}

void SoftRaster::DrawMesh(const eng::Mesh& mesh, int x0, int y0, int cell, float yaw, float pitch,
                          float unitsAcross, Shading shading) {
    const int n = cell * kSuper;
    std::vector<float> depth(static_cast<size_t>(n) * n, std::numeric_limits<float>::max());
    // A negative red marks a sample no triangle has covered; the resolve step shows the background
    // there.
    std::vector<eng::Vec3> color(static_cast<size_t>(n) * n, eng::Vec3(-1.0f));
    // Yaw applies to the model first and pitch second, so the model turns about its own upright
    // axis and is then tipped. A positive pitch brings its top towards the viewer.
    glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(pitch), eng::Vec3(1, 0, 0));
    view = glm::rotate(view, glm::radians(yaw), eng::Vec3(0, 1, 0));
    // The view is a pure rotation, so its 3 x 3 part turns normals correctly without an inverse
    // transpose.
    const glm::mat3 normalView(view);
    const eng::Vec3 center = mesh.bounds().center;
    // With 480 samples and 1.45 units across, one unit covers about 331 samples. Parts of a mesh
    // beyond the span are cut off at the cell's edge.
    const float pixelsPerUnit = static_cast<float>(n) / unitsAcross;

    struct P {
        eng::Vec3 s;  // screen x, y (pixels, y down) and depth (smaller is nearer)
        eng::Vec3 normal;
        eng::Vec3 color;
    };
    std::vector<P> pts(mesh.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const eng::Vertex& v = mesh.vertices[i];
        const eng::Vec3 p = eng::Vec3(view * eng::Vec4(v.position - center, 1.0f));
        // y is flipped because image rows run downwards, and z is negated because the viewer sits
        // on the +z side.
        pts[i] = {eng::Vec3(n * 0.5f + p.x * pixelsPerUnit, n * 0.5f - p.y * pixelsPerUnit, -p.z),
                  glm::normalize(normalView * v.normal), eng::Vec3(v.color)};
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const P& a = pts[mesh.indices[t]];
        const P& b = pts[mesh.indices[t + 1]];
        const P& c = pts[mesh.indices[t + 2]];
        // Counter-clockwise in a y-up view is clockwise here (y down): cull the others, so a
        // face wound the wrong way shows as a hole.
        const float area = (b.s.x - a.s.x) * (c.s.y - a.s.y) - (b.s.y - a.s.y) * (c.s.x - a.s.x);
        // Zero area is dropped here too, which keeps the divisions by `area` below valid.
        if (area >= 0.0f) continue;
        // The box is clamped to the cell; a triangle wholly outside gets an empty range and draws
        // nothing.
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.s.x, b.s.x, c.s.x}))));
        const int maxX = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.s.x, b.s.x, c.s.x}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.s.y, b.s.y, c.s.y}))));
        const int maxY = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.s.y, b.s.y, c.s.y}))));
        for (int py = minY; py <= maxY; ++py) {
            for (int px = minX; px <= maxX; ++px) {
                const float fx = px + 0.5f, fy = py + 0.5f;
                // Barycentric weights: each is a sub-triangle's signed area over the whole, so the
                // negative signs cancel and inside points get positive values. A weight of exactly
                // 0 is kept, so triangles sharing an edge leave no gap.
                const float w0 = ((b.s.x - fx) * (c.s.y - fy) - (b.s.y - fy) * (c.s.x - fx)) / area;
                const float w1 = ((c.s.x - fx) * (a.s.y - fy) - (c.s.y - fy) * (a.s.x - fx)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.s.z + w1 * b.s.z + w2 * c.s.z;
                const size_t idx = static_cast<size_t>(py) * n + px;
                // On equal depth the triangle drawn first stays.
                if (z >= depth[idx]) continue;
                depth[idx] = z;
                // Blending unit normals shortens them, so the result is normalised again before
                // lighting.
                const eng::Vec3 nrm = glm::normalize(w0 * a.normal + w1 * b.normal + w2 * c.normal);
                color[idx] = Shade(w0 * a.color + w1 * b.color + w2 * c.color, nrm, shading);
            }
        }
    }
    // Resolve the supersamples over the background already in the image.
    for (int cy = 0; cy < cell; ++cy) {
        for (int cx = 0; cx < cell; ++cx) {
            const int ix = x0 + cx, iy = y0 + cy;
            if (ix < 0 || iy < 0 || ix >= width_ || iy >= height_) continue;
            uint8_t* out = &rgb_[(static_cast<size_t>(iy) * width_ + ix) * 3];
            const eng::Vec3 bg(out[0] / 255.0f, out[1] / 255.0f, out[2] / 255.0f);
            eng::Vec3 sum(0.0f);
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx) {
                    const eng::Vec3 c = color[static_cast<size_t>(cy * kSuper + sy) * n + cx * kSuper + sx];
                    // With 4 of 9 samples covered, the pixel becomes 4/9 mesh and 5/9 background,
                    // which smooths the outline.
                    sum += c.x < 0.0f ? bg : c;
                }
            sum /= static_cast<float>(kSuper * kSuper);
            for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(std::clamp(sum[k], 0.0f, 1.0f) * 255.0f));
        }
    }
}

void SoftRaster::DrawText(int x, int y, const char* text, int scale, uint32_t rgb) {
    // Static, so calls share it and must not overlap. At 64 bytes per quad it holds 1,000 quads.
    static char buffer[64000];
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text), nullptr, buffer, sizeof buffer);
    for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(buffer + q * 64);  // 4 vertices of 16 bytes
        // Each vertex is four floats, so v[0], v[1] and v[8], v[9] are the first and third
        // corners, which are opposite. A quad from 1 to 3 at scale 2 and x = 10 covers pixels 12
        // to 15.
        const int qx0 = x + static_cast<int>(v[0]) * scale, qy0 = y + static_cast<int>(v[1]) * scale;
        const int qx1 = x + static_cast<int>(v[8]) * scale, qy1 = y + static_cast<int>(v[9]) * scale;
        for (int py = std::max(0, qy0); py < std::min(height_, qy1); ++py)
            for (int px = std::max(0, qx0); px < std::min(width_, qx1); ++px) {
                uint8_t* out = &rgb_[(static_cast<size_t>(py) * width_ + px) * 3];
                out[0] = (rgb >> 16) & 0xFF;
                out[1] = (rgb >> 8) & 0xFF;
                out[2] = rgb & 0xFF;
            }
    }
}

// Rows are tightly packed, hence a stride of width * 3 bytes. Returns false when the file cannot
// be written.
bool SoftRaster::WritePng(const char* path) const {
    return stbi_write_png(path, width_, height_, 3, rgb_.data(), width_ * 3) != 0;
}

}  // namespace model_preview

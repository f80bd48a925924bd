#pragma once
// A small software rasteriser for previews: z-buffered, lit like the game's heap (warm key
// light from the upper left, cool fill, ambient), supersampled for smooth edges. Draws one
// mesh per call into a cell of an RGB image.
#include <cstdint>
#include <vector>

#include "platform/mesh/Mesh.h"

namespace model_preview {

enum class Shading { Lit, Gray, Silhouette };

class SoftRaster {
public:
    SoftRaster(int width, int height, uint32_t background);

    // --- drawing ---
    // Draws `mesh` seen from the front-above (yaw, pitch in degrees) filling a square cell
    // whose top-left pixel is (x, y); `unitsAcross` model units span the cell.
    void DrawMesh(const eng::Mesh& mesh, int x, int y, int cell, float yaw, float pitch,
                  float unitsAcross, Shading shading);
    // Text in a tiny bitmap font at `scale` pixels per font pixel.
    void DrawText(int x, int y, const char* text, int scale, uint32_t rgb);

    // --- output ---
    bool WritePng(const char* path) const;

private:
    int width_, height_;
    std::vector<uint8_t> rgb_;
};

}  // namespace model_preview

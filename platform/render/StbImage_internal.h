#pragma once
// stb's PNG reader and writer behind two plain functions, so only one file includes stb.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// RGBA8 rows top-down; empty and `error` (naming the path) on failure.
std::vector<uint8_t> StbLoadRgba(const std::string& path, int& width, int& height, int& channels, std::string& error);
// Writes RGBA8 rows top-down as PNG; false and `error` on failure.
bool StbWritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace eng

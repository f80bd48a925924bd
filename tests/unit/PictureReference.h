#pragma once
// Picture tests compare their screenshot with a reference kept in the repository
// (tests/pictures/<name>.png), both shrunk by kPictureShrink with a box filter: small to keep,
// and blind to the sub-pixel noise of anti-aliasing, yet a lost lock, badge or button shows.
// A deliberate change of a screen's look is taken over with scripts/update-pictures (it runs
// the picture tests with HEAP_UPDATE_PICTURES=1, which writes the references instead).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/render/StbImage_internal.h"

namespace heap_test {

constexpr int kPictureShrink = 4;
// A pixel differs when one of its channels is off by more than this (0..255).
constexpr int kPixelTolerance = 40;
// The picture matches while at most this share of its pixels differ.
constexpr double kDifferingShare = 0.0005;

struct SmallPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline SmallPicture Shrink(const std::vector<uint8_t>& rgba, int width, int height, int by) {
    SmallPicture out;
    out.width = width / by;
    out.height = height / by;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < by; ++dy)
                    for (int dx = 0; dx < by; ++dx)
                        sum += rgba[(static_cast<size_t>(y * by + dy) * width + (x * by + dx)) * 4 + c];
                // Kept in steps of 8: the files compress to half, the tolerance is far coarser.
                out.At(x, y)[c] = static_cast<uint8_t>((sum / (by * by)) & ~7);
            }
    return out;
}

// Where a picture test writes its screenshot: the temp folder is shared with every other test
// run on the machine, so the name carries the process id.
inline std::string ScratchPicture(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png")).string();
}

inline std::string ReferencePath(const std::string& name) {
    return std::string(HEAP_SOURCE_DIR) + "/tests/pictures/" + name + ".png";
}

// Reference, picture and the differing pixels in red, side by side, for looking at a failure.
inline void WriteComparison(const SmallPicture& reference, const SmallPicture& actual, const std::string& path) {
    const int w = reference.width, h = reference.height;
    SmallPicture sheet;
    sheet.width = w * 3;
    sheet.height = h;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* r = reference.At(x, y);
            const uint8_t* a = actual.At(x, y);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                sheet.At(x, y)[c] = r[c];
                sheet.At(x + w, y)[c] = a[c];
                worst = std::max(worst, std::abs(r[c] - a[c]));
            }
            uint8_t* d = sheet.At(x + 2 * w, y);
            const uint8_t grey = static_cast<uint8_t>((a[0] + a[1] + a[2]) / 12);
            d[0] = worst > kPixelTolerance ? 255 : grey;
            d[1] = worst > kPixelTolerance ? 40 : grey;
            d[2] = worst > kPixelTolerance ? 40 : grey;
        }
    std::string error;
    eng::StbWritePng(path, sheet.width, sheet.height, sheet.rgba.data(), error);
}

// Whether the screenshot at `png` looks like the reference picture `name`.
inline ::testing::AssertionResult MatchesReferencePicture(const std::string& png, const std::string& name) {
    std::string error;
    int width = 0, height = 0, channels = 0;
    const std::vector<uint8_t> full = eng::StbLoadRgba(png, width, height, channels, error);
    if (full.empty()) return ::testing::AssertionFailure() << "picture \"" << name << "\": " << error;
    const SmallPicture actual = Shrink(full, width, height, kPictureShrink);
    const std::string referencePath = ReferencePath(name);
    const char* update = std::getenv("HEAP_UPDATE_PICTURES");
    if (update && *update && std::string(update) != "0") {
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path());
        if (!eng::StbWritePng(referencePath, actual.width, actual.height, actual.rgba.data(), error))
            return ::testing::AssertionFailure() << "cannot write " << referencePath << ": " << error;
        return ::testing::AssertionSuccess() << "wrote " << referencePath;
    }
    const char* howToUpdate = "\nIf the new look is meant, run scripts/update-pictures and commit the changed "
                              "tests/pictures/*.png with the change.";
    int rw = 0, rh = 0, rc = 0;
    const std::vector<uint8_t> stored = eng::StbLoadRgba(referencePath, rw, rh, rc, error);
    if (stored.empty())
        return ::testing::AssertionFailure() << "picture \"" << name << "\" has no reference (" << error << ")"
                                             << howToUpdate;
    SmallPicture reference{rw, rh, stored};
    if (rw != actual.width || rh != actual.height)
        return ::testing::AssertionFailure() << "picture \"" << name << "\" is " << actual.width << "x" << actual.height
                                             << " reduced, its reference " << rw << "x" << rh << howToUpdate;
    int differing = 0, worst = 0;
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            int off = 0;
            for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(reference.At(x, y)[c] - actual.At(x, y)[c]));
            worst = std::max(worst, off);
            if (off > kPixelTolerance) ++differing;
        }
    const double share = static_cast<double>(differing) / (static_cast<double>(rw) * rh);
    if (share <= kDifferingShare) {
        // Named per process, the screenshots would pile up: only a failing one is kept to look at.
        std::error_code ignored;
        std::filesystem::remove(png, ignored);
        return ::testing::AssertionSuccess();
    }
    const std::string comparison =
        (std::filesystem::path(png).parent_path() / (std::filesystem::path(png).stem().string() + "_vs_reference.png")).string();
    WriteComparison(reference, actual, comparison);
    return ::testing::AssertionFailure() << "picture \"" << name << "\" differs from " << referencePath << ": " << differing
                                         << " of " << rw * rh << " pixels (" << share * 100.0 << "%, at most "
                                         << kDifferingShare * 100.0 << "% may) are off by more than " << kPixelTolerance
                                         << " (the worst by " << worst << "); reference | now | difference in "
                                         << comparison << howToUpdate;
}

}  // namespace heap_test

#pragma once
// Coverage pixels of rasterised glyphs, packed into square pages on shelves. A page never
// moves or resizes once made, so glyph rectangles (and the UVs built from them) stay valid;
// when a page is full the atlas opens another. Pure memory, one byte a pixel: the UI copies what
// changed into its page textures.
#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

// A rectangle of one page, in pixels from the page's top-left.
struct AtlasRect {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class GlyphAtlas {
public:
    // pageSize: width and height of every page in pixels.
    explicit GlyphAtlas(int pageSize = 1024);

    // --- filling ---
    // Copies a width x height coverage bitmap (rows `pitch` bytes apart, top row first) with a
    // transparent border of `padding` pixels around it. The returned rectangle includes the
    // border. nullopt when the bitmap cannot fit even an empty page.
    std::optional<AtlasRect> Insert(int width, int height, const uint8_t* coverage, int pitch,
                                    int padding = 1);

    // --- reading, for uploads ---
    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // One byte of coverage per pixel, pageSize x pageSize, top row first.
    const std::vector<uint8_t>& PageCoverage(int page) const { return pages_[page].pixels; }
    // Grows on every write to the page; an uploader compares it with the version it copied.
    uint64_t PageVersion(int page) const { return pages_[page].version; }
    // The smallest rectangle holding every write to the page since the last call (width 0 when
    // nothing was written), and forgets it. For the one uploader of the atlas.
    AtlasRect TakeChanged(int page);

private:
    struct Shelf {
        int y, height, nextX;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        uint64_t version = 0;
        int changedX0 = 0, changedY0 = 0, changedX1 = 0, changedY1 = 0;  // empty when x0 == x1
    };
    std::optional<AtlasRect> Place(Page& page, int pageIndex, int w, int h);

    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace eng

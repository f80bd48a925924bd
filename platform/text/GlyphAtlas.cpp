/*
 * Packs glyph bitmaps into fixed-size pages and records what changed for uploading. Insert tries
 * the pages in order through Place, adds a page if none has room, copies the pixels and widens
 * that page's changed rectangle, which TakeChanged hands out and resets. Space is never given
 * back.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace eng {

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(16, pageSize)) {}

std::optional<AtlasRect> GlyphAtlas::Place(Page& page, int pageIndex, int w, int h) {
    // Shelves a little taller than needed are reused, so glyphs of one size share a row.
    for (Shelf& s : page.shelves) {
        // A shelf takes glyphs from three quarters of its height up to its full height: a shelf of
        // 20 accepts 15 but not 14, which limits wasted rows.
        if (h <= s.height && h * 4 >= s.height * 3 && s.nextX + w <= pageSize_) {
            AtlasRect r{pageIndex, s.nextX, s.y, w, h};
            s.nextX += w;
            return r;
        }
    }
    if (page.nextShelfY + h > pageSize_ || w > pageSize_) return std::nullopt;
    page.shelves.push_back({page.nextShelfY, h, w});
    AtlasRect r{pageIndex, 0, page.nextShelfY, w, h};
    page.nextShelfY += h;
    return r;
}

std::optional<AtlasRect> GlyphAtlas::Insert(int width, int height, const uint8_t* coverage,
                                            int pitch, int padding) {
    if (width < 0 || height < 0 || padding < 0) return std::nullopt;
    const int w = width + 2 * padding, h = height + 2 * padding;
    if (w > pageSize_ || h > pageSize_) return std::nullopt;

    std::optional<AtlasRect> r;
    for (int i = 0; i < pageCount() && !r; ++i) r = Place(pages_[i], i, w, h);
    if (!r) {
        pages_.push_back(Page{});
        pages_.back().pixels.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
        // Cannot fail: the size check above ensures the rectangle fits an empty page.
        r = Place(pages_.back(), pageCount() - 1, w, h);
    }
    // Looked up only now, because push_back may have moved the Page objects.
    Page& page = pages_[r->page];
    for (int row = 0; row < height; ++row) {
        // Skips the padding, whose pixels keep the zeros the page was filled with.
        uint8_t* dst = &page.pixels[static_cast<size_t>(r->y + padding + row) * pageSize_ + r->x + padding];
        std::memcpy(dst, coverage + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(width));
    }
    if (page.changedX0 == page.changedX1) {
        page.changedX0 = r->x;
        page.changedY0 = r->y;
        page.changedX1 = r->x + r->width;
        page.changedY1 = r->y + r->height;
    } else {
        // The union can cover untouched pixels: writes at x 10 to 20 and 40 to 50 give 10 to 50.
        page.changedX0 = std::min(page.changedX0, r->x);
        page.changedY0 = std::min(page.changedY0, r->y);
        page.changedX1 = std::max(page.changedX1, r->x + r->width);
        page.changedY1 = std::max(page.changedY1, r->y + r->height);
    }
    ++page.version;
    return r;
}

AtlasRect GlyphAtlas::TakeChanged(int page) {
    Page& p = pages_[page];
    const AtlasRect r{page, p.changedX0, p.changedY0, p.changedX1 - p.changedX0, p.changedY1 - p.changedY0};
    // Equal edges mark the rectangle as empty, so the next write starts a new one.
    p.changedX0 = p.changedX1 = p.changedY0 = p.changedY1 = 0;
    return r;
}

}  // namespace eng

#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng {

HEAP_COMPONENT(Text);

namespace {
std::shared_ptr<Font>& FontSlot() {
    static std::shared_ptr<Font> f;
    return f;
}
// Grows with every SetFont: the page textures a kept mesh points at are gone then, even when
// the same font comes back.
uint64_t& FontGeneration() {
    static uint64_t generation = 0;
    return generation;
}
struct PageCopy {
    std::shared_ptr<Texture> texture;
    uint64_t version = 0;
};
// Indexed by atlas page number; entries stay without a texture until PageTexture is asked for that
// page.
std::vector<PageCopy>& Pages() {
    static std::vector<PageCopy> pages;
    return pages;
}
}  // namespace

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("alignment", &Text::alignment);
    r.Field("wrap", &Text::wrap);
    r.Field("lineSpacing", &Text::lineSpacing);
    r.Field("outline", &Text::outline);
    r.Field("shadow", &Text::shadow);
    r.Field("effectColor", &Text::effectColor);
    r.Field("effectDistance", &Text::effectDistance);
    r.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    r.Field("resizeTextMinSize", &Text::resizeTextMinSize);
}

// Passing null returns to the default font, which font() fetches at the next request.
void Text::SetFont(std::shared_ptr<Font> f) {
    FontSlot() = std::move(f);
    Pages().clear();
    ++FontGeneration();
}

std::shared_ptr<Font> Text::font() {
    if (!FontSlot()) FontSlot() = Font::Default();
    return FontSlot();
}

std::shared_ptr<Texture> Text::PageTexture(int page) {
    auto f = font();
    if (!f || page < 0 || page >= f->atlas().pageCount()) return nullptr;
    auto& pages = Pages();
    if (static_cast<int>(pages.size()) <= page) pages.resize(page + 1);
    PageCopy& copy = pages[page];
    GlyphAtlas& atlas = f->atlas();
    if (copy.version == atlas.PageVersion(page) && copy.texture) return copy.texture;
    const int n = atlas.pageSize();
    AtlasRect changed = atlas.TakeChanged(page);
    if (!copy.texture) {
        copy.texture = Texture::Create(n, n, TextureFormat::Coverage8);
        changed = {page, 0, 0, n, n};
    }
    // The atlas is top-down, textures bottom-up: atlas row y is texture row n - 1 - y, so the
    // block's lowest atlas row is copied first and the rows walk up the atlas.
    if (changed.width > 0 && changed.height > 0) {
        const int y = n - changed.y - changed.height;
        const uint8_t* lowest =
            atlas.PageCoverage(page).data() + static_cast<ptrdiff_t>(changed.y + changed.height - 1) * n + changed.x;
        copy.texture->SetCoverage(changed.x, y, changed.width, changed.height, lowest, -n);
        copy.texture->Apply(TextureBlock{changed.x, y, changed.width, changed.height});
    }
    copy.version = atlas.PageVersion(page);
    return copy.texture;
}

TextSettings Text::Settings(float pixelsPerUnit) const {
    TextSettings s;
    const Rect r = rectTransform()->rect();
    s.fontSize = fontSize;
    s.pixelsPerUnit = pixelsPerUnit;
    // Zero means no wrapping.
    s.wrapWidth = wrap ? r.width : 0;
    s.boxWidth = r.width;
    s.boxHeight = r.height;
    // Three columns per row: value 5 gives horizontal 5 % 3 = 2 and vertical 5 / 3 = 1.
    const int a = static_cast<int>(alignment);
    s.horizontal = static_cast<HorizontalAlign>(a % 3);
    s.vertical = static_cast<VerticalAlign>(a / 3);
    s.lineSpacing = lineSpacing;
    s.outlineWidth = outline ? effectDistance : 0;
    return s;
}

bool Text::Inside(const TextLayout& layout, const TextSettings& settings) {
    // Half a unit of slack: sizes are floats, and a text measured to the box's exact width fits.
    constexpr float kSlack = 0.5f;
    return layout.width() <= settings.boxWidth + kSlack && layout.height() <= settings.boxHeight + kSlack &&
           !layout.brokeInsideWord();
}

Text::Fit Text::FitIn(Font& f, const TextSettings& settings) const {
    auto measure = [&](float size) {
        TextSettings s = settings;
        s.fontSize = size;
        measure_.Remeasure(f, text, s);
        return Fit{size, Inside(measure_, s), {measure_.width(), measure_.height()}};
    };
    const float design = settings.fontSize;
    const Fit atDesign = measure(design);
    if (text.empty() || atDesign.fits || !resizeTextForBestFit) return atDesign;
    const Fit smallest = measure(std::clamp(resizeTextMinSize, 1.0f, design));
    if (!smallest.fits) return smallest;
    // Whole units between the smallest size that fits and the design size that does not.
    Fit lo = smallest;
    float hi = design;
    while (hi - lo.fontSize > 1.0f) {
        const float mid = std::floor((lo.fontSize + hi) * 0.5f);
        if (mid <= lo.fontSize) break;
        const Fit at = measure(mid);
        if (at.fits) lo = at;
        else hi = mid;
    }
    return lo;
}

Rect Text::drawnRect() const {
    auto f = font();
    const Rect r = rectTransform()->rect();
    if (!f || text.empty()) return {r.center().x, r.center().y, 0, 0};
    const Vec2 extent = FitIn(*f, Settings(1)).extent;
    const int a = static_cast<int>(alignment);
    const float x = a % 3 == 0 ? r.xMin() : a % 3 == 1 ? r.center().x - extent.x * 0.5f : r.xMax() - extent.x;
    const float y = a / 3 == 0 ? r.yMax() - extent.y : a / 3 == 1 ? r.center().y - extent.y * 0.5f : r.yMin();
    return {x, y, extent.x, extent.y};
}

float Text::drawnFontSize() const {
    auto f = font();
    return f ? FitIn(*f, Settings(1)).fontSize : fontSize;
}

bool Text::fits() const {
    auto f = font();
    return !f || FitIn(*f, Settings(1)).fits;
}

float Text::preferredWidth() const {
    auto f = font();
    if (!f) return 0;
    TextSettings s = Settings(1);
    // Lines keep their natural width instead of breaking at the present rectangle.
    s.wrapWidth = 0;
    return TextLayout::Measure(*f, text, s).width();
}

// With wrap on, the result depends on the rectangle's current width, so set the width before
// asking.
float Text::preferredHeight() const {
    auto f = font();
    return f ? TextLayout::Measure(*f, text, Settings(1)).height() : 0;
}

float Text::PixelsPerUnit() const {
    Canvas* c = canvas();
    if (!c) return 1.0f;
    // A text shrunk inside its canvas, or grown by a quarter at most, keeps the raster of its
    // own size: a panel that zooms in as it opens (and overshoots a little) would otherwise
    // rasterise its glyphs afresh at every size it passes.
    constexpr float kGrowthKept = 1.25f;
    const float scale = transform().lossyScale().x / std::max(1e-6f, c->rootCanvas()->transform().lossyScale().x);
    return c->rootCanvas()->scaleFactor() * (scale <= kGrowthKept ? 1.0f : scale);
}

void Text::PrepareGlyphs(std::string_view utf8) const {
    auto f = font();
    if (!f || utf8.empty()) return;
    static TextLayout scratch;  // only its glyphs matter; its memory is kept for the next call
    scratch.Rebuild(*f, utf8, Settings(PixelsPerUnit()));
}

void Text::PopulateMesh(UiMesh& mesh) {
    auto f = font();
    if (!f) return;
    const float ppu = PixelsPerUnit();
    const Rect r = rectTransform()->rect();
    MeshInputs inputs;
    inputs.font = f.get();
    inputs.fontGeneration = FontGeneration();
    inputs.settings = Settings(ppu);
    inputs.x = r.x;
    inputs.y = r.y;
    inputs.color = color;
    // The outline and shadow fade with the text, as the graphic's own alpha says.
    inputs.effectColor = effectColor;
    inputs.effectColor.a *= color.a;
    inputs.effectDistance = effectDistance;
    inputs.outline = outline;
    inputs.shadow = shadow;
    inputs.bestFit = resizeTextForBestFit;
    inputs.minSize = resizeTextMinSize;
    if (meshBuilds_ == 0 || inputs != builtInputs_ || text != builtText_) Rebuild(*f, inputs);
    mesh.Append(mesh_);
}

void Text::Rebuild(Font& f, const MeshInputs& inputs) {
    TextSettings settings = inputs.settings;
    layout_.Rebuild(f, text, settings);
    if (inputs.bestFit && !Inside(layout_, settings)) {
        // The outline shrinks with the text, so a small label keeps its letters open.
        settings.fontSize = FitIn(f, settings).fontSize;
        settings.outlineWidth *= settings.fontSize / std::max(1.0f, inputs.settings.fontSize);
        layout_.Rebuild(f, text, settings);
    }
    mesh_.Clear();
    auto emit = [&](Vec2 offset, Color col, bool outlines) {
        for (const GlyphQuad& q : layout_.quads()) {
            if (q.outline != outlines) continue;
            mesh_.SetTexture(PageTexture(q.page));
            // Atlas v grows downward; the page texture is flipped, so v' = 1 - v.
            mesh_.AddRect({inputs.x + q.x0 + offset.x, inputs.y + q.y0 + offset.y, q.x1 - q.x0, q.y1 - q.y0},
                          {q.u0, 1 - q.v1, q.u1 - q.u0, q.v1 - q.v0}, col);
        }
    };
    if (inputs.shadow) emit({inputs.effectDistance, -inputs.effectDistance}, inputs.effectColor, false);
    if (inputs.outline) emit({0, 0}, inputs.effectColor, true);
    emit({0, 0}, inputs.color, false);
    builtInputs_ = inputs;
    builtText_ = text;
    ++meshBuilds_;
}

}  // namespace eng

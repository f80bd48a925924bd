#pragma once
// A text element: UTF-8 text laid out with the shared font chain in the element's rectangle,
// with size, colour (alpha included), alignment, wrapping, line spacing and an outline or a
// drop shadow for legibility on colour. With best fit on, it is drawn at the largest size from
// `resizeTextMinSize` up to `fontSize` at which it fits its rectangle (wrapped, where it wraps).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    static void Reflect(Reflector& r);

    // --- content and style ---
    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // wrap at the rectangle's width; false: lines run past it
    float lineSpacing = 1;
    bool outline = false;     // drawn under the glyphs, `effectDistance` units wide
    bool shadow = false;      // a copy offset by (effectDistance, -effectDistance)
    Color effectColor{0, 0, 0, 0.5f};
    float effectDistance = 4;
    // Shrinks to fit the rectangle, down to resizeTextMinSize units at most (Unity's best fit,
    // with `fontSize` as the largest size).
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;

    // --- measuring ---
    // Size the text needs: its natural width and, wrapped at the current width, its height.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the text is drawn at: `fontSize`, or less with best fit.
    float drawnFontSize() const;
    // Whether the text at its drawn size stays inside its rectangle (every line as wide as it at
    // most, all lines as high as it at most) without breaking a word inside itself.
    bool fits() const;
    // Where the letters lie at the drawn size, in the element's local rectangle space: the text's
    // own extent placed by its alignment (the whole rectangle's width and height at most when it
    // fits).
    Rect drawnRect() const;
    // The layout of the last mesh build (caret placement reads it).
    const TextLayout& lastLayout() const { return layout_; }
    // Times the text was laid out and meshed. A text whose string, font, style, colours and
    // rectangle are as at the last build hands out that mesh again instead.
    uint64_t meshBuilds() const { return meshBuilds_; }

    // Rasterises the glyphs of `utf8` as this text would draw them (its size, outline and canvas
    // scale), ahead of drawing: a loading screen does it for the texts of the screens to come.
    void PrepareGlyphs(std::string_view utf8) const;

    // The font every Text draws with (the default chain unless set, for tests).
    static void SetFont(std::shared_ptr<Font> font);
    static std::shared_ptr<Font> font();
    // The atlas page as a texture the renderer can draw, updated when the page changed.
    static std::shared_ptr<Texture> PageTexture(int page);

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    // Everything but the string that the mesh is made from.
    struct MeshInputs {
        const Font* font = nullptr;
        uint64_t fontGeneration = 0;
        TextSettings settings;
        float x = 0, y = 0;  // the rectangle's corner; its size is in `settings`
        Color color, effectColor;
        float effectDistance = 0;
        bool outline = false, shadow = false;
        bool bestFit = false;
        float minSize = 0;
        friend bool operator==(const MeshInputs&, const MeshInputs&) = default;
    };

    TextSettings Settings(float pixelsPerUnit) const;
    float PixelsPerUnit() const;  // screen pixels per canvas unit where the text is
    // The drawn size for these settings (their fontSize is the design size) and whether the
    // text fits at it.
    struct Fit {
        float fontSize;
        bool fits;
        Vec2 extent;  // the text's width and height at that size
    };
    Fit FitIn(Font& font, const TextSettings& settings) const;
    // Whether `layout`, made with `settings`, stays inside their box.
    static bool Inside(const TextLayout& layout, const TextSettings& settings);
    void Rebuild(Font& font, const MeshInputs& inputs);

    TextLayout layout_;
    mutable TextLayout measure_;  // scratch for best fit, kept so measuring does not allocate
    // The last build: its mesh and what it was made from (valid once meshBuilds_ > 0).
    UiMesh mesh_;
    MeshInputs builtInputs_;
    std::string builtText_;
    uint64_t meshBuilds_ = 0;
};

}  // namespace eng

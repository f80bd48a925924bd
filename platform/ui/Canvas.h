#pragma once
// The root of a UI tree: its size (the screen divided by the scaler's factor), where it sits in
// the world (in front of its camera at the plane distance, or in screen pixels for an overlay)
// and its place in the draw and hit order (sorting layer, then sorting order). A canvas under
// another canvas is part of it unless it overrides sorting.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

class Camera;
class CanvasScaler;
namespace ui_internal {
struct CanvasAccess;
struct DrawList;
}

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    static void Reflect(Reflector& r);
    Canvas();
    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- settings ---
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;  // without one a camera canvas draws like an overlay
    // Read when the canvas is listed: as it is enabled or the hierarchy changes (set it before).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    float planeDistance = 100;
    bool overrideSorting = false;  // for nested canvases: sort on its own

    // --- tree ---
    // No canvas above it, or one that sorts on its own.
    bool isRootCanvas() const;
    // The root canvas whose draw list holds this one.
    Canvas* rootCanvas();

    // --- size and conversions (root canvases) ---
    float scaleFactor() const;  // screen pixels per canvas unit
    Vec2 canvasSize() const;    // canvas units
    // A world point to screen pixels (bottom-left origin) and back, through the canvas root.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // Places the root in the world for the current screen; the UI system runs it every frame.
    void UpdatePlacement();

    // --- order ---
    // Position of the sorting layer in the project's layer list (unknown names sort as 0).
    int sortingLayerValue() const;
    static void SetSortingLayers(std::vector<std::string> names);  // default: "Default", "UI"
    // Active root canvases, back to front.
    static std::vector<Canvas*> SortedRootCanvases();

private:
    friend struct ui_internal::CanvasAccess;
    // UpdatePlacement for a canvas known to be a root.
    void Place();
    const CanvasScaler* scaler() const;

    // What the canvas was last laid out against (see ui_internal::LayoutAll).
    struct Stamp {
        uint64_t hierarchy = 0;
        unsigned screen = 0;
        Vec2 size{0.0f};  // canvas units: a scaler's settings change it too
        bool valid = false;
        bool operator==(const Stamp&) const = default;
    };
    Stamp laidOut_;
    bool layoutDirty_ = true;  // an element under it changed since
    std::unique_ptr<ui_internal::DrawList> drawList_;
    // The scaler on the canvas's object, looked up again only after scalers came or went.
    mutable const CanvasScaler* scaler_ = nullptr;
    mutable uint64_t scalerSeen_ = ~uint64_t{0};
};

// SortedRootCanvases into memory kept from one collection to the next: the UI lists the root
// canvases several times a frame.
class RootCanvasList {
public:
    // Lists them anew; the list stays valid until the next Collect.
    const std::vector<Canvas*>& Collect();

private:
    // The list is kept while no canvas came or went, the hierarchy and the sorting layers stayed
    // and each listed canvas keeps its order and override.
    bool StillValid() const;

    std::vector<Canvas*> sorted_, found_;
    std::vector<int64_t> keys_;  // sorted_'s layer and order
    struct Seen {
        int order;
        bool overrideSorting;
    };
    std::vector<Seen> seen_;  // per sorted_ entry
    const void* world_ = nullptr;
    uint64_t canvases_ = 0, hierarchy_ = 0;
    bool listed_ = false;
};

}  // namespace eng

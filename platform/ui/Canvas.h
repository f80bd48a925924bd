#pragma once
// The root of a UI tree: its size (the screen divided by the scaler's factor), where it sits in
// the world (in front of its camera at the plane distance, or in screen pixels for an overlay)
// and its place in the draw and hit order (sorting layer, then sorting order). A canvas under
// another canvas is part of it unless it overrides sorting.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

class Camera;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    static void Reflect(Reflector& r);
    void Awake() override;

    // --- settings ---
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;  // without one a camera canvas draws like an overlay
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
};

// SortedRootCanvases into memory kept from one collection to the next: the UI lists the root
// canvases several times a frame.
class RootCanvasList {
public:
    // Lists them anew; the list stays valid until the next Collect.
    const std::vector<Canvas*>& Collect();

private:
    std::vector<Canvas*> sorted_, found_;
    std::vector<int64_t> keys_;  // sorted_'s layer and order
};

}  // namespace eng

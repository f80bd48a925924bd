#pragma once
// A camera component: perspective or orthographic, looking along its object's +Z with +Y up
// (Unity's convention). It renders the layers of its culling mask into its viewport rectangle, in
// order of depth, and converts between world, screen (pixels, origin bottom left) and viewport
// (0..1) points. Screen sizes come from Screen::width()/height().
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    static void Reflect(Reflector& r);

    // --- finding cameras ---
    // The first active, enabled camera marked as main (SetMainCamera), or nullptr.
    static Camera* main();
    // Every active and enabled camera, by depth (ties in creation order).
    static std::vector<Camera*> allCameras();
    static void AllCameras(std::vector<Camera*>& out);  // the same into `out`, reusing its memory

    // --- projection ---
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float orthographicSize() const { return orthographicSize_; }  // half the view height, world units
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane) { near_ = nearPlane, far_ = farPlane; }
    // Width over height of the pixel rectangle.
    float aspect() const;
    // Moves the picture across the view without turning the camera, in fractions of the view's
    // width and height (Unity's lens shift): (0, 0.25) shows what the camera looks at a quarter
    // of the view above the middle. Perspective cameras only.
    Vec2 lensShift() const { return lensShift_; }
    void SetLensShift(Vec2 shift) { lensShift_ = shift; }

    // --- what and where it draws ---
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Bit n set: objects on layer n are drawn. Everything by default.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    // Lower depth draws first.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Viewport rectangle in 0..1 of the screen.
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    // The viewport in pixels.
    Rect pixelRect() const;
    bool isMainCamera() const { return isMain_; }
    void SetMainCamera(bool on) { isMain_ = on; }

    // --- conversions; screen z and viewport z are distances in front of the camera ---
    Ray ScreenPointToRay(Vec3 screenPoint) const;
    Ray ViewportPointToRay(Vec3 viewportPoint) const;
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    Vec3 WorldToViewportPoint(Vec3 worldPoint) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
    Vec3 ScreenToViewportPoint(Vec3 screenPoint) const;
    Vec3 ViewportToScreenPoint(Vec3 viewportPoint) const;

    // --- matrices ---
    // World to camera space (camera space keeps +Z forward).
    Mat4 worldToCameraMatrix() const;
    // Camera space to clip space (GL clip volume, z from -1 at near to 1 at far).
    Mat4 projectionMatrix() const;

    // Creation order; breaks depth ties.
    uint64_t serial() const { return serial_; }

private:
    // Camera-space point for a viewport point at distance z.
    Vec3 ViewportToCameraSpace(Vec3 viewportPoint) const;

    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Vec2 lensShift_{0.0f, 0.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.192f, 0.302f, 0.475f, 1.0f};
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0.0f;
    Rect rect_{0, 0, 1, 1};
    bool isMain_ = false;
    uint64_t serial_;
};

}  // namespace eng

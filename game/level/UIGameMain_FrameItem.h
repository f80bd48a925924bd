#pragma once
// One slot of the tray: the slot picture ("Plus", painted with the current theme's slot) and the
// anchor ("GoPos") where an item rests. The level screen's canvas is drawn by the main camera, so
// the anchor has a place in the 3D world that a picked item can fly to.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class EventManager;

class UIGameMain_FrameItem : public eng::Component {
public:
    // --- place ---
    // World position of the anchor (the slot's own position when the layout has no "GoPos"). On a
    // camera-drawn canvas it lies on the camera's ray through the slot picture's centre, at the
    // anchor's depth: the anchor stands in front of the canvas, so its own place would drift off
    // the slot on screen.
    eng::Vec3 GoPos() const;
    // World length at GoPos's depth that spans the slot picture's smaller side on screen; 0 when
    // the slot is not drawn by a camera.
    float ItemSpan() const;

    // --- look ---
    // Paints the slot picture with the current theme's slot; also runs on every theme change.
    void OnOpen();
    // A red flash of the slot picture (a lost level).
    void Flash();
    // The last free slot beats in a soft red while on: one more item without a match loses.
    void SetWarning(bool on);
    bool warning() const { return warning_.IsActive(); }

    // --- hooks ---
    // Finds "Plus" and "GoPos" and follows theme changes from here on.
    void Awake() override;
    void OnDestroy() override;

    eng::Ref<eng::Image> Img_Plus;
    eng::Ref<eng::Transform> Tran_GoPos;

private:
    eng::Ref<EventManager> hub_;  // the hub subscribed to, for leaving it
    eng::TweenHandle flash_, warning_;
};

}  // namespace GameMain::Runtime

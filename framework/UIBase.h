#pragma once
// The component at the root of every panel: the state the panel manager reads and writes, the
// one-time set-up, the open animation (the body at "Mask/BG" pops in with out-back over 0.5 s),
// the close animation (it shrinks with in-back over CloseAminSpeed s, then the panel hides) and
// the one-shot close callback. Screens and popups derive from it and override the virtuals.
//
// Life cycle: made inactive by UIManager; the first open runs Init once; open: active, isOpen;
// closing: still active and isOpen until the close animation ends (popups close at once);
// closed: inactive, isOpen, formUI and CloseCallBack cleared. Instances are reused, never destroyed.
// A derived panel that overrides one OnOpen and calls the other on its own type adds
// `using UIBase::OnOpen;`.
#include <functional>

#include "framework/UIArg.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace GameMain::Runtime {
class EventManager;
}

namespace Qel {

class UIBase : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: listens to the hub's language change with ChangeLanguage.
    void Awake() override;
    void OnDestroy() override;

    // --- state kept with the panel manager ---
    int UIOrder = 0;            // the registry row's order; set by UIManager::GetCanvas
    bool isOpen = false;        // from the activating open until the close has finished
    eng::Ref<UIBase> formUI;    // the panel that asked for this one; cleared by OnClose
    bool isPopup = false;       // set by PopupOpenCanvas: close at once, no order queue
    bool InitOver = false;      // Init has run
    // Runs once when the next close has finished, then is cleared.
    std::function<void()> CloseCallBack;
    eng::Ref<eng::Transform> UIBG;  // the body, "Mask/BG"; found by Init
    float CloseAminSpeed = 0.3f;    // seconds of the close animation

    // --- the virtuals panels override ---
    // After a language change; texts follow by their GetText components, so the base does nothing.
    virtual void ChangeLanguage() {}
    // Once, at the first open: finds UIBG.
    virtual void Init();
    // The open sequence: Init once, activate (isOpen), OpenAnima, OnOpen(). Arguments by position
    // for overrides, which call this first. Without a body it logs an error and stops before OnOpen().
    virtual void OnOpen(const UIArgs& obj);
    // Each open: refresh the content.
    virtual void OnOpen() {}
    virtual void OpenAnima();
    // The close sequence: clear formUI, then hide at once (popup) or after CloseAnim.
    virtual void OnClose();
    // Shrinks the body, then runs `callback` (when set).
    virtual void CloseAnim(std::function<void()> callback);

    // --- callbacks ---
    // Replaces any earlier close callback.
    void SetOnCloseCallback(std::function<void()> ac) { CloseCallBack = std::move(ac); }

    static constexpr const char* kBodyPath = "Mask/BG";
    static constexpr float kOpenSeconds = 0.5f;

protected:
    // The running open or close animation; one at a time, so opening again stops a close.
    eng::TweenHandle bodyTween;

private:
    void FinishClose();
    eng::Ref<GameMain::Runtime::EventManager> hub_;  // the hub subscribed to, for leaving it
};

}  // namespace Qel

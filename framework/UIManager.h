#pragma once
// The panel manager: finds a panel's template by name in the registry "UIPanelTypeJson",
// creates each panel once under the panel root "UIManager", draws every panel through one
// orthographic UI camera, and decides which panel shows when several ask for one order:
// non-popup panels of an order show one at a time in request order; popups are copies that
// never wait. Other code opens panels only through OpenCanvas / PopupOpenCanvas and closes
// them only through CloseCanvas. Main thread only.
//
// Registry format (resources/UIPanelTypeJson.json), keys exactly as written:
//     {"panelInfoList": [{"panelName": "UITheme", "path": "Panels/UITheme", "Order": 10}, ...]}
// panelName is the short class name (no namespace) and unique in the file; path is the
// template's resource path; Order is the canvas sorting order and the order queue's key.
// A template has a Canvas and its panel component on its root and a body at "Mask/BG".
//
// Errors: a name missing from the registry logs "UI面板是空的:<name>", a template that cannot
// be loaded or made logs "没有找到这个UI，UIName：<name>;UIPath:<path>" (and a line on why); the
// request then returns nullptr, LastError() tells why, and nothing is shown.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/UIArg.h"
#include "framework/UIBase.h"
#include "hub/MulticastEvent.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class SceneObject;
class Transform;
}  // namespace eng

namespace Qel {

class UIManager {
public:
    // --- registry records ---
    struct UIPanelInfo {
        std::string panelName;
        std::string path;
        int Order = 0;
    };
    struct UIPanelInfoList {
        std::vector<UIPanelInfo> panelInfoList;
    };
    // One request waiting in (or at the head of) an order queue.
    struct QueueUIBaseData {
        QueueUIBaseData(UIBase* ui, UIArgs args) : uiBase(ui), obj(std::move(args)) {}
        eng::Ref<UIBase> uiBase;
        UIArgs obj;
    };

    // --- the instance ---
    // Made on first use together with the UI camera, the panel root and the registry.
    static UIManager& Instance();
    // Drops the manager and every handler of the two notifications; the panels stay in the
    // scene. For tests and the end of a run.
    static void Shutdown();

    // --- notifications (main thread) ---
    // After every open request that was not ignored (also for a panel left waiting) and every popup open.
    static inline GameMain::Runtime::MulticastEvent<void(UIBase*)> OpenUIArges;
    // At the end of every close request.
    static inline GameMain::Runtime::MulticastEvent<void(UIBase*)> CloseUIArges;

    // --- opening and closing ---
    // Opens the non-popup panel of class T, or queues it behind the shown panel of its order.
    // An open panel (also one playing its close animation) is returned as it is: the arguments
    // are dropped and nothing is raised. nullptr when its row or template is missing.
    template <class T>
    T* OpenCanvas(UIArgs obj = {});
    // Shows a free copy of popup T (a new copy when all are showing) with one argument.
    template <class T>
    T* PopupOpenCanvas(UIArg obj, UIBase* formUI);
    // Closes a panel, popup or not; a non-popup at the head of its order lets the next waiting
    // panel of that order open at once with its own request's arguments.
    void CloseCanvas(UIBase* closeUI);
    // Whether the non-popup panel of class T is open; makes its (inactive) instance if needed.
    template <class T>
    bool IsOpen();

    // --- by name ---
    UIBase* OpenCanvas(const std::string& UIname, UIArgs obj = {});
    UIBase* PopupOpenCanvas(const std::string& UIname, UIArg obj, UIBase* formUI);
    // The single non-popup instance, made (inactive) on first request; nullptr on an error.
    UIBase* GetCanvas(const std::string& UIname);
    // The last inactive popup copy, or a new one; nullptr on an error.
    UIBase* GetPopupCanvas(const std::string& UIname);
    // Makes the non-popup panel ahead of its first opening (as GetCanvas) and rasterises the
    // glyphs of its texts, in the current language, and of `extraGlyphs` at each text's size.
    void PrepareCanvas(const std::string& UIname, std::string_view extraGlyphs);

    // --- places ---
    // The panel root every panel is made under (found or made as "UIManager").
    eng::Transform& CanvasTransform();
    eng::Camera* UICamera();
    // The point of the UI camera's world under the same screen point as `targetPos` seen by the
    // main camera, at the same distance in front of the camera.
    eng::Vec3 MainCameraToUICameraPos(eng::Vec3 targetPos);

    // --- registry ---
    // (Re)loads "UIPanelTypeJson". A missing file, a bad row or a duplicate panelName fails the
    // whole load: the error is logged, kept in registryError() and the registry stays empty.
    void ParseUIPanelTypeJson();
    const UIPanelInfo* FindPanelInfo(const std::string& UIname) const;
    const std::string& registryError() const { return registryError_; }

    // --- inspecting ---
    // Why the last request failed.
    const std::string& LastError() const { return lastError_; }
    // Entries in the order queue of `order` (the head is the shown panel).
    int QueueLength(int order) const;
    // The panel name of a type: its name without namespaces ("GameMain::Runtime::UITheme" or
    // "GameMain.Runtime.UITheme" gives "UITheme").
    static std::string ShortName(std::string_view typeName);
    template <class T>
    static std::string PanelName() {
        return ShortName(Demangled(typeid(T)));
    }

private:
    UIManager();
    static std::string Demangled(const std::type_info& type);
    void MakeCamera();
    // Loads and makes a panel under the root with its canvas set; nullptr (logged) on a fault.
    UIBase* MakePanel(const UIPanelInfo& row);
    void Fail(std::string error);
    template <class T>
    T* As(UIBase* panel, const std::string& name);

    static inline std::unique_ptr<UIManager> _instance;
    eng::Ref<eng::Camera> uiCamera_;
    eng::Ref<eng::Transform> canvasTransform;
    std::map<int, std::deque<QueueUIBaseData>> q_UIBase;
    std::map<std::string, UIPanelInfo> panelPathDict;
    std::map<std::string, eng::Ref<UIBase>> panelDict;
    std::map<std::string, std::vector<eng::Ref<UIBase>>> PopupDict;
    std::string registryError_;
    std::string lastError_;
};

// ---------------------------------------------------------------------------------------------
// Template members.

template <class T>
T* UIManager::As(UIBase* panel, const std::string& name) {
    if (!panel) return nullptr;
    if (T* typed = dynamic_cast<T*>(panel)) return typed;
    Fail("UIManager: the panel component of \"" + name + "\" is not a " + name + "; fix the template's root");
    return nullptr;
}

template <class T>
T* UIManager::OpenCanvas(UIArgs obj) {
    const std::string name = PanelName<T>();
    // Checked before opening, so that a wrong template never shows.
    T* panel = As<T>(GetCanvas(name), name);
    return panel ? static_cast<T*>(OpenCanvas(name, std::move(obj))) : nullptr;
}

template <class T>
T* UIManager::PopupOpenCanvas(UIArg obj, UIBase* formUI) {
    const std::string name = PanelName<T>();
    T* copy = As<T>(GetPopupCanvas(name), name);
    return copy ? static_cast<T*>(PopupOpenCanvas(name, std::move(obj), formUI)) : nullptr;
}

template <class T>
bool UIManager::IsOpen() {
    UIBase* panel = GetCanvas(PanelName<T>());
    return panel && panel->isOpen;
}

}  // namespace Qel

/*
 * Turns panel names into live panels and decides which of them shows. A name is looked up in the
 * registry rows, its template is checked and instantiated under the panel root, and the panel is
 * kept by a reference that empties when the panel is destroyed, so the next request makes it
 * again. Non-popup requests enter a queue chosen by Order: the head is opened, and CloseCanvas
 * removes it and opens the next. Popups bypass the queues and reuse inactive copies. A failed open
 * request returns nullptr and leaves its reason in lastError_.
 */
#include "framework/UIManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "framework/GetText.h"
#include "framework/LanguageManager.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Qel {

namespace {
constexpr int kUiLayerMask = 1 << 5;  // layer 5 alone, the UI layer
const eng::Vec3 kUiCameraPosition{100, 0, 0};

// A missing key or a value of the wrong type throws; ParseUIPanelTypeJson catches it and refuses
// the whole registry.
UIManager::UIPanelInfoList ReadRegistry(const eng::Json& doc) {
    UIManager::UIPanelInfoList list;
    for (const eng::Json& row : doc.at("panelInfoList")) {
        const eng::Json& order = row.at("Order");
        if (!order.is_number() || !eng::FitsWhole<int>(order))
            throw std::runtime_error("\"Order\" of \"" + row.at("panelName").get<std::string>() + "\" " +
                                     eng::WholeNumberText<int>());
        list.panelInfoList.push_back({row.at("panelName").get<std::string>(), row.at("path").get<std::string>(),
                                      order.get<int>()});
    }
    return list;
}
}  // namespace

UIManager& UIManager::Instance() {
    if (!_instance) _instance.reset(new UIManager());
    // Also after a scene that took the camera with it.
    if (!_instance->uiCamera_) _instance->MakeCamera();
    return *_instance;
}

// The two events are static and outlive the instance, so they are cleared separately. The next
// Instance() call builds a new manager, which reads the registry again and knows none of the
// earlier panels.
void UIManager::Shutdown() {
    _instance.reset();
    OpenUIArges.Clear();
    CloseUIArges.Clear();
}

UIManager::UIManager() { ParseUIPanelTypeJson(); }

void UIManager::MakeCamera() {
    eng::SceneObject* object = eng::SceneObject::Create("UICamera");
    object->SetDontDestroyOnLoad();
    eng::Camera* camera = object->GetComponent<eng::Camera>();
    if (!camera) camera = object->AddComponent<eng::Camera>();
    camera->SetClearFlags(eng::CameraClearFlags::Depth);
    camera->SetCullingMask(kUiLayerMask);
    camera->SetDepth(0);
    camera->SetOrthographic(true);
    object->transform().SetPosition(kUiCameraPosition);
    uiCamera_ = camera;
}

eng::Camera* UIManager::UICamera() {
    if (!uiCamera_) MakeCamera();
    return uiCamera_.Get();
}

eng::Transform& UIManager::CanvasTransform() {
    if (eng::Transform* cached = canvasTransform.Get()) return *cached;
    eng::SceneObject* root = eng::SceneObject::Find("UIManager");
    if (!root) {
        root = eng::SceneObject::Create("UIManager");
        root->SetDontDestroyOnLoad();
    }
    canvasTransform = &root->transform();
    return root->transform();
}

void UIManager::ParseUIPanelTypeJson() {
    panelPathDict.clear();
    registryError_.clear();
    std::optional<eng::Json> doc = eng::Resources::LoadJson("UIPanelTypeJson");
    if (!doc) {
        registryError_ = "UIPanelTypeJson: " + eng::Resources::LastError();
        eng::Log::Error(registryError_);
        return;
    }
    UIPanelInfoList list;
    try {
        list = ReadRegistry(*doc);
    } catch (const std::exception& e) {
        registryError_ = "UIPanelTypeJson: " + eng::Resources::ResolvePath("UIPanelTypeJson", {".json"}) + ": " +
                         eng::JsonErrorText(e);
        eng::Log::Error(registryError_);
        return;
    }
    // Collected aside and moved in at the end, so a duplicate found halfway leaves panelPathDict
    // empty, not half filled.
    std::map<std::string, UIPanelInfo> rows;
    for (UIPanelInfo& row : list.panelInfoList) {
        // Copied first: the row is moved from in the next statement, and the error text still
        // needs the name.
        const std::string name = row.panelName;
        if (!rows.emplace(name, std::move(row)).second) {
            registryError_ = "UIPanelTypeJson: the panelName \"" + name + "\" appears twice; each panel has one row";
            eng::Log::Error(registryError_);
            return;
        }
    }
    panelPathDict = std::move(rows);
}

// The pointer leads into panelPathDict, so it must not be kept across a call of
// ParseUIPanelTypeJson.
const UIManager::UIPanelInfo* UIManager::FindPanelInfo(const std::string& UIname) const {
    auto it = panelPathDict.find(UIname);
    return it == panelPathDict.end() ? nullptr : &it->second;
}

// Success does not reset lastError_, so it is meaningful only right after a request has returned
// nullptr.
void UIManager::Fail(std::string error) {
    eng::Log::Error(error);
    lastError_ = std::move(error);
}

UIBase* UIManager::MakePanel(const UIPanelInfo& row) {
    const std::string notFound = "没有找到这个UI，UIName：" + row.panelName + ";UIPath:" + row.path;
    eng::SceneObject* prototype = eng::Resources::Load<eng::SceneObject>(row.path);
    if (!prototype) {
        const std::string why = eng::Resources::LastError();
        Fail(notFound);
        lastError_ = notFound + " (" + why + ")";
        return nullptr;
    }
    // The template is checked before anything is instantiated, so a faulty one leaves no object in
    // the scene. The chain reports the first part found missing.
    std::string why;
    if (!prototype->GetComponent<UIBase>()) why = "its root has no panel component";
    else if (!prototype->GetComponent<eng::Canvas>()) why = "its root has no Canvas";
    else if (!prototype->transform().Find(UIBase::kBodyPath)) why = std::string("it has no body at ") + UIBase::kBodyPath;
    if (!why.empty()) {
        Fail(notFound);
        eng::Log::Error(row.path + ": " + why);
        lastError_ = notFound + " (" + why + ")";
        return nullptr;
    }
    eng::SceneObject* instance = eng::Instantiate(*prototype, &CanvasTransform());
    eng::Canvas* canvas = instance->GetComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = UICamera();
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = row.Order;
    canvas->UpdatePlacement();
    // Left inactive because GetPopupCanvas takes an inactive copy for a free one, and a panel made
    // ahead by PrepareCanvas must not show yet.
    instance->SetActive(false);
    return instance->GetComponent<UIBase>();
}

UIBase* UIManager::GetCanvas(const std::string& UIname) {
    if (auto it = panelDict.find(UIname); it != panelDict.end()) {
        if (UIBase* live = it->second.Get()) return live;
    }
    const UIPanelInfo* row = FindPanelInfo(UIname);
    if (!row) {
        Fail("UI面板是空的:" + UIname);
        return nullptr;
    }
    UIBase* panel = MakePanel(*row);
    if (!panel) return nullptr;
    // CloseCanvas finds the queue by this value, which is also the key OpenCanvas queues under.
    // Popup copies do not get it, as they never reach a queue.
    panel->UIOrder = row->Order;
    panelDict[UIname] = panel;
    return panel;
}

void UIManager::PrepareCanvas(const std::string& UIname, std::string_view extraGlyphs) {
    UIBase* panel = GetCanvas(UIname);
    if (!panel) return;
    const LanguageManager* languages = LanguageManager::Instance();
    // The argument true includes inactive objects; a freshly made panel is inactive, and its texts
    // would otherwise be skipped.
    for (eng::Text* text : panel->gameObject()->GetComponentsInChildren<eng::Text>(true)) {
        text->PrepareGlyphs(text->text);
        if (const GetText* code = text->GetComponent<GetText>(); code && languages)
            text->PrepareGlyphs(languages->GetText(code->strCode));
        text->PrepareGlyphs(extraGlyphs);
    }
}

// Returning a copy does not reserve it: until it is opened, a second call gives the same one. The
// typed PopupOpenCanvas relies on this, checking the copy's class first and then opening by name.
// With copies inactive, showing, inactive, the third is returned.
UIBase* UIManager::GetPopupCanvas(const std::string& UIname) {
    std::vector<eng::Ref<UIBase>>& copies = PopupDict[UIname];
    std::erase_if(copies, [](const eng::Ref<UIBase>& r) { return !r; });
    UIBase* candidate = nullptr;
    for (const eng::Ref<UIBase>& r : copies) {
        if (!r->gameObject()->activeSelf()) candidate = r.Get();
    }
    if (candidate) return candidate;
    const UIPanelInfo* row = FindPanelInfo(UIname);
    if (!row) {
        Fail("UI面板是空的:" + UIname);
        return nullptr;
    }
    UIBase* copy = MakePanel(*row);
    if (!copy) return nullptr;
    copies.emplace_back(copy);
    return copy;
}

UIBase* UIManager::OpenCanvas(const std::string& UIname, UIArgs obj) {
    UIBase* panel = GetCanvas(UIname);
    if (!panel) return nullptr;
    if (panel->isOpen) return panel;
    std::deque<QueueUIBaseData>& queue = q_UIBase[panel->UIOrder];
    for (const UIArg& arg : obj) {
        if (UIBase* opener = arg.AsPanel()) panel->formUI = opener;
    }
    queue.emplace_back(panel, obj);
    // A size of 1 means nothing was shown or waiting before. With A and B both of Order 10,
    // opening A gives size 1 and shows it; opening B gives size 2, and B waits until
    // CloseCanvas(A).
    if (queue.size() == 1) panel->OnOpen(queue.front().obj);
    if (!OpenUIArges.Empty()) OpenUIArges.Raise(panel);
    return panel;
}

UIBase* UIManager::PopupOpenCanvas(const std::string& UIname, UIArg obj, UIBase* formUI) {
    UIBase* copy = GetPopupCanvas(UIname);
    if (!copy) return nullptr;
    // Set before OnOpen so the panel can already use it, and overwritten even with null, so a
    // reused copy does not keep its former opener.
    copy->formUI = formUI;
    copy->OnOpen(UIArgs{std::move(obj)});
    copy->isPopup = true;
    if (!OpenUIArges.Empty()) OpenUIArges.Raise(copy);
    return copy;
}

void UIManager::CloseCanvas(UIBase* closeUI) {
    if (!closeUI) {
        Fail("UIManager: CloseCanvas was given no panel");
        return;
    }
    if (closeUI->isPopup) {
        closeUI->OnClose();
    } else {
        std::deque<QueueUIBaseData>& queue = q_UIBase[closeUI->UIOrder];
        if (queue.empty()) {
            closeUI->OnClose();
        } else if (queue.front().uiBase.Get() == closeUI) {
            queue.pop_front();
            closeUI->OnClose();
            // The next request of this order opens now, under the closing panel's animation.
            if (!queue.empty()) {
                if (UIBase* next = queue.front().uiBase.Get()) next->OnOpen(queue.front().obj);
            }
        } else {
            // A panel that is not shown: its own waiting requests leave the queue and the shown
            // panel keeps its place, so that it still closes with one call.
            const auto dropped = std::erase_if(queue, [closeUI](const QueueUIBaseData& e) { return e.uiBase.Get() == closeUI; });
            // Requests that were only waiting were never opened, so removing them needs no
            // OnClose. With the queue A, B, C, B, closing B leaves A, C and dropped is 2; a panel
            // with no entry at all gives 0 and is closed directly.
            if (dropped == 0) closeUI->OnClose();
        }
    }
    if (!CloseUIArges.Empty()) CloseUIArges.Raise(closeUI);
}

int UIManager::QueueLength(int order) const {
    auto it = q_UIBase.find(order);
    return it == q_UIBase.end() ? 0 : static_cast<int>(it->second.size());
}

eng::Vec3 UIManager::MainCameraToUICameraPos(eng::Vec3 targetPos) {
    eng::Camera* main = eng::Camera::main();
    if (!main) {
        eng::Log::Error("UIManager: MainCameraToUICameraPos needs a main camera; the point is returned as given");
        return targetPos;
    }
    const eng::Vec3 screen = main->WorldToScreenPoint(targetPos);
    return UICamera()->ScreenToWorldPoint(screen);
}

// Keeps what follows the last separator, with cut always just past it. In "Qel::UITip" the colon
// at index 3 is followed by another, so cut becomes 5 and "UITip" remains. A name without
// separators comes back whole.
std::string UIManager::ShortName(std::string_view typeName) {
    size_t cut = 0;
    for (size_t i = 0; i < typeName.size(); ++i) {
        if (typeName[i] == '.') cut = i + 1;
        else if (typeName[i] == ':' && i + 1 < typeName.size() && typeName[i + 1] == ':') cut = i + 2;
    }
    return std::string(typeName.substr(cut));
}

std::string UIManager::Demangled(const std::type_info& type) {
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, so it is copied into
    // a string and then freed. If demangling fails, the raw type name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return out;
}

}  // namespace Qel

/*
 * Lets a test work the interface as a pointer and keyboard would, and read back what it shows.
 * Elements are named by slash-separated scene paths, which are looked up in the active world anew
 * for each command, so no object is remembered between commands. Commands that inject input or
 * change the screen then step the session by fixed frames, so their answers come after the game
 * has run with the change. The click command first checks that its target would receive the tap,
 * while the ui and screenshot commands run no frame.
 */
#include "app/UiDriveCommands.h"

#include "app/Options.h"
#include "app/UiLocate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace app {
using nlohmann::json;

namespace {

// Every object at a scene path ("Canvas/Panel/Btn_Close"): popup copies share their names.
void CollectPath(eng::Transform& at, std::string_view rest, std::vector<eng::SceneObject*>& found) {
    // Nothing left of the path means `at` is a match. A trailing slash also ends here, so
    // "Canvas/" finds the same objects as "Canvas".
    if (rest.empty()) {
        found.push_back(at.gameObject());
        return;
    }
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    const std::string_view next = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Every child with the name is followed, not just the first. Matches are added in child order,
    // and FindByPath relies on that to prefer the last one. For "Panel/Btn_Close" the first pass
    // looks for "Panel" and hands on "Btn_Close".
    for (int i = 0; i < at.childCount(); ++i) {
        eng::Transform* child = at.GetChild(i);
        if (child && child->gameObject()->name() == name) CollectPath(*child, next, found);
    }
}

// The object at a scene path, the active one where copies share it (the last, which was opened
// last and lies on top: two popup copies of one panel stack); inactive when none is.
eng::SceneObject* FindByPath(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string::npos ? std::string_view{} : std::string_view(path).substr(slash + 1);
    std::vector<eng::SceneObject*> found;
    // The first name is matched against the world's roots, which have no common parent to start
    // CollectPath from. Roots already destroyed are skipped.
    for (const auto& root : eng::World::Active()->roots())
        if (!root->isDestroyed() && root->name() == rootName) CollectPath(root->transform(), rest, found);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if ((*it)->activeInHierarchy()) return *it;
    // With no active match the first inactive one is returned, so that FindActive can tell
    // "inactive" from "no such element".
    return found.empty() ? nullptr : found.front();
}

// Never returns null: a path without a match and one whose matches are all inactive throw
// different errors.
eng::SceneObject* FindActive(const std::string& path) {
    eng::SceneObject* object = FindByPath(path);
    if (!object) throw DriveError("no element at " + path);
    if (!object->activeInHierarchy()) throw DriveError(path + " is inactive");
    return object;
}

// The element's centre in screen pixels, through its canvas.
std::string TextOf(eng::SceneObject* object) {
    // An input field's own text goes before a Text on the same object. An empty result means
    // neither is there or the text is empty; Describe then leaves "text" out.
    if (auto* field = object->GetComponent<eng::InputField>()) return field->text();
    if (auto* text = object->GetComponent<eng::Text>()) return text->text;
    return {};
}

// The screen's size and safe area (x, y, w, h in pixels, bottom-left origin).
json ScreenSize() {
    const eng::Rect safe = eng::Screen::safeArea();
    return {{"w", eng::Screen::width()}, {"h", eng::Screen::height()}, {"safe", {safe.x, safe.y, safe.width, safe.height}}};
}

// Does one half of a tap, so a test can build holds and drags from several commands. The point is
// not checked against the screen here, as Click does.
json Pointer(Session& session, const json& command) {
    const float x = static_cast<float>(DriveProtocol::NumberField(command, "x"));
    const float y = static_cast<float>(DriveProtocol::NumberField(command, "y"));
    auto down = command.find("down");
    if (down == command.end() || !down->is_boolean()) throw DriveError("\"down\" must be true or false");
    eng::Input::InjectPointer({x, y}, down->get<bool>());
    session.Step(1, Session::kFixedFrame);
    return {{"x", x}, {"y", y}, {"down", down->get<bool>()}};
}

// The control a pointer at `graphic` works: the nearest Selectable at or above it.
eng::SceneObject* ControlOf(eng::SceneObject* graphic) {
    // Starts at the graphic itself and climbs to the root, so a label inside a button leads to the
    // button. Null when nothing on the way is a Selectable.
    for (eng::Transform* t = &graphic->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<eng::Selectable>()) return t->gameObject();
    return nullptr;
}

json Click(Session& session, const json& command) {
    const std::string path = DriveProtocol::StringField(command, "path");
    // Every check below throws before any input is injected, so a refused click leaves the pointer
    // alone and runs no frame.
    eng::SceneObject* object = FindActive(path);
    if (!object->GetComponent<eng::Selectable>()) throw DriveError(path + " is not clickable (no button or toggle)");
    std::optional<eng::Vec2> point = ScreenCentre(object);
    if (!point) throw DriveError(path + " is not on a canvas");
    if (!OnScreen(*point))
        throw DriveError(path + " is off the screen (its centre at " + std::to_string(point->x) + ", " +
                         std::to_string(point->y) + ")");
    // Asks the event system what lies at the point, so that a covered element is reported instead
    // of the tap landing on something else.
    eng::EventSystem::Hit hit = eng::EventSystem::Raycast(*point);
    if (!hit.graphic) throw DriveError(path + " catches no pointer at its centre (off screen or not a raycast target)");
    if (!IsInside(hit.graphic->gameObject(), object)) {
        // Another copy of the same popup on top is the one the player sees at that path.
        eng::SceneObject* top = ControlOf(hit.graphic->gameObject());
        // A different control is accepted only when its path equals the one asked for; otherwise
        // the error names what is in the way.
        if (!top || PathOf(top) != path) throw DriveError(path + " is covered by " + PathOf(hit.graphic->gameObject()));
        // From here on the check for usability must look at the copy that will get the tap. The
        // point stays the same, since that is where this copy was hit.
        object = top;
    }
    if (!object->GetComponent<eng::Selectable>()->IsInteractable()) throw DriveError(path + " is not usable now");
    TapAt(session, *point);
    return {{"path", path}, {"x", point->x}, {"y", point->y}};
}

void Describe(eng::SceneObject* object, json& out) {
    // An inactive object ends its whole branch, as its children cannot be active in the hierarchy
    // either.
    if (!object->activeInHierarchy()) return;
    const bool interesting = object->GetComponent<eng::Graphic>() || object->GetComponent<eng::Selectable>();
    // Plain containers get no entry of their own, but their children are still visited below.
    if (interesting) {
        json item{{"path", PathOf(object)}};
        std::string text = TextOf(object);
        if (!text.empty()) item["text"] = text;
        if (std::optional<eng::Rect> r = ScreenRect(object)) item["rect"] = {r->x, r->y, r->width, r->height};
        if (auto* label = object->GetComponent<eng::Text>(); label && label->isActiveAndEnabled()) {
            item["fits"] = label->fits();
            item["fontSize"] = label->drawnFontSize();
            const eng::Rect letters = label->drawnRect();
            // "rect" is the element's own box and "textRect" the box of the drawn letters, so a
            // test can compare the two to find text that spills out.
            if (std::optional<eng::Rect> r = ScreenRect(object, &letters)) item["textRect"] = {r->x, r->y, r->width, r->height};
        }
        if (auto* selectable = object->GetComponent<eng::Selectable>()) {
            item["usable"] = selectable->IsInteractable();
            // Whether a tap at its centre presses it, or something else (a popup over it) takes it.
            std::optional<eng::Vec2> centre = ScreenCentre(object);
            // "usable" and "reachable" are independent: a button under a popup can be usable yet
            // not reachable. A centre that is missing or off the screen gives an empty hit, and so
            // false.
            const eng::EventSystem::Hit hit =
                centre && OnScreen(*centre) ? eng::EventSystem::Raycast(*centre) : eng::EventSystem::Hit{};
            item["reachable"] = hit.graphic && IsInside(hit.graphic->gameObject(), object);
        }
        if (auto* toggle = object->GetComponent<eng::Toggle>()) item["on"] = toggle->isOn();
        out.push_back(std::move(item));
    }
    eng::Transform& t = object->transform();
    // Parents come before their children in the list, and siblings keep their child order.
    for (int i = 0; i < t.childCount(); ++i) Describe(t.GetChild(i)->gameObject(), out);
}

json Ui(Session&, const json& command) {
    // No frame runs here, so the layout is brought up to date first; the rectangles and raycasts
    // in Describe depend on it.
    eng::EventSystem::UpdateLayout();
    json elements = json::array();
    if (command.contains("path")) {
        const std::string path = DriveProtocol::StringField(command, "path");
        Describe(FindActive(path), elements);
    } else {
        for (eng::Canvas* canvas : eng::Canvas::SortedRootCanvases()) Describe(canvas->gameObject(), elements);
    }
    return {{"elements", std::move(elements)}, {"screen", ScreenSize()}};
}

// {"cmd":"type","text":"abc","enter":true}: typed text (and Return) for the field being edited; one frame runs.
json Type(Session& session, const json& command) {
    const std::string text = DriveProtocol::StringField(command, "text");
    // Text and Return are injected before the same frame, so the field gets both in one step.
    eng::Input::InjectText(text);
    if (command.value("enter", false)) eng::Input::InjectKey(eng::Key::Return);
    session.Step(1, Session::kFixedFrame);
    return {{"text", text}};
}

// {"cmd":"resize","w":1600,"h":900}: the window resized or the phone turned; one frame runs.
json Resize(Session& session, const json& command) {
    const int w = DriveProtocol::IntField(command, "w"), h = DriveProtocol::IntField(command, "h");
    // The same limits as for --size, checked before the session is touched.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        throw DriveError("\"w\" and \"h\" must be " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide));
    session.Resize(w, h);
    session.Step(1, Session::kFixedFrame);
    // Answers the size read back from the screen after the frame, not the one asked for.
    return ScreenSize();
}

// {"cmd":"safe_area","top":80}: pixels a notch, rounded corners or a home bar take at each edge
// (absent edges take none); one frame runs.
json SafeArea(Session& session, const json& command) {
    auto inset = [&](const char* name) {
        // An absent edge counts as 0 and does not keep its former value: {"top":80} after
        // {"left":20} clears the left inset.
        if (!command.contains(name)) return 0;
        const int v = DriveProtocol::IntField(command, name);
        if (v < 0 || v > kMaxInset) throw DriveError(std::string("\"") + name + "\" must be 0 to " + std::to_string(kMaxInset));
        return v;
    };
    // The order must be top, bottom, left, right, as in Session::OpenVideo. All four are checked
    // before the screen is changed, so one bad value leaves the safe area as it was.
    const eng::ScreenInsets insets{inset("top"), inset("bottom"), inset("left"), inset("right")};
    eng::Screen::SetSafeArea(insets);
    session.Step(1, Session::kFixedFrame);
    return ScreenSize();
}

json Screenshot(Session& session, const json& command) {
    const std::string path = DriveProtocol::StringField(command, "path");
    std::string error;
    // Runs no frame, so the picture shows the state at the last frame drawn; Session::Step draws
    // only the final frame of a run.
    if (!session.Screenshot(path, error)) throw DriveError("screenshot failed: " + error);
    return {{"path", path}};
}

}  // namespace

// Press and release each get a frame of their own, so the game sees the pointer down before it
// goes up. A tap therefore moves game time on by two frames.
void TapAt(Session& session, eng::Vec2 screenPoint) {
    eng::Input::InjectPointer(screenPoint, true);
    session.Step(1, Session::kFixedFrame);
    eng::Input::InjectPointer(screenPoint, false);
    session.Step(1, Session::kFixedFrame);
}

// The handlers keep a reference to the session, which must stay alive for as long as `drive` can
// still call them.
void RegisterUiCommands(DriveProtocol& drive, Session& session) {
    drive.Register("pointer", [&session](const json& c) { return Pointer(session, c); });
    drive.Register("click", [&session](const json& c) { return Click(session, c); });
    drive.Register("ui", [&session](const json& c) { return Ui(session, c); });
    drive.Register("screenshot", [&session](const json& c) { return Screenshot(session, c); });
    drive.Register("type", [&session](const json& c) { return Type(session, c); });
    drive.Register("resize", [&session](const json& c) { return Resize(session, c); });
    drive.Register("safe_area", [&session](const json& c) { return SafeArea(session, c); });
}

}  // namespace app

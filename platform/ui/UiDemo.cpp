/*
 * Builds a fixed sample screen out of scene objects: an overlay canvas, a dimmer over it, then a
 * panel with ribbon, radial timer, two lines of text and three buttons. Child makes a positioned
 * object, and Label and MakeButton build on it. Draw order is creation order, since siblings draw
 * in the order they were added and children after their parent, so moving a block changes what
 * covers what.
 */
#include "platform/ui/UiDemo.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {

// The object is created under its parent first and then given its RectTransform; callers go
// through gameObject() on the result to add the component that draws.
RectTransform* Child(Transform& parent, const char* name, Vec2 pos, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, &parent);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// The text is centred in its rectangle and takes no raycasts, so a label over a button does not
// catch the tap meant for the button. The edge colour is stored even when outline is false; it
// then goes unseen, as the shadow is off by default too.
Text* Label(Transform& parent, const char* text, Vec2 pos, Vec2 size, float fontSize, Color color, bool outline,
            Color edge = Color::Black()) {
    Text* t = Child(parent, "Text", pos, size)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->outline = outline;
    t->effectColor = edge;
    return t;
}

// The Button component sits on a parent that draws nothing itself; lip, face and label are its
// children, in that order from back to front. Lip and label switch raycastTarget off, which leaves
// the face as the part that keeps the default.
void MakeButton(Transform& parent, const char* text, Vec2 pos, const char* fill, const char* edge,
                const std::shared_ptr<Sprite>& pill) {
    RectTransform* rt = Child(parent, "Button", pos, {560, 150});
    // The lip has the face's size but sits 10 units lower, so a 10-unit strip in the edge colour
    // shows below the face. The label's outline uses the same edge colour.
    Image* lip = Child(rt->transform(), "Lip", {0, -10}, {560, 150})->gameObject()->AddComponent<Image>();
    lip->SetSprite(pill);
    lip->type = ImageType::Sliced;
    lip->color = Color::FromHex(edge);
    lip->raycastTarget = false;
    // The face is a later sibling of the lip so it draws over it.
    Image* face = Child(rt->transform(), "Face", {0, 0}, {560, 150})->gameObject()->AddComponent<Image>();
    face->SetSprite(pill);
    face->type = ImageType::Sliced;
    face->color = Color::FromHex(fill);
    rt->gameObject()->AddComponent<Button>();
    Label(rt->transform(), text, {0, 0}, {540, 140}, 56, Color::White(), true, Color::FromHex(edge));
}

}  // namespace

void BuildUiDemo(World&) {
    SceneObject* root = SceneObject::Create("UiDemo");
    root->SetLayer(5);
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    // An overlay canvas is drawn without a camera, so the demo needs none in the scene.
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = "UI";
    root->AddComponent<CanvasScaler>();

    // The two sprites are shared: the panel's shadow, edge and body use the first, the ribbon and
    // all three buttons the second.
    auto panelSprite = Sprite::CreateRounded(128, 36);
    auto pillSprite = Sprite::CreateRounded(128, 60);
    Transform& rootT = root->transform();

    // Dimmer, then the panel: shadow, edge, body, ribbon.
    Image* dim = Child(rootT, "Dim", {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    // With the anchors on the parent's opposite corners, the size delta is added to the parent's
    // size, so zero makes the dimmer cover the canvas exactly at whatever size it has.
    dim->rectTransform()->SetAnchorMin({0, 0});
    dim->rectTransform()->SetAnchorMax({1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->rectTransform()->SetAnchoredPosition({0, 0});
    dim->color = {0, 0, 0, 0.55f};

    RectTransform* panel = Child(rootT, "Panel", {0, -40}, {900, 1300});
    Image* shadow = Child(panel->transform(), "Shadow", {0, -10}, {900, 1300})->gameObject()->AddComponent<Image>();
    shadow->SetSprite(panelSprite);
    shadow->type = ImageType::Sliced;
    shadow->color = {0, 0, 0, 0.25f};
    Image* edge = Child(panel->transform(), "Edge", {0, 0}, {900, 1300})->gameObject()->AddComponent<Image>();
    edge->SetSprite(panelSprite);
    edge->type = ImageType::Sliced;
    edge->color = Color::FromHex("#E8D2B0");
    // The body is 12 units smaller than the edge in both directions at the same position, so the
    // edge colour stays visible as a thin rim around it.
    Image* body = Child(panel->transform(), "Body", {0, 0}, {888, 1288})->gameObject()->AddComponent<Image>();
    body->SetSprite(panelSprite);
    body->type = ImageType::Sliced;
    body->color = Color::FromHex("#FFF6E6");

    Image* ribbon = Child(panel->transform(), "Ribbon", {0, 620}, {640, 150})->gameObject()->AddComponent<Image>();
    ribbon->SetSprite(pillSprite);
    ribbon->type = ImageType::Sliced;
    ribbon->color = Color::FromHex("#FF8A3D");
    Label(ribbon->transform(), "Level Complete", {0, 0}, {620, 140}, 64, Color::White(), true, Color::FromHex("#D8652A"));

    // A radial timer: grey track and a yellow fill.
    Image* track = Child(panel->transform(), "Track", {0, 330}, {260, 260})->gameObject()->AddComponent<Image>();
    track->SetSprite(Sprite::CreateRounded(128, 64));
    track->color = Color::FromHex("#B8B3AD");
    Image* fill = Child(panel->transform(), "Fill", {0, 330}, {260, 260})->gameObject()->AddComponent<Image>();
    // Track and fill share sprite, size and position, so the yellow part covers the grey one
    // exactly and the rest of the track shows through the gap.
    fill->sprite = track->sprite;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(Origin360::Top);
    // 0.7 of a full turn is 252 degrees, starting at the top; the "70" label is fixed text and has
    // to be changed along with it.
    fill->fillAmount = 0.7f;
    fill->color = Color::FromHex("#FFC83D");
    Label(fill->transform(), "70", {0, 0}, {200, 120}, 72, Color::White(), true, Color::FromHex("#E39A12"));

    Label(panel->transform(), "Well done! 恭喜过关！ Отлично!", {0, 110}, {800, 120}, 48, Color::FromHex("#4A3426"), false);
    Label(panel->transform(), "第一行中文会在这里自动换行，标点不会出现在行首。Russian: Ж, Я, Щ.", {0, -10},
          {780, 140}, 36, Color::FromHex("#8A6E5A"), false);

    // The rows are 180 units apart and each button is 150 high, which leaves 30 between faces and
    // 20 below a lip.
    MakeButton(panel->transform(), "Next", {0, -190}, "#3CC45A", "#239A3F", pillSprite);
    MakeButton(panel->transform(), "领取 ×2", {0, -370}, "#FFC83D", "#E39A12", pillSprite);
    MakeButton(panel->transform(), "Закрыть", {0, -550}, "#F05A4F", "#C23B33", pillSprite);
}

}  // namespace eng

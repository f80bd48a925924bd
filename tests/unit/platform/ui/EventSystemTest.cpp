/*
 * Sends presses, moves and releases into a canvas and checks which object is hit and which events
 * it gets. Raycast picks the object under a point; the events then go to it or to the nearest
 * ancestor that handles them. Recorder writes down the pointer and drag events in order, so a test
 * can compare a whole gesture with one list. The button tests use the same input but count clicks
 * and watch the scale.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"

using namespace ui_test;

namespace {

// Records the events that reach it, in order.
class Recorder : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler,
                 public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("tap"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Gives the name of the object hit at p, or an empty name when nothing there can catch the
// pointer.
std::string HitName(Vec2 p) {
    const auto hit = EventSystem::Raycast(p);
    return hit.graphic ? hit.graphic->gameObject()->name() : "";
}

}  // namespace

TEST(EventSystem, TheTopMostHitFollowsSortingOrderThenHierarchyAndSkipsWhatCannotCatch) {
    UiFixture ui;
    Canvas* front = ui.MakeCanvas("Front", 5);
    Image* back = UiFixture::FullImage(ui.canvasObject->transform(), "Back");
    Image* backLater = UiFixture::FullImage(ui.canvasObject->transform(), "BackLater");
    Image* top = UiFixture::FullImage(front->transform(), "Top");
    const Vec2 p{540, 960};
    // The front canvas was made later but it is its order that counts; make it sort first too.
    front->transform().SetAsFirstSibling();
    EXPECT_EQ(HitName(p), "Top");

    // A graphic that is no raycast target is passed over and the search goes on beneath it, into
    // the other canvas.
    top->raycastTarget = false;
    EXPECT_EQ(HitName(p), "BackLater");  // a later sibling draws over an earlier one
    top->raycastTarget = true;

    CanvasGroup* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // This flag lets the pointer through; the alpha of 0 stays in place when the flag is set back
    // below, which shows that the two are independent.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitName(p), "BackLater");
    group->blocksRaycasts = true;
    EXPECT_EQ(HitName(p), "Top");  // alpha alone does not let the pointer through

    // Covers two more ways to drop out of the hit test: inactive objects here, then a disabled
    // component on an object that is still active.
    front->gameObject()->SetActive(false);
    backLater->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(p), "Back");
    back->SetEnabled(false);
    EXPECT_EQ(HitName(p), "");
}

TEST(EventSystem, AMaskClipsHitsToItsRectangle) {
    UiFixture ui;
    RectTransform* mask = UiFixture::Element(ui.canvasObject->transform(), "Mask", {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0.5f, 0.5f}, {0, 0}, {200, 200});
    mask->gameObject()->AddComponent<RectMask>();
    RectTransform* wide = UiFixture::Element(mask->transform(), "Wide", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0, 0}, {1000, 200});
    wide->gameObject()->AddComponent<Image>();
    EXPECT_EQ(HitName({540, 960}), "Wide");
    // The image reaches from x = 40 to 1040, the mask only from 440 to 640. The point at 840 is on
    // the image but outside the mask, so nothing is hit.
    EXPECT_EQ(HitName({540 + 300, 960}), "");
}

TEST(EventSystem, AShortPressIsATapAndAMoveBeyondTheThresholdIsADragWithoutATap) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        std::vector<std::string> events;
    };
    // The jitter moves by (5, 4), about 6.4 units, and still counts as a tap. In the drag the
    // first move gives both begin and drag and the second only drag; up comes before end, and no
    // tap follows.
    const Case cases[] = {
        {"tap", {}, {"down", "up", "tap"}},
        {"jitter under the threshold", {{545, 964}}, {"down", "up", "tap"}},
        {"drag", {{600, 960}, {700, 960}}, {"down", "begin", "drag", "drag", "up", "end"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps pointer state and recorded events from leaking into
        // the next one.
        UiFixture ui;
        Image* img = UiFixture::FullImage(ui.canvasObject->transform(), "Area");
        Recorder* rec = img->gameObject()->AddComponent<Recorder>();
        ui.Press({540, 960});
        for (Vec2 m : c.moves) ui.MoveTo(m);
        // Lets go where the pointer last was, so the release itself adds no movement to the
        // gesture.
        ui.Release(c.moves.empty() ? Vec2{540, 960} : c.moves.back());
        EXPECT_EQ(rec->events, c.events) << c.name;
    }
}

TEST(EventSystem, EventsGoToTheNearestAncestorThatHandlesThem) {
    UiFixture ui;
    RectTransform* parent = UiFixture::Element(ui.canvasObject->transform(), "Parent", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                               {0, 0}, {0, 0});
    // The parent has the handlers but no graphic, so it can't be hit itself. The child catches the
    // pointer and, having no handler, passes the events up.
    Recorder* rec = parent->gameObject()->AddComponent<Recorder>();
    UiFixture::FullImage(parent->transform(), "Child");
    ui.Press({100, 100});
    ui.Release({100, 100});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "tap"}));
}

TEST(Button, ClickListenersRunOnlyWhileUsableAndPressFeedbackScalesAndReturns) {
    UiFixture ui;
    Image* img = UiFixture::FullImage(ui.canvasObject->transform(), "Btn");
    Button* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    ui.Press({540, 960});
    // The scale is eased over time, so frames have to run before it is compared, here and after
    // the release.
    for (int i = 0; i < 5; ++i) ui.Frame();  // > 0.06 s
    EXPECT_NEAR(button->transform().localScale().x, Button::kPressedScale, 1e-4f);
    ui.Release({540, 960});
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 12; ++i) ui.Frame();  // > 0.15 s
    EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-4f);

    button->interactable = false;
    ui.Press({540, 960});
    ui.Release({540, 960});
    EXPECT_EQ(clicks, 1);
    // Usable again by its own flag, so that only the group on the canvas above can stop the next
    // click.
    button->interactable = true;
    CanvasGroup* g = ui.canvasObject->AddComponent<CanvasGroup>();
    g->interactable = false;
    ui.Press({540, 960});
    ui.Release({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST(Button, ReleasingOutsideTheButtonIsNoClick) {
    UiFixture ui;
    RectTransform* rt = UiFixture::Element(ui.canvasObject->transform(), "Btn", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0, 0}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    Button* b = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    ui.Press({540, 960});
    // The button covers 490 to 590 across and 910 to 1010 up. The release at (545, 1260) is above
    // it, so the press made inside must not turn into a click.
    ui.Release({540 + 5, 960 + 300});
    EXPECT_EQ(clicks, 0);
}

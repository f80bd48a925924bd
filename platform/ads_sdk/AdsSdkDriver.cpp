/*
 * Draws the ad the SDK reports as shown and passes the player's taps back to it. The order within
 * a frame matters: the clock moves first, which hands due events to the worker, then comes the
 * optional wait, and last SyncOverlay reads the ad and its seconds left and makes the widgets
 * match. The two buttons only call the SDK and leave the widgets alone, so the overlay goes at the
 * next sync that finds another ad or none.
 */
#include "platform/ads_sdk/AdsSdkDriver_internal.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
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

constexpr int kUiLayer = 5;

// Both anchors are the same point, so `size` is the full size and `pos` the offset from that
// point: {1, 1} with {-130, -130} lies inwards from the parent's top right corner.
RectTransform* Child(Transform& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->SetLayer(kUiLayer);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* Fill(RectTransform* rt, const std::shared_ptr<Sprite>& sprite, const char* hex, bool raycast) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    if (sprite) {
        img->SetSprite(sprite);
        img->type = ImageType::Sliced;
    }
    img->color = Color::FromHex(hex);
    img->raycastTarget = raycast;
    return img;
}

Text* Label(Transform& parent, const std::string& text, Vec2 pos, Vec2 size, float fontSize, Color edge) {
    Text* t = Child(parent, "Text", {0.5f, 0.5f}, pos, size)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = Color::White();
    t->alignment = TextAnchor::MiddleCenter;
    // The text lies over the close button's image and must not become the target of a tap meant
    // for the button.
    t->raycastTarget = false;
    t->outline = true;
    t->effectColor = edge;
    return t;
}

}  // namespace

void AdsSdkDriver::Update() {
    AdsSdk* s = sdk();
    // Null once the SDK's destructor has cleared the shared slot. SyncOverlay uses sdk() without a
    // check, so it relies on this return.
    if (!s) return;
    s->Advance(Time::unscaledDeltaTime());
    if (s->settings().settleEachFrame) s->WaitIdle();
    SyncOverlay();
}

void AdsSdkDriver::OnDestroy() {
    if (AdsSdk* s = sdk()) s->DriverGone();
}

void AdsSdkDriver::SyncOverlay() {
    const AdHandle shown = sdk()->ShownAd();
    // Compares ids rather than asking only whether something shows: if ad 7 closed and ad 8 opened
    // between two frames, the old overlay is torn down and a new one built below in the same call.
    if (overlay_ && overlayAd_ != shown.id) {
        SceneObject::Destroy(overlay_.Get());
        overlay_.Reset();
        overlayAd_ = 0;
    }
    if (!shown) return;
    if (!overlay_) BuildOverlay(shown);
    const float left = sdk()->ShownSecondsLeft();
    countdown_->SetActive(left > 0);
    close_->SetActive(left <= 0);
    // Rounds up, so 4.2 seconds left reads 5 and 0.3 reads 1; a 0 is not seen, because the pill is
    // hidden as soon as nothing is left.
    countdownText_->text = std::to_string(static_cast<int>(std::ceil(left)));
}

// Full screen: a dark backdrop that is the ad itself (a tap is a click), a card naming the
// format, a countdown pill at the top right that turns into a round close button.
void AdsSdkDriver::BuildOverlay(AdHandle ad) {
    SceneObject* root = SceneObject::Create("AdOverlay", &transform());
    root->SetLayer(kUiLayer);
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = kOverlaySortingOrder;
    canvas->overrideSorting = true;
    root->AddComponent<CanvasScaler>();
    Transform& rootT = root->transform();

    RectTransform* body = Child(rootT, "Body", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Spreads the anchors that Child had put on one point to opposite corners; with a size delta
    // of zero the body then covers the whole root.
    body->SetAnchorMin({0, 0});
    body->SetAnchorMax({1, 1});
    body->SetAnchoredPosition({0, 0});
    Fill(body, nullptr, "#1E1A2E", true);
    AdsSdk* sdk = this->sdk();
    body->gameObject()->AddComponent<Button>()->onClick.AddListener([sdk] { sdk->ClickShownAd(); });

    const bool rewarded = ad.format == AdFormat::Rewarded;
    auto card = Sprite::CreateRounded(128, 36);
    auto pill = Sprite::CreateRounded(128, 60);
    RectTransform* panel = Child(body->transform(), "Card", {0.5f, 0.5f}, {0, 60}, {860, 620});
    // The card takes no raycasts, and neither does the countdown, so a tap on them falls through
    // to the body and counts as a click on the ad.
    Fill(panel, card, rewarded ? "#FFC83D" : "#3DA5F5", false);
    const Color edge = Color::FromHex(rewarded ? "#E39A12" : "#2378C2");
    Label(panel->transform(), rewarded ? "Rewarded video" : "Advertisement", {0, 140}, {800, 120}, 72, edge);
    Label(panel->transform(), rewarded ? "Watch to the end for your reward" : "Your game goes on in a moment",
          {0, -40}, {780, 160}, 40, edge);

    RectTransform* countdown = Child(body->transform(), "Countdown", {1, 1}, {-130, -130}, {150, 150});
    Fill(countdown, pill, "#00000080", false);
    countdownText_ = Label(countdown->transform(), "", {0, 0}, {140, 140}, 56, Color::Black());
    countdown_ = countdown->gameObject();

    // Same anchor, offset and size as the countdown: the two share one spot, and SyncOverlay keeps
    // exactly one of them active.
    RectTransform* close = Child(body->transform(), "Close", {1, 1}, {-130, -130}, {150, 150});
    Fill(close, pill, "#F05A4F", true);
    close->gameObject()->AddComponent<Button>()->onClick.AddListener([sdk] { sdk->CloseShownAd(); });
    Label(close->transform(), "X", {0, 0}, {140, 140}, 64, Color::FromHex("#C23B33"));
    close_ = close->gameObject();
    close_->SetActive(false);

    overlay_ = root;
    overlayAd_ = ad.id;
}

}  // namespace eng

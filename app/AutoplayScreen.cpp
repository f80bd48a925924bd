/*
 * Takes a snapshot of the running game as one Screen value for the autoplay bot, and turns such a
 * value into a line of text. ReadScreen fills the plain figures first, then ReadPanels adds the
 * open panels with their buttons, and ReadLevel adds the tray and the board items while the level
 * screen is open. Buttons and items are listed by casting rays at screen points, so the lists
 * depend on what lies on top at that moment. Nothing is kept between calls.
 */
#include "app/AutoplayScreen.h"

#include "app/UiLocate.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGameMain_Frame.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace app::autoplay {
namespace {

using GameMain::Runtime::InitialObjectItem;
using GameMain::Runtime::InitialObjectManager;
using GameMain::Runtime::UIGameMain;
using GameMain::Runtime::ValueData;
using Game = GameMain::Runtime::GameMain;

// Below this a fading button is not there yet for a player.
constexpr float kVisibleAlpha = 0.5f;

// The address serves as identity, so two panels of the same name still differ, and 0 stays free
// for the ad overlay. An id means something only while its object lives, since an address can be
// used again.
uint64_t IdOf(const eng::SceneObject* object) { return reinterpret_cast<uintptr_t>(object); }

// Every button under `root` that a tap at its centre presses now.
void CollectButtons(eng::SceneObject* root, uint64_t panel, std::vector<Button>& out) {
    for (eng::Selectable* selectable : root->GetComponentsInChildren<eng::Selectable>()) {
        eng::SceneObject* object = selectable->gameObject();
        if (!object->activeInHierarchy() || !selectable->IsInteractable()) continue;
        if (eng::CanvasGroup::EffectiveAlpha(object->transform()) < kVisibleAlpha) continue;
        // Without a centre, or with one off the screen, there is no point to cast from, so both
        // cases must go before the raycast.
        std::optional<eng::Vec2> at = ScreenCentre(object);
        if (!at || !OnScreen(*at)) continue;
        // The graphic hit may be a child of the button, such as its label, hence the test for
        // lying inside it instead of for equality. When something else covers the centre, the hit
        // falls outside and the button is left out.
        const eng::EventSystem::Hit hit = eng::EventSystem::Raycast(*at);
        if (!hit.graphic || !IsInside(hit.graphic->gameObject(), object)) continue;
        out.push_back({PathOf(object), panel, {at->x, at->y}});
    }
}

// A panel without its own canvas counts as order 0, so it ties with canvases of order 0 and the
// hierarchy decides.
int SortingOrder(eng::SceneObject* panel) {
    auto* canvas = panel->GetComponent<eng::Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

void ReadPanels(Screen& s) {
    // The ads SDK's full-screen overlay lies over everything while an ad runs.
    if (eng::AdsSdk* ads = eng::AdsSdk::Installed(); ads && ads->IsShowing()) {
        // Pushed before the game's panels, which keeps it at the front of the top-most-first list;
        // the sort below touches only `open`. Its buttons carry the same panel id, 0.
        s.panels.push_back({"AdOverlay", 0});
        for (const auto& root : eng::World::Active()->roots())
            if (!root->isDestroyed() && root->name() == "AdsSdk")
                if (eng::Transform* overlay = root->transform().Find("AdOverlay")) CollectButtons(overlay->gameObject(), 0, s.buttons);
    }
    // Each panel keeps its child index, because sorting moves the entries and the index must still
    // break ties.
    std::vector<std::pair<eng::SceneObject*, int>> open;
    eng::Transform& root = Qel::UIManager::Instance().CanvasTransform();
    for (int i = 0; i < root.childCount(); ++i) {
        eng::Transform* child = root.GetChild(i);
        eng::SceneObject* object = child ? child->gameObject() : nullptr;
        auto* panel = object ? object->GetComponent<Qel::UIBase>() : nullptr;
        // A panel must be both active and flagged open; children without a UIBase are no panels.
        if (panel && object->activeSelf() && panel->isOpen) open.push_back({object, i});
    }
    // Top-most first: higher sorting order, then later in the hierarchy.
    std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) {
        // Orders 0, 0 and 5 at child indices 1, 4 and 2 sort to indices 2, 4, 1.
        const int oa = SortingOrder(a.first), ob = SortingOrder(b.first);
        return oa != ob ? oa > ob : a.second > b.second;
    });
    // Buttons are appended panel by panel, so they too run from the top-most panel down.
    for (const auto& [object, index] : open) {
        s.panels.push_back({object->name(), IdOf(object)});
        CollectButtons(object, IdOf(object), s.buttons);
    }
}

// Where a finger picks `item`: its centre when that shows, else the first point of a grid over
// its box on screen where the item is the first thing the camera's ray meets and no UI lies.
// Nothing when no part of it shows: the item lies hidden under others.
std::optional<eng::Vec2> TapPoint(InitialObjectItem& item, const eng::Camera& camera) {
    // A point counts when it is on screen, no UI graphic would take the tap, and the first
    // collider hit in the item layer is this item's. Distance and layer mask come from
    // InitialObjectManager, so a change there carries over.
    auto picks = [&](eng::Vec2 at) {
        if (!OnScreen(at) || eng::EventSystem::Raycast(at).graphic) return false;
        eng::RaycastHit hit;
        const eng::Ray ray = camera.ScreenPointToRay(eng::Vec3(at, 0.0f));
        return eng::Physics::Raycast(ray, hit, InitialObjectManager::kPickDistance, InitialObjectManager::kItemLayerMask) &&
               hit.gameObject() == item.gameObject();
    };
    const eng::Vec3 centre = camera.WorldToScreenPoint(item.transform().position());
    // At or behind the camera's plane the projected x and y are no usable screen point.
    if (centre.z <= 0) return std::nullopt;
    if (picks({centre.x, centre.y})) return eng::Vec2{centre.x, centre.y};
    const auto* renderer = item.GetComponent<eng::MeshRenderer>();
    if (!renderer) return std::nullopt;
    const eng::Bounds box = renderer->bounds();
    // Starts inside out, so the first corner replaces both ends.
    eng::Vec2 lo{1e9f}, hi{-1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick the signs: 5 is binary 101 and gives +x, -y, +z.
        const eng::Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const eng::Vec3 p = camera.WorldToScreenPoint(box.center + box.extents * sign);
        lo = glm::min(lo, eng::Vec2{p.x, p.y});
        hi = glm::max(hi, eng::Vec2{p.x, p.y});
    }
    // Middle first, then out towards the rim: a finger finds any patch of the item that shows.
    static constexpr float kGrid[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
    // Rows outside, columns inside: the whole middle row is tried before any other, 25 points at
    // most.
    for (float v : kGrid)
        for (float u : kGrid) {
            // For a box from (100,200) to (300,260), u = 0.3 and v = 0.5 give (160,230).
            const eng::Vec2 at = lo + (hi - lo) * eng::Vec2{u, v};
            if (picks(at)) return at;
        }
    return std::nullopt;
}

void ReadLevel(Screen& s) {
    UIGameMain* screen = eng::Scene::FindObjectOfType<UIGameMain>();
    // Leaving here keeps levelOpen at its default, and Describe then prints no level part.
    if (!screen || !screen->isOpen) return;
    s.levelOpen = true;
    s.countdown = screen->CountDown;
    s.levelTime = screen->CurrentData.levelTime;
    // Empty slots are skipped, so the tray's size is the number of items held, not of slots.
    if (screen->mFrame)
        for (const auto& item : screen->mFrame->Items())
            if (item) s.tray.push_back(item->ModelName());

    Game* game = eng::Scene::FindObjectOfType<Game>();
    eng::Camera* camera = eng::Camera::main();
    // The tray and countdown are already stored by now; only the board lists stay empty.
    if (!game || !game->GenerateObject || !camera) return;
    for (const eng::Ref<InitialObjectItem>& ref : game->GenerateObject->ResidueItem) {
        InitialObjectItem* item = ref.Get();
        if (!item) continue;
        // Each item counted here goes into exactly one of the two lists below, so boardItems
        // equals their sizes added up.
        ++s.boardItems;
        if (std::optional<eng::Vec2> at = TapPoint(*item, *camera)) {
            s.reachable.push_back({item->ModelName(), {at->x, at->y}});
        } else {
            // Stored without a check against the screen, so the point may lie outside it; Describe
            // prints it for that reason.
            const eng::Vec3 centre = camera->WorldToScreenPoint(item->transform().position());
            s.outOfReach.push_back({item->ModelName(), {centre.x, centre.y}});
        }
    }
}
}  // namespace

Screen ReadScreen(double clock) {
    Screen s;
    s.clock = clock;
    if (Game* game = eng::Scene::FindObjectOfType<Game>()) s.gameState = static_cast<int>(game->gameState.Var());
    s.lastWon = Game::IsGameWin;
    // Straight from the store: the accessors of some values raise notifications.
    s.level = eng::Prefs::GetInt(ValueData::kCurrentSelectedLevelKey, 1);
    s.gold = eng::Prefs::GetFloat(ValueData::kGoldKey, 0.0f);
    s.propTime = eng::Prefs::GetInt(ValueData::kPropTimeKey, 0);
    s.propShuffle = eng::Prefs::GetInt(ValueData::kPropRefreshPosKey, 0);
    s.propExplode = eng::Prefs::GetInt(ValueData::kPropExplodeKey, 0);
    s.propUndo = eng::Prefs::GetInt(ValueData::kPropUndoKey, 0);
    ReadPanels(s);
    ReadLevel(s);
    return s;
}

std::string Describe(const Screen& s) {
    std::string out = "gameState=" + std::to_string(s.gameState) + " level=" + std::to_string(s.level) + " panels=[";
    for (size_t i = 0; i < s.panels.size(); ++i) out += (i ? "," : "") + s.panels[i].name;
    out += "] buttons=[";
    for (size_t i = 0; i < s.buttons.size(); ++i) out += (i ? "," : "") + s.buttons[i].path;
    out += "]";
    if (s.levelOpen) {
        char countdown[32];
        // One decimal keeps the line short: 12.34 prints as 12.3, where std::to_string would give
        // six decimals.
        std::snprintf(countdown, sizeof countdown, "%.1f", s.countdown);
        out += std::string(" countdown=") + countdown + " tray=[";
        for (size_t i = 0; i < s.tray.size(); ++i) out += (i ? "," : "") + s.tray[i];
        out += "] board=" + std::to_string(s.boardItems) + " reachable=" + std::to_string(s.reachable.size());
        // Where the last few lie tells a heap that hides them from one that lost them off screen.
        if (!s.outOfReach.empty() && s.outOfReach.size() <= 5) {
            out += " out of reach=[";
            for (size_t i = 0; i < s.outOfReach.size(); ++i) {
                char at[64];
                // Rounded to whole pixels: a kind "cup" at (12.4, 803.6) prints as cup@12,804.
                std::snprintf(at, sizeof at, "@%.0f,%.0f", s.outOfReach[i].at.x, s.outOfReach[i].at.y);
                out += (i ? "," : "") + s.outOfReach[i].kind + at;
            }
            out += "]";
        }
    }
    return out;
}

}  // namespace app::autoplay

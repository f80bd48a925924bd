/*
 * Lets a driver play and watch the game through JSON: two commands act on it and two functions
 * describe it. RegisterBoardCommands binds tap_item and start_level to a session; both throw
 * DriveError when the board is not loaded or a field is unfit, while DescribeBoard and
 * DescribeGame leave out what they cannot find. The index DescribeBoard gives an item is its
 * position in the board's ResidueItem list, and tap_item takes the same number, so it holds only
 * until that list changes.
 */
#include "app/BoardDriveCommands.h"

#include "app/UiDriveCommands.h"
#include "app/UiLocate.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "hub/EventManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGameMain_Frame.h"
#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "platform/ui/Text.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace app {
using nlohmann::json;
using Game = GameMain::Runtime::GameMain;
using GameMain::Runtime::InitialObjectItem;
using GameMain::Runtime::InitialObjectManager;

namespace {

// The scene's controller and board, or a DriveError saying the scene is not loaded.
InitialObjectManager& Board() {
    // Looked up afresh for each command, so no pointer is kept across a change of scene.
    Game* game = eng::Scene::FindObjectOfType<Game>();
    if (!game || !game->GenerateObject) throw DriveError("no main scene: the board is not loaded");
    return *game->GenerateObject;
}

eng::Vec2 ScreenPoint(const InitialObjectItem& item) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) throw DriveError("no main camera");
    // Only the transform's position is projected, so the result is one point on the item, not its
    // outline; depth is dropped.
    const eng::Vec3 s = camera->WorldToScreenPoint(item.transform().position());
    return {s.x, s.y};
}

json TapItem(Session& session, const json& command) {
    InitialObjectManager& board = Board();
    InitialObjectItem* item = nullptr;
    int index = -1;
    // An index wins when both fields are given.
    if (command.contains("index")) {
        index = DriveProtocol::IntField(command, "index");
        if (index < 0 || index >= static_cast<int>(board.ResidueItem.size()))
            throw DriveError("\"index\" must be between 0 and " + std::to_string(board.ResidueItem.size()) + " (exclusive)");
        item = board.ResidueItem[static_cast<size_t>(index)].Get();
    } else if (command.contains("kind")) {
        const std::string kind = DriveProtocol::StringField(command, "kind");
        // Stops at the first live match in list order, which may lie under other items; "top" in
        // DescribeBoard tells.
        for (size_t i = 0; i < board.ResidueItem.size() && !item; ++i)
            if (board.ResidueItem[i] && board.ResidueItem[i]->ModelName() == kind) {
                item = board.ResidueItem[i].Get();
                index = static_cast<int>(i);
            }
        if (!item) throw DriveError("no item of kind " + kind + " on the board");
    } else {
        throw DriveError("tap_item needs \"index\" or \"kind\"");
    }
    // Reached with null only through an index: the list can hold empty entries, and the kind
    // search skips those.
    if (!item) throw DriveError("the item at that index is gone");
    // Kind and point are taken before the tap, so the reply does not touch the item afterwards. It
    // names the item aimed at, not the one picked: something else may lie over that point.
    const std::string kind = item->ModelName();
    const eng::Vec2 at = ScreenPoint(*item);
    TapAt(session, at);
    return {{"index", index}, {"kind", kind}, {"x", at.x}, {"y", at.y}};
}

json StartLevel(Session&, const json& command) {
    const int level = DriveProtocol::IntField(command, "level");
    if (level < 0) throw DriveError("\"level\" must be 0 or more");
    // Called for its check alone: without a board it throws here, before the selected level is
    // changed, and the pointers used below need no test of their own.
    Board();
    Game* game = eng::Scene::FindObjectOfType<Game>();
    // StarGame takes no level, so the choice has to be stored before it runs.
    GameMain::Runtime::ValueData::SetCurrentSelectedLevel(level);
    // As a retry does: the old level goes first.
    GameMain::Runtime::EventManager::Instance()->ResetLevelData.Raise();
    game->StarGame();
    return {{"level", GameMain::Runtime::ValueData::CurrentSelectedLevel()},
            {"live", game->GenerateObject->AllObjectItems.size()}};
}

}  // namespace

json DescribeBoard(Session&) {
    Game* game = eng::Scene::FindObjectOfType<Game>();
    if (!game || !game->GenerateObject) return json::object();
    InitialObjectManager& board = *game->GenerateObject;
    eng::Camera* camera = eng::Camera::main();
    json items = json::array();
    for (size_t i = 0; i < board.ResidueItem.size(); ++i) {
        InitialObjectItem* item = board.ResidueItem[i].Get();
        // Skipped entries still use up an index: with 5 entries and the third empty, the items
        // carry 0, 1, 3 and 4, while "residue" says 5.
        if (!item) continue;
        json entry = {{"index", i}, {"kind", item->ModelName()}};
        if (camera) {
            const eng::Vec3 s = camera->WorldToScreenPoint(item->transform().position());
            entry["x"] = s.x;
            entry["y"] = s.y;
            // Whether a tap there picks this item, or another lying over it.
            eng::RaycastHit hit;
            // Aims at the item's own projected point, so a partly covered item still counts as on
            // top when that point is free.
            const eng::Ray ray = camera->ScreenPointToRay(eng::Vec3(s.x, s.y, 0.0f));
            entry["top"] = eng::Physics::Raycast(ray, hit, InitialObjectManager::kPickDistance,
                                                 InitialObjectManager::kItemLayerMask) &&
                           hit.gameObject() == item->gameObject();
            // A finger there lands on the interface instead (picking ignores touches over it).
            const bool onScreen = OnScreen({s.x, s.y});
            // Off screen the interface is not asked at all; such a point reports overUi as true
            // but has no uiAbove path.
            const eng::EventSystem::Hit ui = onScreen ? eng::EventSystem::Raycast({s.x, s.y}) : eng::EventSystem::Hit{};
            entry["overUi"] = !onScreen || ui.graphic != nullptr;
            if (ui.graphic) entry["uiAbove"] = PathOf(ui.graphic->gameObject());
        }
        items.push_back(std::move(entry));
    }
    return {{"live", board.AllObjectItems.size()}, {"residue", board.ResidueItem.size()}, {"residueItems", items}};
}

json DescribeGame(Session&) {
    using GameMain::Runtime::UIGameMain;
    using GameMain::Runtime::UIGameMain_Frame;
    json game = json::object();
    if (Game* main = eng::Scene::FindObjectOfType<Game>())
        game["gameState"] = static_cast<int>(main->gameState.Var());

    // Panels straight under the panel root; inactive instances are closed ones kept for reuse.
    json panels = json::array();
    eng::Transform& root = Qel::UIManager::Instance().CanvasTransform();
    for (int i = 0; i < root.childCount(); ++i) {
        eng::Transform* child = root.GetChild(i);
        Qel::UIBase* panel = child ? child->gameObject()->GetComponent<Qel::UIBase>() : nullptr;
        if (!panel || !child->gameObject()->activeSelf()) continue;
        panels.push_back({{"name", child->gameObject()->name()}, {"open", panel->isOpen}, {"popup", panel->isPopup}});
    }
    game["panels"] = panels;

    UIGameMain* screen = eng::Scene::FindObjectOfType<UIGameMain>();
    // The reply has a "level" entry only while this screen is open, so a reader must allow for its
    // absence.
    if (screen && screen->isOpen) {
        json tray = json::array(), trayPoints = json::array();
        eng::Camera* camera = eng::Camera::main();
        if (screen->mFrame)
            for (const auto& item : screen->mFrame->Items())
                if (item) {
                    // Empty slots are skipped, so positions in this list are not slot numbers.
                    tray.push_back(item->ModelName());
                    // Without a camera a placeholder point goes in, which keeps trayPoints in step
                    // with tray.
                    const eng::Vec3 at = camera ? camera->WorldToScreenPoint(item->transform().position()) : eng::Vec3{0.0f};
                    trayPoints.push_back({at.x, at.y});
                }
        game["level"] = {{"tray", tray},
                         {"trayPoints", trayPoints},
                         {"countdown", screen->CountDown},
                         {"timeText", screen->Text_Time ? screen->Text_Time->text : ""},
                         {"score", screen->TempScore},
                         {"combo", screen->Combo},
                         {"comboCountdown", screen->ComboCountdown},
                         {"rewardBar", screen->RewardCurPro}};
    }

    // The stored values read straight from the store: the accessors raise notifications.
    using V = GameMain::Runtime::ValueData;
    json stored = json::object();
    for (std::string_view key : {V::kPropTimeKey, V::kPropRefreshPosKey, V::kPropExplodeKey, V::kPropUndoKey, V::kPromptEvaluationKey,
                                 V::kCurrentGameCountKey, V::kCurrentLevelScoreKey, V::kMaxScoreKey})
        stored[std::string(key)] = eng::Prefs::GetInt(key, 0);
    // The level keys read as 1 when never written and the counters above as 0, so the reply does
    // not tell an unset key from one holding that value.
    stored[std::string(V::kCurrentMaxLevelKey)] = eng::Prefs::GetInt(V::kCurrentMaxLevelKey, 1);
    stored[std::string(V::kCurrentSelectedLevelKey)] = eng::Prefs::GetInt(V::kCurrentSelectedLevelKey, 1);
    stored[std::string(V::kGoldKey)] = eng::Prefs::GetFloat(V::kGoldKey, 0.0f);
    stored[std::string(V::kCurrentThemeKey)] = eng::Prefs::GetString(V::kCurrentThemeKey, "Fantastic");
    stored[std::string(V::kHavaAccessThemeKey)] = eng::Prefs::GetString(V::kHavaAccessThemeKey, "");
    game["stored"] = stored;
    return game;
}

void RegisterBoardCommands(DriveProtocol& drive, Session& session) {
    // The handlers keep a reference to the session, which must outlive their use by drive.
    drive.Register("tap_item", [&session](const json& c) { return TapItem(session, c); });
    drive.Register("start_level", [&session](const json& c) { return StartLevel(session, c); });
}

}  // namespace app

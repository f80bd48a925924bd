#include "app/BoardDriveCommands.h"

#include "app/UiDriveCommands.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/core/EventManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace app {
using nlohmann::json;
using Game = GameMain::Runtime::GameMain;
using GameMain::Runtime::InitialObjectItem;
using GameMain::Runtime::InitialObjectManager;

namespace {

// The scene's controller and board, or a DriveError saying the scene is not loaded.
InitialObjectManager& Board() {
    Game* game = eng::Scene::FindObjectOfType<Game>();
    if (!game || !game->GenerateObject) throw DriveError("no main scene: the board is not loaded");
    return *game->GenerateObject;
}

eng::Vec2 ScreenPoint(const InitialObjectItem& item) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) throw DriveError("no main camera");
    const eng::Vec3 s = camera->WorldToScreenPoint(item.transform().position());
    return {s.x, s.y};
}

json TapItem(Session& session, const json& command) {
    InitialObjectManager& board = Board();
    InitialObjectItem* item = nullptr;
    int index = -1;
    if (command.contains("index")) {
        index = DriveProtocol::IntField(command, "index");
        if (index < 0 || index >= static_cast<int>(board.ResidueItem.size()))
            throw DriveError("\"index\" must be between 0 and " + std::to_string(board.ResidueItem.size()) + " (exclusive)");
        item = board.ResidueItem[static_cast<size_t>(index)].Get();
    } else if (command.contains("kind")) {
        const std::string kind = DriveProtocol::StringField(command, "kind");
        for (size_t i = 0; i < board.ResidueItem.size() && !item; ++i)
            if (board.ResidueItem[i] && board.ResidueItem[i]->ModelName() == kind) {
                item = board.ResidueItem[i].Get();
                index = static_cast<int>(i);
            }
        if (!item) throw DriveError("no item of kind " + kind + " on the board");
    } else {
        throw DriveError("tap_item needs \"index\" or \"kind\"");
    }
    if (!item) throw DriveError("the item at that index is gone");
    const std::string kind = item->ModelName();
    const eng::Vec2 at = ScreenPoint(*item);
    TapAt(session, at);
    return {{"index", index}, {"kind", kind}, {"x", at.x}, {"y", at.y}};
}

json StartLevel(Session&, const json& command) {
    const int level = DriveProtocol::IntField(command, "level");
    if (level < 0) throw DriveError("\"level\" must be 0 or more");
    Board();
    Game* game = eng::Scene::FindObjectOfType<Game>();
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
        if (!item) continue;
        json entry = {{"index", i}, {"kind", item->ModelName()}};
        if (camera) {
            const eng::Vec3 s = camera->WorldToScreenPoint(item->transform().position());
            entry["x"] = s.x;
            entry["y"] = s.y;
        }
        items.push_back(std::move(entry));
    }
    return {{"live", board.AllObjectItems.size()}, {"residue", board.ResidueItem.size()}, {"residueItems", items}};
}

void RegisterBoardCommands(DriveProtocol& drive, Session& session) {
    drive.Register("tap_item", [&session](const json& c) { return TapItem(session, c); });
    drive.Register("start_level", [&session](const json& c) { return StartLevel(session, c); });
}

}  // namespace app

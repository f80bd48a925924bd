/*
 * Builds a headless game session and drives it frame by frame, so that benchmarks can time and
 * inspect heaps of a chosen size. Load starts the session, loads the main scene, then keeps plain
 * pointers to the physics world, the game and its board, which are good only while the session
 * lives. A sized level goes through PrepareRow, which rewrites one row of the shared level table;
 * then either the whole game or the board alone builds from it. The counting methods read the
 * board's ResidueItem list and change nothing.
 */
#include "app/BenchGame.h"

#include "app/BenchStats.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "hub/EventManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/flow/GameScene.h"
#include "game/screens/UILoading.h"
#include "game/screens/UISelectedLevel.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

using GameMain::Runtime::AssetsDataRandomRewards;
using GameMain::Runtime::InitialObjectItem;
using GameMain::Runtime::LevelItem;
using GameMain::Runtime::ModelItemTemplate;
using GameMain::Runtime::InitialObjectManager;
using Game = ::GameMain::Runtime::GameMain;

std::unique_ptr<BenchGame> BenchGame::Open(const BenchGameSettings& settings, std::string& error) {
    // The constructor is private, so make_unique cannot reach it. When Load fails, dropping the
    // half-built object runs the destructor, which removes a data folder already made.
    std::unique_ptr<BenchGame> bench(new BenchGame());
    if (!bench->Load(settings, error)) return nullptr;
    return bench;
}

bool BenchGame::Load(const BenchGameSettings& settings, std::string& error) {
    Options options;
    options.headless = true;
    options.fast = true;
    options.pictures = settings.pictures;
    options.seed = settings.seed;
    options.dataDir = settings.dataDir;
    options.language = settings.language;
    if (options.dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "heaptrio-bench-XXXXXX").string();
        // mkdtemp rewrites the six X characters in place, so pattern holds the real path only
        // after this call.
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a data folder under " + base.string();
            return false;
        }
        // Set only for a folder made here: the destructor deletes whatever this names, and a
        // caller's dataDir must survive.
        ownedDataDir_ = options.dataDir = pattern;
    }
    // The figures go to standard output; the game's own lines only to its log file.
    eng::Log::SetConsole(false);
    Stopwatch clock;
    session_ = std::make_unique<Session>(options);
    if (!session_->Start(error)) return false;
    sessionStartMs_ = clock.Milliseconds();
    // Placed before the scene loads, so its objects find the guide's state already written.
    if (settings.tutorialDone) Qel::QelData::SetNewHandStr("[]");
    if (!GameMain::Runtime::LoadMainScene(session_->world(), error)) return false;
    // The clock runs on from the session's start, so that part is taken off: 500 ms in all after a
    // 120 ms start gives 380.
    sceneLoadMs_ = clock.Milliseconds() - sessionStartMs_;
    physics_ = eng::PhysicsWorld::Of(&session_->world());
    game_ = Game::Instance();
    board_ = game_ ? game_->GenerateObject.Get() : nullptr;
    if (!physics_ || !board_) {
        error = "the main scene has no physics world or no board";
        return false;
    }
    return true;
}

BenchGame::~BenchGame() {
    // Member destruction would come only after this body, too late: the session has to be gone
    // before the folder it works in is deleted. The plain pointers must not be used from here on.
    session_.reset();
    Qel::UIManager::Shutdown();
    if (!ownedDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownedDataDir_, ec);
    }
}

// --- the road ---

bool BenchGame::LevelSelectOpen() const {
    const auto* select = eng::Scene::FindObjectOfType<GameMain::Runtime::UISelectedLevel>();
    return select && select->isOpen;
}

bool BenchGame::LoadingOpen() const {
    const auto* loading = eng::Scene::FindObjectOfType<GameMain::Runtime::UILoading>();
    return loading && loading->isOpen;
}

bool BenchGame::RunToLevelSelect(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame();
        if (LevelSelectOpen()) {
            Frame();  // its first frame: started and drawn
            return true;
        }
    }
    return false;
}

void BenchGame::StartLevel(int items) {
    PrepareRow(items);
    // From the level select, as its Play button does.
    if (auto* select = eng::Scene::FindObjectOfType<GameMain::Runtime::UISelectedLevel>(); select && select->isOpen)
        Qel::UIManager::Instance().CloseCanvas(select);
    // As a retry does: the old level goes first.
    GameMain::Runtime::EventManager::Instance()->ResetLevelData.Raise();
    game_->StarGame();
}

void BenchGame::BuildBoard(int items) {
    PrepareRow(items);
    // Calls the board directly instead of raising ResetLevelData, so other listeners to that event
    // are left alone. Clearing comes before the new build.
    board_->ResetAllData();
    board_->StarGame(kBenchLevel);
}

void BenchGame::PrepareRow(int items) {
    // 10 becomes 9; 2 becomes 0 and then 3.
    items = std::max(3, items - items % 3);
    if (!spareTemplates_) {
        spareTemplates_ = eng::SceneObject::Create("Spare templates");
        spareTemplates_->SetActive(false);
    }
    // Every kind gets as many templates as the row needs, copies of its own when short.
    const int triples = items / 3;
    AssetsDataRandomRewards& table = *game_->TableLevel;
    const int kinds = static_cast<int>(table.ModelTemplate.size());
    LevelItem row;
    row.level = kBenchLevel;
    row.levelTime = 600;
    for (int k = 0; k < kinds; ++k) {
        ModelItemTemplate& kind = table.ModelTemplate[static_cast<size_t>(k)];
        // Shares the triples evenly, the first kinds taking the remainder: 10 triples over 4 kinds
        // give 3, 3, 2, 2. Kinds left with 0 get no entry in the row.
        const int want = triples / kinds + (k < triples % kinds ? 1 : 0);
        for (int copy = 0; static_cast<int>(kind.GOs.size()) < want; ++copy) {
            // Copying starts at the first template and can reach earlier copies: with 2 templates
            // and 5 wanted, entries 0, 1 and 2 are copied, the last itself a copy. A wanted kind
            // needs at least one template to begin with. Copies stay in the table, so a later,
            // smaller row makes none.
            eng::SceneObject* extra =
                eng::Instantiate(*kind.GOs[static_cast<size_t>(copy)].asset, &spareTemplates_->transform());
            extra->SetName(extra->name() + std::to_string(copy));
            kind.GOs.push_back({kind.GOs[0].path, extra});
        }
        if (want > 0) row.Models.push_back({kind.modelType, want});
    }
    row.SumModelCount = items;
    table.levelItems[kBenchLevel] = row;
    board_->assetsDataRandomRewards = game_->TableLevel;
    // A store write goes to disk at once: only when the level changes, as the level select does.
    if (GameMain::Runtime::ValueData::CurrentSelectedLevel() != kBenchLevel)
        GameMain::Runtime::ValueData::SetCurrentSelectedLevel(kBenchLevel);
}

// --- frames ---

void BenchGame::Frame() { session_->Step(1, kFrame); }
void BenchGame::Frames(int count) { session_->Step(count, kFrame); }
// Rounds to the nearest frame: 0.51 s is 30.6 frames and runs 31.
void BenchGame::Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

// --- what is on the board ---

int BenchGame::itemsOnBoard() const {
    int n = 0;
    // An entry can be empty once its item is gone, so the list's size could count too many.
    for (const auto& r : board_->ResidueItem) n += r ? 1 : 0;
    return n;
}

int BenchGame::awakeBodies() const { return physics_->awakeBodyCount(); }

int BenchGame::movingItems() const {
    int n = 0;
    for (const auto& r : board_->ResidueItem)
        if (const InitialObjectItem* item = r.Get(); item && item->body() && !item->body()->IsSettled()) ++n;
    return n;
}

namespace {
// Inner faces of the walls (boxes scaled to their size); the floor's top is at its y + half.
struct BoxInside {
    float minX, maxX, minZ, maxZ, floorY;
    bool Contains(eng::Vec3 p) const { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ && p.y > floorY; }
};
BoxInside FindBox() {
    auto face = [](const char* path, int axis, float side) {
        const eng::SceneObject* wall = eng::SceneObject::Find(std::string("MainScene/Box/Walls/") + path);
        // A missing floor, front or back wall thus puts its bound out of reach, and every item
        // counts as outside instead of the gap passing unnoticed.
        if (!wall) return side * 1e9f;
        const eng::Transform& t = wall->transform();
        // Half the wall's size from its centre, toward the given side: a wall at x = -3, 1 thick,
        // with side +1 gives -2.5. The absolute value keeps a negative scale from flipping the
        // side.
        return t.position()[axis] + side * 0.5f * std::fabs(t.lossyScale()[axis]);
    };
    BoxInside box{};
    box.minX = std::min(face("WallRight", 0, 1.0f), face("WallLeft", 0, -1.0f));
    box.maxX = std::max(face("WallRight", 0, 1.0f), face("WallLeft", 0, -1.0f));
    box.minZ = face("WallFront", 2, 1.0f);
    box.maxZ = face("WallBack", 2, -1.0f);
    box.floorY = face("Floor", 1, 1.0f);
    return box;
}
}  // namespace

int BenchGame::itemsOutsideBox() const {
    const BoxInside box = FindBox();
    int n = 0;
    for (const auto& r : board_->ResidueItem)
        if (const InitialObjectItem* item = r.Get(); item && !box.Contains(item->transform().position())) ++n;
    return n;
}

int BenchGame::itemsUnseen() const {
    const BoxInside box = FindBox();
    int n = 0;
    for (const auto& r : board_->ResidueItem) {
        const InitialObjectItem* item = r.Get();
        // Items outside are left to itemsOutsideBox, so itemsLost can add the two counts without
        // taking one item twice.
        if (!item || !box.Contains(item->transform().position())) continue;
        const auto* renderer = item->GetComponent<eng::MeshRenderer>();
        if (renderer && !renderer->isVisible()) ++n;
    }
    return n;
}

float BenchGame::heapTop() const {
    // Starting at 0 means that centres below y = 0 also report 0.
    float top = 0.0f;
    for (const auto& r : board_->ResidueItem)
        if (const InitialObjectItem* item = r.Get()) top = std::max(top, item->transform().position().y);
    return top;
}

std::vector<std::string> BenchGame::LanguageColumns() const {
    std::vector<std::string> columns;
    const Qel::LanguageManager* languages = Qel::LanguageManager::Instance();
    if (languages && languages->languageJd.is_object())
        for (const auto& [column, texts] : languages->languageJd.items()) columns.push_back(column);
    return columns;
}

float BenchGame::deepestOverlap() const {
    return physics_->deepestPenetration(InitialObjectManager::kItemLayerMask);
}

}  // namespace app

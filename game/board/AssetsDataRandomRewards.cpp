/*
 * Builds the rewards and level tables from JSON, accepting a document whole or not at all. Small
 * readers each fetch one field, check it and throw a Fault naming the place; FromJson catches it,
 * puts the origin in front and returns nullptr, so a caller never receives a half-filled asset.
 * Load adds finding the file and logging. The lookups at the end turn a level number into a row,
 * repeating the table with shorter times once its rows are used up, and depend on levelItems not
 * being empty, which FromJson checks.
 */
#include "game/board/AssetsDataRandomRewards.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "game/board/InitialObjectItem.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

namespace GameMain::Runtime {
namespace {

// A fault in a record: the text is the place and the reason, the origin is added by the caller.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where("Items[2]", "mNum") gives: Items[2]: field "mNum". The readers append the reason after
// another colon.
std::string Where(const std::string& path, const char* field) { return path + ": field \"" + field + "\""; }

// Refuses keys the record does not have, so a misspelt field never falls back to a default.
void OnlyKeys(const eng::Json& j, const std::string& path, std::initializer_list<const char*> keys) {
    // Each record is passed through here before its fields are read, so the readers that follow
    // can rely on having an object.
    if (!j.is_object()) throw Fault(path + ": must be an object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) throw Fault(path + ": unknown field \"" + key + "\"");
    }
}

// Returns a reference into the document, valid only while that document lives.
const eng::Json& Required(const eng::Json& j, const std::string& path, const char* field) {
    auto it = j.find(field);
    if (it == j.end()) throw Fault(Where(path, field) + ": missing");
    return *it;
}

int Int(const eng::Json& j, const std::string& path, const char* field, int minimum) {
    const eng::Json& v = Required(j, path, field);
    // Tests how the number is stored, not its value: 3.0 is a floating-point number in the parsed
    // document and is refused just like 3.5.
    if (!v.is_number_integer()) throw Fault(Where(path, field) + ": must be a whole number");
    // Must come before get<int>(), which converts without a range check and could turn a huge
    // number into an ordinary-looking one.
    if (!eng::FitsWhole<int>(v)) throw Fault(Where(path, field) + ": " + eng::WholeNumberText<int>());
    const int value = v.get<int>();
    if (value < minimum) throw Fault(Where(path, field) + ": must be at least " + std::to_string(minimum));
    return value;
}

// Whole numbers are accepted too, and there is no lower bound, so zero and negative values pass.
float Number(const eng::Json& j, const std::string& path, const char* field) {
    const eng::Json& v = Required(j, path, field);
    if (!v.is_number()) throw Fault(Where(path, field) + ": must be a number");
    return v.get<float>();
}

std::string String(const eng::Json& j, const std::string& path, const char* field) {
    const eng::Json& v = Required(j, path, field);
    // An empty text is refused with the same message as a value of another type.
    if (!v.is_string() || v.get<std::string>().empty()) throw Fault(Where(path, field) + ": must be a text");
    return v.get<std::string>();
}

const eng::Json& Array(const eng::Json& j, const std::string& path, const char* field) {
    const eng::Json& v = Required(j, path, field);
    if (!v.is_array()) throw Fault(Where(path, field) + ": must be a list");
    return v;
}

ModelType Kind(const eng::Json& j, const std::string& path) {
    const std::string name = String(j, path, "modelType");
    auto type = ParseModelType(name);
    if (!type) throw Fault(Where(path, "modelType") + ": no kind is named \"" + name + "\"");
    return *type;
}

RewardType Reward(const eng::Json& j, const std::string& path, const char* field) {
    const std::string name = String(j, path, field);
    auto type = ParseRewardType(name);
    if (!type) throw Fault(Where(path, field) + ": no reward is named \"" + name + "\"");
    return *type;
}

std::string Row(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

ModelItemTemplate ReadTemplates(const eng::Json& j, const std::string& path) {
    OnlyKeys(j, path, {"modelType", "GOs"});
    ModelItemTemplate t;
    t.modelType = Kind(j, path);
    const eng::Json& gos = Array(j, path, "GOs");
    if (gos.empty()) throw Fault(Where(path, "GOs") + ": must name at least one template");
    std::set<std::string> seen;
    for (size_t i = 0; i < gos.size(); ++i) {
        const std::string at = path + ": GOs[" + std::to_string(i) + "]";
        if (!gos[i].is_string()) throw Fault(at + ": must be a resource path");
        eng::AssetRef<eng::SceneObject> ref;
        ref.path = gos[i].get<std::string>();
        // The level check counts the entries of GOs as different templates, so a path listed twice
        // would make a kind look larger than it is.
        if (!seen.insert(ref.path).second) throw Fault(at + ": \"" + ref.path + "\" is listed twice");
        ref.asset = eng::Resources::Load<eng::SceneObject>(ref.path);
        if (!ref.asset) throw Fault(at + ": template \"" + ref.path + "\" could not be loaded: " + eng::Resources::LastError());
        if (!ref.asset->GetComponent<InitialObjectItem>())
            throw Fault(at + ": template \"" + ref.path + "\" has no InitialObjectItem on its root");
        if (!ref.asset->GetComponent<eng::MeshRenderer>())
            throw Fault(at + ": template \"" + ref.path + "\" has no MeshRenderer on its root");
        t.GOs.push_back(std::move(ref));
    }
    return t;
}

LevelItem ReadLevel(const eng::Json& j, const std::string& path, const AssetsDataRandomRewards& asset) {
    OnlyKeys(j, path, {"level", "levelTime", "SumModelCount", "RewardNum", "Models"});
    LevelItem row;
    row.level = Int(j, path, "level", 0);
    row.levelTime = Int(j, path, "levelTime", 1);
    row.SumModelCount = Int(j, path, "SumModelCount", 0);
    row.RewardNum = Int(j, path, "RewardNum", 0);
    const eng::Json& models = Array(j, path, "Models");
    std::map<ModelType, int> asked;  // per kind over the whole row: entries draw from one pool
    for (size_t i = 0; i < models.size(); ++i) {
        const std::string at = path + ": Models[" + std::to_string(i) + "]";
        OnlyKeys(models[i], at, {"modelType", "count"});
        ModelItem entry;
        // The lowest int as minimum switches the lower bound off, leaving only the whole-number
        // and range checks.
        entry.modelType = Kind(models[i], at);
        // Zero or less is allowed: the entry adds nothing.
        entry.count = Int(models[i], at, "count", std::numeric_limits<int>::min());
        // The board draws `count` different templates and would never finish with too few.
        const ModelItemTemplate* kind = asset.FindTemplates(entry.modelType);
        // A kind without a template record has 0 available, so any positive count for it is
        // refused.
        const int available = kind ? static_cast<int>(kind->GOs.size()) : 0;
        // Only positive counts are added, so a negative entry cannot make room for another. With 5
        // templates of a kind, entries of 3 and 3 reach 6 and the second is refused; entries of 3,
        // -2 and 2 reach 5 and pass.
        if (entry.count > 0) asked[entry.modelType] += entry.count;
        if (asked[entry.modelType] > available)
            throw Fault(Where(at, "count") + ": asks for " + std::to_string(asked[entry.modelType]) + " templates of \"" +
                        std::string(ModelTypeName(entry.modelType)) + "\", which has " + std::to_string(available));
        row.Models.push_back(entry);
    }
    return row;
}

}  // namespace

// On failure the result is nullptr and error holds origin, place and reason; on success error is
// left untouched.
std::shared_ptr<AssetsDataRandomRewards> AssetsDataRandomRewards::FromJson(const eng::Json& json,
                                                                           std::string_view origin,
                                                                           std::string& error) {
    auto asset = std::make_shared<AssetsDataRandomRewards>();
    try {
        OnlyKeys(json, "asset", {"Items", "BubbleTable", "levelItems", "ModelTemplate", "SumWeight"});
        // Templates first: the level rows are checked against them.
        const eng::Json& templates = Array(json, "asset", "ModelTemplate");
        for (size_t i = 0; i < templates.size(); ++i)
            asset->ModelTemplate.push_back(ReadTemplates(templates[i], Row("ModelTemplate", i)));

        const eng::Json& levels = Array(json, "asset", "levelItems");
        // GetLevelTable returns levelItems.front() for level 0 and below, so an empty table must
        // not get through.
        if (levels.empty()) throw Fault("levelItems: must hold at least one row");
        for (size_t i = 0; i < levels.size(); ++i)
            asset->levelItems.push_back(ReadLevel(levels[i], Row("levelItems", i), *asset));

        const eng::Json& items = Array(json, "asset", "Items");
        long long weights = 0;  // a sum past int is refused below, not wrapped
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string at = Row("Items", i);
            OnlyKeys(items[i], at, {"mRewardType", "mWeight", "mNum"});
            RandomRewards_Item item;
            item.mRewardType = Reward(items[i], at, "mRewardType");
            item.mWeight = Int(items[i], at, "mWeight", 0);
            item.mNum = Number(items[i], at, "mNum");
            weights += item.mWeight;
            asset->Items.push_back(item);
        }
        asset->SumWeight = Int(json, "asset", "SumWeight", 0);
        // SumWeight fits an int, so a larger sum would fail the comparison below as well; testing
        // it first reports the real cause. Weights of 50, 30 and 20 need a SumWeight of exactly
        // 100.
        if (weights > std::numeric_limits<int>::max())
            throw Fault(Where("asset", "Items") + ": the weights add up to " + std::to_string(weights) +
                        ", more than a draw can take (" + std::to_string(std::numeric_limits<int>::max()) + ")");
        // A larger bound would draw past the last prize; a smaller one could never reach it.
        if (asset->SumWeight != weights)
            throw Fault(Where("asset", "SumWeight") + ": is " + std::to_string(asset->SumWeight) +
                        " but the weights of Items add up to " + std::to_string(weights));

        // Unlike those of Items, the weights here are not compared with any stored sum.
        const eng::Json& bubbles = Array(json, "asset", "BubbleTable");
        for (size_t i = 0; i < bubbles.size(); ++i) {
            const std::string at = Row("BubbleTable", i);
            OnlyKeys(bubbles[i], at, {"mType", "num", "weight", "RewardSp"});
            BubbleNumTable bubble;
            bubble.mType = Reward(bubbles[i], at, "mType");
            bubble.num = Number(bubbles[i], at, "num");
            bubble.weight = Int(bubbles[i], at, "weight", 0);
            bubble.RewardSp = String(bubbles[i], at, "RewardSp");
            asset->BubbleTable.push_back(std::move(bubble));
        }
    } catch (const std::exception& e) {
        error = std::string(origin) + ": " + e.what();
        return nullptr;
    }
    return asset;
}

// A file that cannot be read passes on the loader's message without logging it here; a fault in
// the content is logged here. The origin in that message is the resolved file name, or the given
// path when resolving yields nothing.
std::shared_ptr<AssetsDataRandomRewards> AssetsDataRandomRewards::Load(std::string_view path, std::string& error) {
    std::optional<eng::Json> json = eng::Resources::LoadJson(path);
    if (!json) {
        error = eng::Resources::LastError();
        return nullptr;
    }
    std::string file = eng::Resources::ResolvePath(path, {".json"});
    auto asset = FromJson(*json, file.empty() ? std::string(path) : file, error);
    if (!asset) eng::Log::Error(error);
    return asset;
}

// Drops the error text, so the caller learns only from nullptr that loading failed.
std::shared_ptr<AssetsDataRandomRewards> AssetsDataRandomRewards::Load(std::string_view path) {
    std::string error;
    return Load(path, error);
}

// Counts how often the repeating rows have been started again. With 5 rows, levels up to 4 give 0,
// levels 5 to 8 give 1 and level 9 gives 2. The test for one row or fewer also prevents a division
// by zero.
int AssetsDataRandomRewards::RoadRound(int level) const {
    const int rows = static_cast<int>(levelItems.size());
    if (level < rows || rows <= 1) return 0;
    return (level - 1) / (rows - 1);
}

// Returns a copy, so shortening the time never alters the table. Levels inside the table get their
// own row with its time unchanged.
LevelItem AssetsDataRandomRewards::GetLevelTable(int level) const {
    const int rows = static_cast<int>(levelItems.size());
    if (level <= 0 || rows <= 1) return levelItems.front();
    if (level < rows) return levelItems[static_cast<size_t>(level)];
    // Row 0 is left out of the repetition. With 5 rows, level 5 takes row 1, level 8 takes row 4
    // and level 9 is back at row 1.
    LevelItem row = levelItems[static_cast<size_t>(1 + (level - 1) % (rows - 1))];
    // Capping the rounds also keeps the product in the next line within 100, however high the
    // level is.
    const int rounds = std::min(RoadRound(level), 100 / kRoadRoundPercent);  // past the floor it stays
    const int percent = std::max(kRoadFloorPercent, 100 - kRoadRoundPercent * rounds);
    // Rounded to the nearest second, and never below one: a countdown of 0 would lose at once.
    const long long seconds = (static_cast<long long>(row.levelTime) * percent + 50) / 100;
    row.levelTime = static_cast<int>(std::max(1LL, seconds));
    return row;
}

// The first record of a kind wins if several name it. The pointer leads into ModelTemplate and
// becomes invalid when that vector grows; nullptr means the kind has no record.
const ModelItemTemplate* AssetsDataRandomRewards::FindTemplates(ModelType type) const {
    for (const ModelItemTemplate& t : ModelTemplate)
        if (t.modelType == type) return &t;
    return nullptr;
}

}  // namespace GameMain::Runtime

// The level table "AssetsData/AssetsDataRandomRewards" through its Load, with the real item
// templates behind it. Code past Load trusts the record without checking, so an accepted file
// must keep every promise of the header: rows exist, each kind a row asks for has the templates
// it draws, the weights add up to SumWeight, and every row number lands on a row.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameFuzz.h"

#include "game/board/AssetsDataRandomRewards.h"
#include "game/board/InitialObjectItem.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <climits>
#include <map>

using namespace GameMain::Runtime;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteResource(AssetsDataRandomRewards::kResourcePath, fuzz::Text(data, size));
    std::string error;
    std::shared_ptr<AssetsDataRandomRewards> table = AssetsDataRandomRewards::Load(AssetsDataRandomRewards::kResourcePath, error);
    if (!table) {
        FUZZ_CHECK(!error.empty(), "a refused table names no reason");
        return 0;
    }
    FUZZ_CHECK(!table->levelItems.empty(), "no rows");
    for (const ModelItemTemplate& kind : table->ModelTemplate)
        for (const auto& go : kind.GOs)
            FUZZ_CHECK(go.asset && go.asset->GetComponent<InitialObjectItem>() && go.asset->GetComponent<eng::MeshRenderer>(),
                       "a template without an item or a renderer: " + go.path);
    for (const LevelItem& row : table->levelItems) {
        FUZZ_CHECK(row.levelTime >= 1, "a countdown below a second");
        std::map<ModelType, long long> asked;
        for (const ModelItem& entry : row.Models)
            if (entry.count > 0) asked[entry.modelType] += entry.count;
        for (const auto& [type, count] : asked) {
            const ModelItemTemplate* kind = table->FindTemplates(type);
            FUZZ_CHECK(kind && count <= static_cast<long long>(kind->GOs.size()), "a row asks for more templates than its kind has");
        }
    }
    long long weights = 0;
    for (const RandomRewards_Item& item : table->Items) {
        FUZZ_CHECK(item.mWeight >= 0, "a negative weight");
        weights += item.mWeight;
    }
    FUZZ_CHECK(weights == table->SumWeight, "SumWeight is not the sum of the weights");
    for (int level : {0, 1, 7, -1, INT_MAX, INT_MIN}) (void)table->GetLevelTable(level);
    return 0;
}

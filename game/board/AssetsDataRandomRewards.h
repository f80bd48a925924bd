#pragma once
// The level table asset "AssetsData/AssetsDataRandomRewards": the rows of every level, the item
// templates of each kind, the reward bar's prizes and the bubbles' prizes. Checked when read: a
// bad row fails the whole load with one error naming the file, the row and the field, so code
// past Load trusts every record (kinds exist, counts fit their kinds, weights add up).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/BubbleNumTable.h"
#include "game/board/LevelItem.h"
#include "game/board/ModelItemTemplate.h"
#include "game/board/RandomRewards_Item.h"
#include "platform/core/Json.h"

namespace GameMain::Runtime {

class AssetsDataRandomRewards {
public:
    static constexpr std::string_view kResourcePath = "AssetsData/AssetsDataRandomRewards";

    // --- loading ---
    // Reads and checks the asset (item templates load through Resources). nullptr, with the
    // error logged and put in `error`, when the file is missing or any record is wrong.
    static std::shared_ptr<AssetsDataRandomRewards> Load(std::string_view path, std::string& error);
    static std::shared_ptr<AssetsDataRandomRewards> Load(std::string_view path = kResourcePath);
    // The same checks on a parsed tree; `origin` names the file in errors. Does not log.
    static std::shared_ptr<AssetsDataRandomRewards> FromJson(const eng::Json& json, std::string_view origin,
                                                             std::string& error);

    // --- look-ups ---
    // The row level `level` plays. Past the last row the road repeats rows 1..N-1 (the
    // tutorial row 0 is for the tutorial only), each round 10% shorter in time than the row
    // (never below 60%). Level 0, and a negative level, play row 0.
    LevelItem GetLevelTable(int level) const;
    // The round of the road that `level` is in: 0 on the table's own rows, 1 on the first repeat.
    int RoadRound(int level) const;

    // Each repeat of the road takes this share of the row's time off, down to kRoadFloorPercent.
    static constexpr int kRoadRoundPercent = 10;
    static constexpr int kRoadFloorPercent = 60;
    // The first template list of a kind, or nullptr when the asset has none.
    const ModelItemTemplate* FindTemplates(ModelType type) const;

    std::vector<RandomRewards_Item> Items;     // reward bar
    std::vector<BubbleNumTable> BubbleTable;   // bubbles
    std::vector<LevelItem> levelItems;         // row 0 is the tutorial; never empty after Load
    std::vector<ModelItemTemplate> ModelTemplate;
    int SumWeight = 0;                         // sum of Items' mWeight, the draw's exclusive bound
};

}  // namespace GameMain::Runtime

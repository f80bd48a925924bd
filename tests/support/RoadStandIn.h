#pragma once
// A level road for tests that run panels without the game flow: it serves from its construction
// to its destruction and writes down each step the panels ask of it, in order ("launch",
// "select", "start", "win", "fail", "reset", "next", "shuffle", "explode"). The prop offer opens
// the level screen's offer popup as the game flow does; the level table and the board are
// whatever the test puts there.
#include <string>
#include <vector>

#include "game/road/LevelRoad.h"

namespace GameMain::Runtime::test {

class RoadStandIn : public LevelRoad {
public:
    RoadStandIn() { Serve(); }

    void PrepareLevelScreen() override {}
    void LaunchGame() override { steps.push_back("launch"); }
    void SelectedGame() override { steps.push_back("select"); }
    void StarGame() override { steps.push_back("start"); }
    void GameWin() override { steps.push_back("win"); }
    void GameFail() override { steps.push_back("fail"); }
    void ResetGameLevel() override { steps.push_back("reset"); }
    void NextLevel() override { steps.push_back("next"); }
    void OnRefreshPosClick() override { steps.push_back("shuffle"); }
    void OnExplodeClick(const std::string&, int) override { steps.push_back("explode"); }
    Qel::UIBase* OfferProp(RewardType kind) override;
    // Row `currentShowLevel` of TableLevel, which the test must have set.
    LevelItem GetLevelTable(int currentShowLevel) const override;
    eng::Ref<BubbleItem> CreateBubbleReward(InitialObjectItem*) override { return {}; }
    void RecycleBubble(BubbleItem*) override {}

    std::vector<std::string> steps;
};

}  // namespace GameMain::Runtime::test

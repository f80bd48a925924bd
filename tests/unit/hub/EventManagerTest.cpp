#include "hub/EventManager.h"

#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

namespace GameMain::Runtime {

// The board's item is another folder's class; the hub only passes its address along.
class InitialObjectItem {};

namespace {

struct FakeTray {
    InitialObjectItem* last = nullptr;
    bool ClickModelUp(InitialObjectItem* item) {
        last = item;
        return true;
    }
};

struct Board {
    int resets = 0;
    void ResetAllData() { ++resets; }
};

TEST(EventManager, IsMadeOnDemandAndCarriesTheTraysAnswerBackToTheBoard) {
    eng::World world;
    EventManager* hub = EventManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->name(), "EventManager");
    // A scene template may place the hub by its type name.
    EXPECT_NE(eng::ComponentRegistry::Find("EventManager"), nullptr);

    InitialObjectItem item;
    EXPECT_FALSE(hub->ClickModelUp(&item));  // no tray yet
    FakeTray tray;
    hub->ClickModelUp.Add(&tray, &FakeTray::ClickModelUp);
    EXPECT_TRUE(hub->ClickModelUp(&item));
    EXPECT_EQ(tray.last, &item);
}

TEST(EventManager, NotificationsAreIndependent) {
    eng::World world;
    EventManager* hub = EventManager::Instance();
    Board board;
    hub->ResetLevelData.Add(&board, &Board::ResetAllData);
    hub->ExitGame.Add(&board, &Board::ResetAllData);
    hub->ResetLevelData.Raise();
    EXPECT_EQ(board.resets, 1);
    EXPECT_TRUE(hub->StartGame.Empty());
    hub->ExitGame.Remove(&board, &Board::ResetAllData);
    hub->ResetLevelData.Raise();
    EXPECT_EQ(board.resets, 2);
}

}  // namespace
}  // namespace GameMain::Runtime

/*
 * Checks that an EventVariable starts at zero, and that SetVar stores the value first and then
 * calls the subscribers, even when the value is unchanged. StateObserver records both the value it
 * is handed and the value it reads back at that moment, which makes the order visible.
 */
#include "hub/EventVariable.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/road/GameState.h"

namespace GameMain::Runtime {
namespace {

struct StateObserver {
    const EventVariable<GameState>* variable;
    std::vector<GameState> seen{};
    std::vector<GameState> readBack{};
    void OnChange(GameState state) {
        seen.push_back(state);
        // If the value were stored after the call, the first entry here would be GameSelected
        // instead of Pause.
        readBack.push_back(variable->Var());
    }
};

TEST(EventVariable, StartsAtTheZeroValue) {
    EventVariable<GameState> state;
    EXPECT_EQ(state.Var(), GameState::GameSelected);
    EventVariable<int> number;
    EXPECT_EQ(number.Var(), 0);
}

TEST(EventVariable, EveryAssignmentNotifiesAlsoTheSameValueTwice) {
    EventVariable<GameState> state;
    StateObserver observer{&state};
    state.ChangeVariable.Add(&observer, &StateObserver::OnChange);

    state.SetVar(GameState::Pause);
    state.SetVar(GameState::Pause);
    state.SetVar(GameState::Underway);

    const std::vector<GameState> expected{GameState::Pause, GameState::Pause, GameState::Underway};
    EXPECT_EQ(observer.seen, expected);
    // The value is stored before observers run.
    EXPECT_EQ(observer.readBack, expected);
}

TEST(EventVariable, AssigningWithoutObserversOnlyStores) {
    EventVariable<GameState> state;
    StateObserver observer{&state};
    state.ChangeVariable.Add(&observer, &StateObserver::OnChange);
    // The list is empty again but has been used, so a leftover of the removed pair would show up
    // in seen.
    state.ChangeVariable.Remove(&observer, &StateObserver::OnChange);
    state.SetVar(GameState::Over);
    EXPECT_EQ(state.Var(), GameState::Over);
    EXPECT_TRUE(observer.seen.empty());
}

}  // namespace
}  // namespace GameMain::Runtime

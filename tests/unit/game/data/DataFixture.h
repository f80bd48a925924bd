/*
 * Isolates each player data test from state that outlives a single object: the installed
 * preference store, the data held by ValueData and the clock. SetUp replaces them before the test
 * body, and TearDown undoes that while the fixture's members still exist. Tests move time forward
 * or back by calling SetClock again.
 */
#pragma once
// A world, an empty in-memory store and a pinned clock for the player data tests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "game/data/ValueData.h"
#include "platform/app/AppServices.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"

namespace GameMain::Runtime::Testing {

class DataFixture : public ::testing::Test {
protected:
    // 2026-12-22 19:50:04 on the local wall clock.
    static constexpr std::chrono::sys_seconds kFirstStart{std::chrono::sys_days{std::chrono::December / 22 / 2026} +
                                                          std::chrono::hours{19} + std::chrono::minutes{50} +
                                                          std::chrono::seconds{4}};

    void SetUp() override {
        eng::Prefs::Install(store_.get());
        ValueData::ResetForTests();
        SetClock(kFirstStart);
    }
    void TearDown() override {
        eng::AppServices::ClearClockOverride();
        // store_ is destroyed after TearDown, so the global pointer has to be cleared here or it
        // would dangle.
        eng::Prefs::Install(nullptr);
        ValueData::ResetForTests();
    }

    static void SetClock(std::chrono::system_clock::time_point localNow, int offsetSeconds = 0) {
        eng::AppServices::SetClockOverride(localNow, offsetSeconds);
    }

    eng::World world_;
    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
};

}  // namespace GameMain::Runtime::Testing

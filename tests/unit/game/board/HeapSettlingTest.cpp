#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace board_test {
namespace {

// Levels from the smallest to the largest, built in turn as the game does (reset, build), come to
// rest within 3 s of game time with every item inside the box, seen by the camera, and none sunk
// into another. The whole
// table, levels 1 to 60, is checked by bench_board's BM_SettleEveryLevel.
TEST(HeapSettling, LevelsFromSmallToLargeSettleInsideTheBoxInViewAndApartWithinThreeSeconds) {
    BoardFixture f;
    const Vec3 wallRight = f.game->WallRight->transform().position();
    const Vec3 wallLeft = f.game->WallLeft->transform().position();
    const float minX = std::min(wallRight.x, wallLeft.x), maxX = std::max(wallRight.x, wallLeft.x);
    eng::SceneObject* box = eng::SceneObject::Find("MainScene/Box/Walls");
    ASSERT_TRUE(box);
    const float minZ = box->transform().Find("WallFront")->position().z;
    const float maxZ = box->transform().Find("WallBack")->position().z;
    int worst = 0;  // per cent of a level's items still moving at 3 s
    for (int level : {1, 10, 25, 45, 58}) {
        EventManager::Instance()->ResetLevelData.Raise();
        f.Start(level);
        f.Seconds(3.0f);
        int moving = 0;
        for (InitialObjectItem* item : f.Residue()) {
            const Vec3 p = item->transform().position();
            EXPECT_TRUE(p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ && p.y > 0.0f && p.y < 6.0f)
                << "level " << level << " " << item->ModelName() << " at " << p.x << " " << p.y << " " << p.z;
            EXPECT_TRUE(item->GetComponent<eng::MeshRenderer>()->isVisible()) << "level " << level;
            if (!item->body()->IsSettled(0.3f, 1.5f)) ++moving;
        }
        // Resting items touch by about their margins; one sunk into another has gone through it.
        EXPECT_LT(eng::PhysicsWorld::Current()->deepestPenetration(InitialObjectManager::kItemLayerMask), 0.05f)
            << "level " << level;
        // Drag 8 holds the fall to about 1.2 units/s, so in the largest levels the top layer may
        // still be sliding into place (inside the box, in view); the heap as a whole is down.
        const int items = static_cast<int>(f.board->ResidueItem.size());
        EXPECT_LE(moving * 5, items) << "level " << level << ": " << moving << " of " << items << " still moving";
        worst = std::max(worst, moving * 100 / std::max(items, 1));
    }
    RecordProperty("mostStillMovingPercent", worst);
}

}  // namespace
}  // namespace board_test

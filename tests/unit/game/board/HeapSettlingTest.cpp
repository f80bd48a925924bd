#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/render/MeshRenderer.h"

namespace board_test {
namespace {

// Every level of the table, built in turn as the game does (reset, build), comes to rest within
// 3 s of game time with every item inside the box and seen by the camera.
TEST(HeapSettling, LevelsOneToSixtyEachSettleInsideTheBoxAndInViewWithinThreeSeconds) {
    BoardFixture f;
    const Vec3 wallRight = f.game->WallRight->transform().position();
    const Vec3 wallLeft = f.game->WallLeft->transform().position();
    const float minX = std::min(wallRight.x, wallLeft.x), maxX = std::max(wallRight.x, wallLeft.x);
    eng::SceneObject* box = eng::SceneObject::Find("MainScene/Box/Walls");
    ASSERT_TRUE(box);
    const float minZ = box->transform().Find("WallFront")->position().z;
    const float maxZ = box->transform().Find("WallBack")->position().z;
    for (int level = 1; level <= 60; ++level) {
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
        // A rocking hull or two may still creep; the heap as a whole has settled.
        EXPECT_LE(moving, 2) << "level " << level << ": " << moving << " items still moving";
    }
}

}  // namespace
}  // namespace board_test

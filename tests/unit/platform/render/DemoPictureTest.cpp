/*
 * Compares a rendering of the demo scene with a reference picture, and checks that stepping to a
 * picture advances the world every frame but draws only the last. The stepping test needs no
 * graphics context, since its null device merely counts frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/World.h"
#include "platform/render/DemoScene.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderSystem.h"
#include "tests/unit/PictureReference.h"

namespace eng {

TEST(DemoPicture, RendersTheDemoSceneToAPng) {
    const std::string path = heap_test::ScratchPicture("heap_render_demo");
    std::string error;
    if (!RenderDemoPicture(path, 540, 960, error)) GTEST_SKIP() << "no GL ES context: " << error;
    EXPECT_TRUE(heap_test::MatchesReferencePicture(path, "render_demo"));
}

TEST(StepFramesToPicture, StepsEveryFrameAndDrawsOnlyTheLastUnlessDrawingWasOff) {
    World world;
    auto owned = std::make_unique<NullRenderDevice>();
    // The pointer is taken before the move, because ownership passes to the render system and the
    // test still needs the frame count.
    NullRenderDevice* device = owned.get();
    RenderSystem* render = world.AddSystem<RenderSystem>(std::move(owned));
    StepFramesToPicture(world, 5, 1.0f / 60.0f);
    EXPECT_EQ(world.frameCount(), 5);
    EXPECT_EQ(device->framesRendered(), 1);
    EXPECT_TRUE(render->drawing());

    // With drawing off, all three frames advance the world but even the last is not drawn, so the
    // device stays at 1.
    render->SetDrawing(false);
    StepFramesToPicture(world, 3, 1.0f / 60.0f);
    EXPECT_EQ(world.frameCount(), 8);
    EXPECT_EQ(device->framesRendered(), 1);
    EXPECT_FALSE(render->drawing());
}

}  // namespace eng

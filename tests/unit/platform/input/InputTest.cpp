/*
 * Checks how injected pointer, touch, text and key events turn into the state that game code polls
 * once a frame. Each test injects first, then calls BeginFrame, then reads. Input keeps its state
 * in statics shared by the whole process, so the fixture resets it on both sides of a test to stop
 * events leaking into the next one.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace eng {

struct InputFixture : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

using Pointer = InputFixture;

TEST_F(Pointer, PressHoldAndReleaseEachShowForOneFrame) {
    Input::InjectPointer({10, 20}, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));

    // A second pressed event at a new place is a drag: the position follows, but the button was
    // already down, so no new down edge may appear.
    Input::InjectPointer({15, 25}, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(15, 25));

    Input::InjectPointer({15, 25}, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A frame without events must clear the up edge of the frame before.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(Pointer, ATapWithinOneFrameIsSeenDownThenUpOverTwoFrames) {
    Input::InjectPointer({5, 5}, true);
    // Press and release both arrive before one BeginFrame. If the frame took both, the tap would
    // vanish for code that polls, so the release waits for the second frame.
    Input::InjectPointer({5, 5}, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(Pointer, OnlyTheFirstFingerDrivesThePointer) {
    Input::OnTouch(1, {100, 100}, true);
    Input::OnTouch(2, {300, 300}, true);
    Input::OnTouchMove(2, {310, 310});
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));
    Input::OnTouch(2, {310, 310}, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the second finger lifting does not release";
    // The lifting finger brings a new position, which must show in the same frame as the up edge.
    Input::OnTouch(1, {120, 100}, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(120, 100));
}

TEST_F(InputFixture, TextAndKeysTypedThisFrameAreReadOnce) {
    Input::InjectText("Hé");
    Input::InjectText("j");
    Input::InjectKey(Key::Backspace);
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "Héj");
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(Key::Backspace));
}

// What was typed keeps its order across frames, as a field that reads a frame's text before its
// keys needs: a Backspace between letters takes the letter before it, not the one after.
TEST_F(InputFixture, TextAfterAKeyAndARepeatedKeyWaitForTheNextFrame) {
    // The queue splits into "ab" Backspace, then "c" Backspace, then Backspace Return. Text after
    // a key starts a new frame, and so does a key already down in this one, since GetKeyDown
    // cannot tell one press from two. A different key, such as Return, may share the frame. A text
    // field would go from "ab" to "a", "ac", "a" and finally empty.
    Input::InjectText("ab");
    Input::InjectKey(Key::Backspace);
    Input::InjectText("c");
    Input::InjectKey(Key::Backspace);
    Input::InjectKey(Key::Backspace);
    Input::InjectKey(Key::Return);
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "ab");
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "c");
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Backspace));
}

}  // namespace eng

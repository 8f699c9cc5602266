/*
 * Feeds raw touch and mouse events between frames and checks what a component sees of them during
 * the next frame. Each test alternates feed calls with Scene::Step; the reader copies the input
 * state in its Update, and the test compares those copies or asks the input directly after the
 * step. Events that come too quickly for one frame are spread over several, so that no phase or
 * button edge gets lost.
 */
#include <gtest/gtest.h>

#include "platform/input.h"

namespace gf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Reads the input the way game code does: from inside Update.
class InputReader : public Component {
  public:
    void Update() override {
        count = Input::touchCount();
        // With no touch present, first keeps its old value, so only count tells that a touch has
        // gone.
        if (count > 0) first = Input::GetTouch(0);
        down = Input::GetMouseButtonDown(0);
        held = Input::GetMouseButton(0);
        up = Input::GetMouseButtonUp(0);
        mouse = Input::mousePosition();
    }
    int count = 0;
    Touch first;
    bool down = false, held = false, up = false;
    Vector3 mouse;
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reader = scene.CreateGameObject("reader")->AddComponent<InputReader>();
        scene.Step(kFrame);
    }
    Scene scene;
    InputReader* reader = nullptr;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Input::FeedTouchDown(0, {10, 20});
    scene.Step(kFrame);
    ASSERT_EQ(reader->count, 1);
    EXPECT_EQ(reader->first.phase, TouchPhase::Began);
    EXPECT_EQ(reader->first.position, (Vector2{10, 20}));

    scene.Step(kFrame);
    EXPECT_EQ(reader->first.phase, TouchPhase::Stationary);

    Input::FeedTouchMove(0, {15, 20});
    Input::FeedTouchMove(0, {18, 24});
    scene.Step(kFrame);
    EXPECT_EQ(reader->first.phase, TouchPhase::Moved);
    EXPECT_EQ(reader->first.position, (Vector2{18, 24}));
    // Both moves merge into one frame, and the delta runs from the previous frame's position: (18,
    // 24) - (10, 20) = (8, 4).
    EXPECT_EQ(reader->first.deltaPosition, (Vector2{8, 4}));

    Input::FeedTouchUp(0, {18, 24});
    scene.Step(kFrame);
    ASSERT_EQ(reader->count, 1);
    EXPECT_EQ(reader->first.phase, TouchPhase::Ended);

    scene.Step(kFrame);
    EXPECT_EQ(reader->count, 0);
}

TEST_F(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
    Input::FeedTouchDown(3, {5, 5});
    Input::FeedTouchMove(3, {7, 5});
    Input::FeedTouchUp(3, {7, 5});
    scene.Step(kFrame);
    ASSERT_EQ(reader->count, 1);
    EXPECT_EQ(reader->first.fingerId, 3);
    EXPECT_EQ(reader->first.phase, TouchPhase::Began);
    // The move and the release wait for the next frame, so this one shows the landing point and
    // not (7, 5).
    EXPECT_EQ(reader->first.position, (Vector2{5, 5}));
    scene.Step(kFrame);
    ASSERT_EQ(reader->count, 1);
    EXPECT_EQ(reader->first.phase, TouchPhase::Ended);
    EXPECT_EQ(reader->first.position, (Vector2{7, 5}));
    scene.Step(kFrame);
    EXPECT_EQ(reader->count, 0);
}

TEST_F(InputTest, CancelledTouchEndsAsCanceledAndOtherFingersKeepTheirOwnPhase) {
    Input::FeedTouchDown(0, {1, 1});
    scene.Step(kFrame);
    Input::FeedTouchDown(1, {50, 50});
    Input::FeedTouchCancel(0);
    scene.Step(kFrame);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    scene.Step(kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    // The canceled touch counted for one frame and is now gone, so finger 1 has moved down to
    // index 0: an index is not a finger id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MouseClickWithinOneFrameIsDownThenUpAndReportsWhereItPressed) {
    Input::FeedMouseMove({100, 200});
    Input::FeedMouseDown(0, {110, 200});
    Input::FeedMouseMove({130, 210});
    Input::FeedMouseUp(0, {130, 210});
    scene.Step(kFrame);
    EXPECT_TRUE(reader->down);
    EXPECT_TRUE(reader->held);
    EXPECT_FALSE(reader->up);
    // The later move to (130, 210) is held back, so a click is seen where the button went down.
    EXPECT_EQ(reader->mouse, (Vector3{110, 200, 0}));

    scene.Step(kFrame);
    EXPECT_FALSE(reader->down);
    EXPECT_FALSE(reader->held);
    EXPECT_TRUE(reader->up);
    EXPECT_EQ(reader->mouse, (Vector3{130, 210, 0}));

    scene.Step(kFrame);
    EXPECT_FALSE(reader->down || reader->held || reader->up);
}

TEST_F(InputTest, HeldButtonStaysHeldWithoutEdges) {
    Input::FeedMouseDown(0, {1, 2});
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_FALSE(reader->down);
    EXPECT_TRUE(reader->held);
    EXPECT_FALSE(reader->up);
}

TEST_F(InputTest, StateBelongsToItsSceneAndBadRequestsAreLoggedNotThrown) {
    Input::FeedTouchDown(0, {1, 1});
    Input::FeedMouseDown(0, {1, 1});
    scene.Step(kFrame);
    {
        // The new scene has its own empty input, which the static calls read while it lives; once
        // it is destroyed they read the earlier scene's touch again.
        Scene other;
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
    EXPECT_EQ(Input::touchCount(), 1);

    ScopedLogCapture log;
    Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_FALSE(Input::GetMouseButton(7));
    Input::FeedTouchMove(9, {0, 0});
    scene.Step(kFrame);
    // Covers the three odd requests together: touch index 5, button 7 and a move of finger 9,
    // which never went down. They make two errors in all.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace gf

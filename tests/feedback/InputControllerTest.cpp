/*
 * Checks how raw touch and mouse input becomes started, moved, stationary and ended events. The
 * fixture puts a button on a canvas, listens to all four events and writes each one down as a line
 * of text; Frame feeds input, steps the scene once and returns the lines of that frame. The static
 * platformInputPath selects which device is read: the fixture starts on touch, and the mouse tests
 * switch it before their first frame. Covered besides the plain sequence are second fingers,
 * cancelled touches, presses on the button, and the path that is not selected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "feedback/InputController.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace gf {
namespace {

// The button sits at (100, 100), 50 px square; everything else on the screen is open field.
constexpr Vector2 kOnButton{100, 100};

class InputControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is static and so shared by every controller in the process; TearDown puts it
        // back to keep one test from changing the next.
        savedPath = InputController::platformInputPath;
        InputController::platformInputPath = InputPath::Touch;
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
        GameObject* button = scene.CreateGameObject("Button", &canvas->transform());
        button->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50},
                                                   kOnButton);
        button->AddComponent<Image>();
        button->AddComponent<Button>();

        input = scene.CreateGameObject("Input")->AddComponent<InputController>();
        Listen(input->onTouchStarted, "started");
        Listen(input->onTouchMove, "moved");
        Listen(input->onTouchStationary, "stationary");
        Listen(input->onTouchEnded, "ended");
    }
    void TearDown() override { InputController::platformInputPath = savedPath; }

    void Listen(Vector3Event& e, std::string name) {
        e.AddListener([this, name](Vector3 p) {
            // Coordinates are cut to whole numbers, so 50.01 is written as 50. A z other than 0
            // adds a suffix, which means that every expected line without one also checks that z
            // is 0.
            heard.push_back(name + " " + std::to_string(static_cast<int>(p.x)) + "," +
                            std::to_string(static_cast<int>(p.y)) + (p.z == 0 ? "" : " z!=0"));
        });
    }
    // Feeds, steps one frame, and returns what was raised in it.
    std::vector<std::string> Frame(const std::function<void()>& feed = {}) {
        if (feed) feed();
        // Emptied after feeding and right before the step, so the result holds just what this step
        // raised.
        heard.clear();
        scene.Step(1.0f / 60);
        return heard;
    }
    using Lines = std::vector<std::string>;

    InputPath savedPath{};
    Scene scene;
    InputController* input = nullptr;
    Lines heard;
};

// The finger id is 3 rather than 0, so the test would fail if the controller accepted only the
// first id.
TEST_F(InputControllerTest, OneFingerRaisesStartedThenPhasesThenEnded) {
    EXPECT_EQ(Frame(), Lines{});  // no touch at all
    EXPECT_EQ(Frame([] { Input::FeedTouchDown(3, {10, 20}); }), Lines{"started 10,20"});
    EXPECT_EQ(Frame(), Lines{"stationary 10,20"});
    EXPECT_EQ(Frame([] { Input::FeedTouchMove(3, {15, 22}); }), Lines{"moved 15,22"});
    EXPECT_EQ(Frame([] { Input::FeedTouchUp(3, {15, 22}); }), Lines{"ended 15,22"});
    EXPECT_EQ(Frame(), Lines{});
}

// Events are raised only while exactly one touch is present. In the frame where finger 0 lifts,
// its ending touch still counts beside finger 1, so nothing is raised. From the next frame finger
// 1 is alone and carries on with "stationary", without a "started" of its own.
TEST_F(InputControllerTest, TwoFingersRaiseNothingAndTheLoneFingerLeftCarriesOn) {
    EXPECT_EQ(Frame([] { Input::FeedTouchDown(0, {10, 10}); }), Lines{"started 10,10"});
    EXPECT_EQ(Frame([] { Input::FeedTouchDown(1, {300, 300}); }), Lines{});
    EXPECT_EQ(Frame([] {
                  Input::FeedTouchMove(0, {12, 10});
                  Input::FeedTouchMove(1, {302, 300});
              }),
              Lines{});
    EXPECT_EQ(Frame([] { Input::FeedTouchUp(0, {12, 10}); }), Lines{});  // that end is lost
    EXPECT_EQ(Frame(), Lines{"stationary 302,300"});
    EXPECT_EQ(Frame([] { Input::FeedTouchMove(1, {305, 300}); }), Lines{"moved 305,300"});
    EXPECT_EQ(Frame([] { Input::FeedTouchUp(1, {305, 300}); }), Lines{"ended 305,300"});
}

TEST_F(InputControllerTest, CancelledTouchRaisesNothingNotEvenEnded) {
    EXPECT_EQ(Frame([] { Input::FeedTouchDown(0, {10, 10}); }), Lines{"started 10,10"});
    EXPECT_EQ(Frame([] { Input::FeedTouchCancel(0); }), Lines{});
    EXPECT_EQ(Frame(), Lines{});
}

// The button is consulted only for the start. Listeners must therefore cope with phases and an end
// for a touch whose start they never heard.
TEST_F(InputControllerTest, TouchLandingOnAButtonLosesOnlyItsStart) {
    EXPECT_EQ(Frame([] { Input::FeedTouchDown(0, kOnButton); }), Lines{});
    EXPECT_EQ(Frame(), Lines{"stationary 100,100"});
    EXPECT_EQ(Frame([] { Input::FeedTouchMove(0, {104, 100}); }), Lines{"moved 104,100"});
    EXPECT_EQ(Frame([] { Input::FeedTouchMove(0, {400, 500}); }), Lines{"moved 400,500"});
    EXPECT_EQ(Frame([] { Input::FeedTouchUp(0, {400, 500}); }), Lines{"ended 400,500"});
}

TEST_F(InputControllerTest, TouchPathIgnoresTheMouse) {
    EXPECT_EQ(Frame([] { Input::FeedMouseDown(0, {10, 10}); }), Lines{});
    EXPECT_EQ(Frame([] { Input::FeedMouseUp(0, {10, 10}); }), Lines{});
}

TEST_F(InputControllerTest, MousePathUsesTheThresholdBetweenRunsForMovedAndStationary) {
    InputController::platformInputPath = InputPath::Mouse;
    EXPECT_EQ(Frame([] { Input::FeedMouseMove({40, 40}); }), Lines{});  // hovering raises nothing
    EXPECT_EQ(Frame([] { Input::FeedMouseDown(0, {50, 60}); }), Lines{"started 50,60"});
    EXPECT_EQ(Frame(), Lines{"stationary 50,60"});
    // A shift of 0.0005 px since the last frame is still stationary, while the next one, about
    // 0.0095 px, is a move; the threshold lies between them. Both print as 50, so only the event
    // name tells them apart.
    EXPECT_EQ(Frame([] { Input::FeedMouseMove({50.0005f, 60}); }), Lines{"stationary 50,60"});
    EXPECT_EQ(Frame([] { Input::FeedMouseMove({50.01f, 60}); }), Lines{"moved 50,60"});
    EXPECT_EQ(Frame([] { Input::FeedMouseMove({70, 60}); }), Lines{"moved 70,60"});
    EXPECT_EQ(Frame([] { Input::FeedMouseUp(0, {70, 60}); }), Lines{"ended 70,60"});
    EXPECT_EQ(Frame(), Lines{});
    // The previous position stays at the release point, also after the idle frame that follows.
    EXPECT_EQ(input->previousMousePosition, Vector3(70, 60, 0));
}

TEST_F(InputControllerTest, MousePressOnAButtonKeepsThePreviousPositionOfTheFrameBefore) {
    InputController::platformInputPath = InputPath::Mouse;
    EXPECT_EQ(Frame([] { Input::FeedMouseMove({40, 40}); }), Lines{});
    // The press is swallowed and also leaves the stored position alone, unlike a press on open
    // field.
    EXPECT_EQ(Frame([] { Input::FeedMouseDown(0, kOnButton); }), Lines{});
    EXPECT_EQ(input->previousMousePosition, Vector3(40, 40, 0));
    // So the first held frame compares against (40, 40) and counts as a move.
    EXPECT_EQ(Frame(), Lines{"moved 100,100"});
    EXPECT_EQ(Frame(), Lines{"stationary 100,100"});
    EXPECT_EQ(Frame([] { Input::FeedMouseUp(0, kOnButton); }), Lines{"ended 100,100"});
}

TEST_F(InputControllerTest, MousePathIgnoresTouches) {
    InputController::platformInputPath = InputPath::Mouse;
    EXPECT_EQ(Frame([] { Input::FeedTouchDown(0, {10, 10}); }), Lines{});
    EXPECT_EQ(Frame([] { Input::FeedTouchUp(0, {10, 10}); }), Lines{});
}

}  // namespace
}  // namespace gf

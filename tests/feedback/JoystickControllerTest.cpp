/*
 * Checks that holding a touch turns the joystick's deflection into the body's velocity on the x-z
 * plane, and that touch down and up change nothing. Tests drive the stick by pointer calls, then
 * call the controller's touch hooks directly; no frame is stepped, so the velocity must be set
 * within the call.
 */
#include <gtest/gtest.h>

#include "feedback/JoystickController.h"
#include "platform/joystick.h"
#include "platform/physics.h"

namespace gf {
namespace {

class JoystickControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stick = scene.CreateGameObject("Joystick")->AddComponent<FloatingJoystick>();
        // With a range of 100, dragging by (30, -40) from the press point gives the deflection
        // (0.3, -0.4); stick y becomes body z.
        stick->handleRange = 100;
        body = scene.CreateGameObject("Player")->AddComponent<Rigidbody>();
        controller = scene.CreateGameObject("Controls")->AddComponent<JoystickController>();
        controller->joystick = stick;
    }
    Scene scene;
    FloatingJoystick* stick = nullptr;
    Rigidbody* body = nullptr;
    JoystickController* controller = nullptr;
};

TEST_F(JoystickControllerTest, HoldSetsTheBodysVelocityFromTheStickOnTheGroundPlane) {
    stick->PointerDown({200, 200});
    stick->Drag({230, 160});
    InputTypes* hooks = controller;  // called through the base, as a feeder would
    hooks->TouchHold({1, 2, 3}, body, 99);
    EXPECT_FLOAT_EQ(body->velocity.x, 0.3f);
    EXPECT_FLOAT_EQ(body->velocity.y, 0);
    EXPECT_FLOAT_EQ(body->velocity.z, -0.4f);
}

TEST_F(JoystickControllerTest, HoldUsesTheSnappedAxes) {
    stick->snapX = true;
    stick->snapY = true;
    stick->PointerDown({200, 200});
    stick->Drag({230, 160});
    controller->TouchHold({}, body, 0);
    // Snapping turns each axis into its sign: 0.3 becomes 1 and -0.4 becomes -1.
    EXPECT_EQ(body->velocity, Vector3(1, 0, -1));
}

TEST_F(JoystickControllerTest, DownAndUpLeaveTheBodyAlone) {
    body->velocity = {5, 6, 7};
    stick->PointerDown({200, 200});
    stick->Drag({300, 200});
    controller->TouchDown({}, body);
    controller->TouchUp({}, body);
    EXPECT_EQ(body->velocity, Vector3(5, 6, 7));
}

TEST_F(JoystickControllerTest, MissingBodyOrStickIsReportedNotFollowed) {
    ScopedLogCapture log;
    controller->TouchHold({}, nullptr, 0);
    controller->joystick = nullptr;
    body->velocity = {5, 6, 7};
    controller->TouchHold({}, body, 0);
    // One error for the null body and one for the null stick.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(body->velocity, Vector3(5, 6, 7));
}

}  // namespace
}  // namespace gf

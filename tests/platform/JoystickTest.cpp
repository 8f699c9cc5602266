/*
 * Checks how a joystick turns pointer positions into axis values. A press sets the origin, a drag
 * sets the direction to the offset divided by handleRange, and a release sets it back to zero.
 * With the range of 100 from SetUp, an offset of 30 pixels reads as 0.3.
 */
#include <gtest/gtest.h>

#include "platform/joystick.h"

namespace gf {
namespace {

class JoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stick = scene.CreateGameObject("Joystick")->AddComponent<FloatingJoystick>();
        stick->handleRange = 100;
    }
    Scene scene;
    FloatingJoystick* stick = nullptr;
};

TEST_F(JoystickTest, AxesAreTheOffsetFromWhereTheFingerLandedClampedToOne) {
    EXPECT_EQ(stick->Horizontal(), 0);
    stick->Drag({500, 500});  // not held: ignored
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));

    stick->PointerDown({300, 400});
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Origin(), Vector2(300, 400));
    stick->Drag({330, 360});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.4f);
    stick->Drag({600, 800});  // far beyond the range: full push in that direction
    // The offset (300, 400) is 500 long, five times the range, so it is cut to length 1, which
    // gives (0.6, 0.8).
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.8f);
    stick->PointerUp();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

TEST_F(JoystickTest, DeadZoneSwallowsSmallPushes) {
    stick->deadZone = 0.2f;
    stick->PointerDown({0, 0});
    stick->Drag({10, 10});
    // The push (0.1, 0.1) is about 0.14 long, under the limit of 0.2.
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    stick->Drag({30, 0});
    // Beyond the dead zone the value is not rescaled: 30 of 100 still reads 0.3.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
}

struct SnapCase {
    const char* label;
    Vector2 drag;  // from the origin
    float h, v;    // with both axes snapped
};

class JoystickSnap : public JoystickTest, public ::testing::WithParamInterface<SnapCase> {};

// In the MostlyUp case the drag (10, 60) lies close to the vertical axis, so the horizontal reads
// 0 although its raw value is 0.1, while the vertical's 0.6 becomes 1. The diagonal lies in
// neither cone, so both axes read a full 1 or -1.
TEST_P(JoystickSnap, SnappedAxisReadsItsSignOutsideTheOtherAxissCone) {
    const SnapCase& c = GetParam();
    stick->snapX = stick->snapY = true;
    stick->PointerDown({0, 0});
    stick->Drag(c.drag);
    EXPECT_EQ(stick->Horizontal(), c.h);
    EXPECT_EQ(stick->Vertical(), c.v);
    // Snapping one axis leaves the other raw.
    stick->snapY = false;
    EXPECT_EQ(stick->Horizontal(), c.h);
    EXPECT_FLOAT_EQ(stick->Vertical(), stick->Direction().y);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickSnap,
                         ::testing::Values(SnapCase{"Right", {50, 0}, 1, 0},
                                           SnapCase{"Down", {0, -50}, 0, -1},
                                           SnapCase{"Diagonal", {-40, 40}, -1, 1},
                                           SnapCase{"MostlyUp", {10, 60}, 0, 1},
                                           SnapCase{"Centre", {0, 0}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gf

/*
 * Checks the path of a hint object that swings around its starting point as a function of the time
 * since level load. The screen size is global, so the fixture fixes it at 400 by 800 and restores
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/JoystickTutorial.h"
#include "platform/ui.h"

namespace gf {
namespace {

class JoystickTutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedW = Screen::width();
        savedH = Screen::height();
        Screen::SetSize(400, 800);
        hint = scene.CreateGameObject("Hand")->AddComponent<JoystickTutorial>();
        hint->transform().SetPosition({100, 200, 5});
    }
    void TearDown() override { Screen::SetSize(savedW, savedH); }
    int savedW = 0, savedH = 0;
    Scene scene;
    JoystickTutorial* hint = nullptr;
};

TEST_F(JoystickTutorialTest, TracesAFigureEightStartingRightAndDown) {
    hint->speed = 2;
    // The scales are percentages of the screen: 10% of 400 and 5% of 800 both give 40.
    hint->xScale = 10;  // 40 px
    hint->yScale = 5;   // 40 px
    for (int i = 0; i < 25; ++i) scene.Step(0.02f);
    const float t = static_cast<float>(scene.timeSinceLevelLoad());
    Vector3 p = hint->transform().position();
    // x runs at half the rate of y, which makes the eight. At t = 0.5 the offsets are about 19 to
    // the right and 34 down.
    EXPECT_NEAR(p.x, 100 + std::sin(t * 0.5f * 2) * 40, 1e-3);
    EXPECT_NEAR(p.y, 200 - std::sin(t * 2) * 40, 1e-3);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_GT(p.x, 100);
    EXPECT_LT(p.y, 200);
}

TEST_F(JoystickTutorialTest, SpeedZeroStaysAtTheStart) {
    hint->speed = 0;
    for (int i = 0; i < 50; ++i) scene.Step(0.02f);
    EXPECT_EQ(hint->transform().position(), Vector3(100, 200, 5));
}

}  // namespace
}  // namespace gf

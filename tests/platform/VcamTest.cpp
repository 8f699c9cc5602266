/*
 * Checks which virtual camera the CameraBlender picks and how its own transform travels when the
 * pick changes. The fixture sets up two cameras ten units apart on x, with A leading by priority
 * 10 to 5. Tests change a priority or switch a camera off, step the scene and then read the
 * blender, whose choice and position are brought up to date by the step.
 */
#include <gtest/gtest.h>

#include "platform/vcam.h"

namespace gf {
namespace {

class VcamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        blender = scene.CreateGameObject("Main Camera")->AddComponent<CameraBlender>();
        // Linear over one second, so x during a blend from A to B is ten times the seconds
        // elapsed.
        blender->defaultBlend = {Ease::Linear, 1.0f};
        // A has to be made before B, as the order of making decides ties.
        a = MakeCamera("A", {0, 0, 0}, 10);
        b = MakeCamera("B", {10, 0, 0}, 5);
    }
    VirtualCamera* MakeCamera(const char* name, Vector3 at, int priority) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->priority = priority;
        return cam;
    }
    Vector3 Where() const { return blender->transform().position(); }

    Scene scene;
    CameraBlender* blender = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};

TEST_F(VcamTest, FirstViewIsACutThenTheCameraFollowsIt) {
    scene.Step(0.1f);
    EXPECT_EQ(blender->ActiveCamera(), a);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_EQ(Where(), Vector3(0, 0, 0));
    a->transform().SetPosition({0, 3, 0});
    scene.Step(0.1f);
    EXPECT_EQ(Where(), Vector3(0, 3, 0));
}

TEST_F(VcamTest, HigherPriorityBlendsOverTheBlendTimeWithTheEase) {
    // Makes A the live view first. Without this step B would be the first view, and that is a cut
    // with no blend.
    scene.Step(0.1f);
    b->priority = 20;
    scene.Step(0.25f);  // the blend starts here, still at the old pose
    EXPECT_TRUE(blender->IsBlending());
    EXPECT_EQ(blender->ActiveCamera(), b);
    EXPECT_EQ(Where(), Vector3(0, 0, 0));
    scene.Step(0.25f);
    EXPECT_NEAR(Where().x, 2.5f, 1e-4);
    scene.Step(0.25f);
    EXPECT_NEAR(Where().x, 5.0f, 1e-4);
    scene.Step(0.5f);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_EQ(Where(), Vector3(10, 0, 0));

    // Applies to the next blend, from B back to A. The first step starts it and the second reaches
    // halfway, where InQuad gives 0.25 and x is 7.5.
    blender->defaultBlend.ease = Ease::InQuad;
    a->priority = 30;
    scene.Step(0.5f);
    scene.Step(0.5f);
    EXPECT_NEAR(Where().x, 10 - 10 * EaseValue(Ease::InQuad, 0.5f), 1e-4);
}

// The step that starts a blend stays at the old pose whatever its length, so even 0.001 s under a
// 0.1 s frame reports blending once; the next step finishes it.
TEST_F(VcamTest, BlendShorterThanAFrameIsStillSeenAsBlendingForOneFrame) {
    blender->defaultBlend.time = 0.001f;
    scene.Step(0.1f);
    b->priority = 20;
    scene.Step(0.1f);
    EXPECT_TRUE(blender->IsBlending());
    scene.Step(0.1f);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_EQ(Where(), Vector3(10, 0, 0));
}

TEST_F(VcamTest, ZeroBlendTimeCutsAndEqualPrioritiesKeepTheFirstMade) {
    blender->defaultBlend.time = 0;
    scene.Step(0.1f);
    b->priority = 10;  // a tie: the first made stays live
    scene.Step(0.1f);
    EXPECT_EQ(blender->ActiveCamera(), a);
    // One above A is enough, and with a zero time the same step already arrives at B.
    b->priority = 11;
    scene.Step(0.1f);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_EQ(Where(), Vector3(10, 0, 0));
}

TEST_F(VcamTest, DisabledOrInactiveCamerasAreNotLive) {
    b->priority = 20;
    b->SetEnabled(false);
    scene.Step(0.1f);
    EXPECT_EQ(blender->ActiveCamera(), a);
    a->gameObject().SetActive(false);
    scene.Step(0.1f);
    // With no camera left the result is null, and losing the last one does not count as a blend.
    EXPECT_EQ(blender->ActiveCamera(), nullptr);
    EXPECT_FALSE(blender->IsBlending());
}

TEST(SlerpTest, HalfwayBetweenTwoYawsIsTheMiddleYaw) {
    Quaternion q = Slerp(Quaternion::Euler({0, 0, 0}), Quaternion::Euler({0, 90, 0}), 0.5f);
    EXPECT_NEAR(q.EulerAngles().y, 45, 1e-3);
    // Equal rotations are the edge case: the usual slerp weights divide by the sine of the angle
    // between them, which is zero here.
    Quaternion same = Slerp(Quaternion::Euler({0, 30, 0}), Quaternion::Euler({0, 30, 0}), 0.3f);
    EXPECT_NEAR(same.EulerAngles().y, 30, 1e-3);
}

}  // namespace
}  // namespace gf

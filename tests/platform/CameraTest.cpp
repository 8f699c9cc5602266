#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* go = scene.CreateGameObject("Main Camera");
        go->transform().SetPosition({1, 12, -9});
        go->transform().SetEulerAngles({50, 10, 0});
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 45;
    }
    Scene scene;
    Camera* camera = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A screen narrower than the framing keeps the horizontal view of the framing: a point on the
// framing's right edge stays on the screen's right edge.
TEST_F(CameraTest, NarrowScreensWidenTheVerticalViewToKeepTheSides) {
    camera->narrowestAspect = 540.0f / 960.0f;
    const Vector3 eye = camera->transform().position();
    const Vector3 edge = camera->ScreenToWorldPoint({540, 480, 10});
    EXPECT_FLOAT_EQ(camera->verticalFieldOfView(), 45);
    Screen::SetSize(540, 1200);
    EXPECT_GT(camera->verticalFieldOfView(), 45);
    EXPECT_NEAR(camera->WorldToScreenPoint(edge).x, 540, 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint(edge).y, 600, 0.05f);
    ExpectNear(camera->ScreenPointToRay(Vector2{540, 600}).direction, (edge - eye).Normalized(),
               1e-4f);
    Screen::SetSize(800, 960);  // wider: the vertical view is the authored one
    EXPECT_FLOAT_EQ(camera->verticalFieldOfView(), 45);
    camera->narrowestAspect = 0;
    Screen::SetSize(540, 1200);
    EXPECT_FLOAT_EQ(camera->verticalFieldOfView(), 45);
    Screen::SetSize(540, 960);
}

TEST_F(CameraTest, WorldToScreenAndScreenToRayAreInverses) {
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 2}, {-2.5f, 1, 4}, {0.5f, -1, -3}};
    const Vector3 eye = camera->transform().position();
    for (Vector3 p : points) {
        Vector3 s = camera->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "every point lies in front of the camera";
        ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f);
        // The ray through the point's pixel passes through the point.
        Ray ray = camera->ScreenPointToRay(Vector2{s.x, s.y});
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        EXPECT_NEAR(Distance(ray.origin, eye), 0, camera->nearClipPlane * 2)
            << "starts on the near plane";
        Vector3 along = ray.GetPoint(Dot(p - ray.origin, ray.direction));
        ExpectNear(along, p, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectsLikeAPerspectiveCameraLookingAlongItsForwardAxis) {
    GameObject* go = scene.CreateGameObject("Top");
    go->tag = Camera::kMainCameraTag;
    go->transform().SetPosition({0, 10, 0});
    go->transform().SetEulerAngles({90, 0, 0});  // straight down, screen up = world +z
    Camera* top = go->AddComponent<Camera>();
    ASSERT_EQ(Camera::main(), top) << "the tagged camera is the main one";

    ExpectNear(top->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f);
    // At the edge of a 60 degree vertical field of view the point is at the top of the screen.
    float edge = 10 * std::tan(30 * kDeg2Rad);
    ExpectNear(top->WorldToScreenPoint({0, 0, edge}), {270, 960, 10}, 1e-2f);
    ExpectNear(top->WorldToScreenPoint({edge * 540.0f / 960.0f, 0, 0}), {540, 480, 10}, 1e-2f);
    EXPECT_LT(top->WorldToScreenPoint({0, 20, 0}).z, 0) << "behind the camera";

    // The renderer's matrices agree with the projection.
    Vector3 ndc = top->projectionMatrix().MultiplyPoint(
        top->worldToCameraMatrix().MultiplyPoint({0, 0, edge}));
    EXPECT_NEAR(ndc.x, 0, 1e-4f);
    EXPECT_NEAR(ndc.y, 1, 1e-4f);
}

// Through a lens the picture is scaled about the screen's centre and moved; the screen point,
// the pick ray and the renderer's matrices all see the same lens.
TEST_F(CameraTest, TheLensZoomsAndShiftsEverythingThatProjects) {
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 2}, {-2.5f, 1, 4}};
    Vector3 plain[3];
    for (int i = 0; i < 3; ++i) plain[i] = camera->WorldToScreenPoint(points[i]);
    camera->lensZoom = 1.5f;
    camera->lensShift = {0.1f, -0.05f};
    const Vector3 eye = camera->transform().position();
    for (int i = 0; i < 3; ++i) {
        Vector3 s = camera->WorldToScreenPoint(points[i]);
        EXPECT_NEAR(s.x, 270 + (plain[i].x - 270) * 1.5f + 54, 0.05f);
        EXPECT_NEAR(s.y, 480 + (plain[i].y - 480) * 1.5f - 48, 0.05f);
        ExpectNear(camera->ScreenToWorldPoint(s), points[i], 1e-3f);
        Ray ray = camera->ScreenPointToRay(Vector2{s.x, s.y});
        ExpectNear(ray.direction, (points[i] - eye).Normalized(), 1e-4f);
        Vector3 ndc = camera->projectionMatrix().MultiplyPoint(
            camera->worldToCameraMatrix().MultiplyPoint(points[i]));
        EXPECT_NEAR((ndc.x + 1) * 270, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 480, s.y, 0.05f);
    }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraWhenNoneIsTagged) {
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The main camera is kept for the frame, but any change of what is active finds it again at
// once, and so does a camera that joins; within a frame, a tagged camera made later wins.
TEST_F(CameraTest, MainFollowsActivityAndNewCamerasWithinAFrame) {
    scene.Step(0.02f);
    GameObject* second = scene.CreateGameObject("Second");
    Camera* other = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), other);
    camera->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), camera);
    GameObject* tagged = scene.CreateGameObject("Tagged");
    tagged->tag = Camera::kMainCameraTag;
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    scene.Destroy(tagged);
    EXPECT_EQ(Camera::main(), camera);  // marked for destruction: no longer a candidate
}

// The pose the projection keeps is the camera's own until it or an object above it moves.
TEST_F(CameraTest, TheKeptPoseFollowsMovesOfTheCameraAndOfItsParents) {
    GameObject* rig = scene.CreateGameObject("Rig");
    camera->transform().SetParent(&rig->transform(), true);
    const Vector3 point{2, 0, 3};
    const Vector3 before = camera->WorldToScreenPoint(point);
    EXPECT_EQ(camera->view(), camera->view());

    auto fresh = [&] {
        // A camera made now at the same world pose works its projection out from nothing.
        GameObject* go = scene.CreateGameObject("Fresh");
        go->transform().SetPosition(camera->transform().position());
        go->transform().SetRotation(camera->transform().rotation());
        Camera* c = go->AddComponent<Camera>();
        c->fieldOfView = camera->fieldOfView;
        const Vector3 p = c->WorldToScreenPoint(point);
        scene.Destroy(go);
        return p;
    };
    const Camera::View still = camera->view();
    rig->transform().SetPosition({0, 3, 0});
    EXPECT_FALSE(camera->view() == still);
    ExpectNear(camera->WorldToScreenPoint(point), fresh(), 1e-3f);
    EXPECT_GT(std::fabs(camera->WorldToScreenPoint(point).y - before.y), 1.0f);

    rig->transform().SetEulerAngles({0, 30, 0});
    ExpectNear(camera->WorldToScreenPoint(point), fresh(), 1e-3f);
    camera->transform().SetLocalEulerAngles({40, 0, 0});
    ExpectNear(camera->WorldToScreenPoint(point), fresh(), 1e-3f);
    // The screen is part of the view too.
    const Camera::View wide = camera->view();
    Screen::SetSize(960, 540);
    EXPECT_FALSE(camera->view() == wide);
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace gf

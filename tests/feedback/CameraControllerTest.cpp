/*
 * Checks how a camera controller turns view requests into virtual camera priorities, and when it
 * reports that the resulting blend is done. The fixture builds a scene with a blender and three
 * cameras; each test requests a view, steps the scene in 0.05 s frames and reads back the
 * priorities, the blender's state and the listener counts. A switch gives 10 to the cameras of the
 * requested view and 1 to the other listed ones, and the completion event comes only once a blend
 * has run. The parameterised part swaps the controller's camera list for odd ones: shared views,
 * repeated cameras, and no view at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "feedback/CameraController.h"
#include "platform/camera.h"
#include "platform/vcam.h"

namespace gf {
namespace {

// A main camera with a one-second linear blender and three views: "Near" (Camera1), "Far"
// (Camera2) and "Top" (Camera3), all authored at the same priority.
class CameraControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* mainCam = scene.CreateGameObject("Main Camera");
        mainCam->AddComponent<Camera>();
        blender = mainCam->AddComponent<CameraBlender>();
        blender->defaultBlend = {Ease::Linear, 1.0f};
        // Created first, so at equal priorities this is the camera that is live before any switch;
        // the set-up test relies on that.
        near_ = MakeCamera("Near", {0, 0, 0});
        far_ = MakeCamera("Far", {0, 0, 10});
        top_ = MakeCamera("Top", {0, 20, 0});
        // Going through a template separates the two listeners: the one added inside counts as
        // authored, the one added after Instantiate as added at run time.
        auto tmpl = MakeTemplate("Cameras", [this](GameObject& root) {
            auto* cc = root.AddComponent<CameraController>();
            cc->virtualCameras = {{CameraStatus::Camera1, near_},
                                  {CameraStatus::Camera2, far_},
                                  {CameraStatus::Camera3, top_}};
            // Wired in the scene: must not survive creation.
            cc->onCameraBlendComplete.AddListener([this] { ++authoredCalls; });
        });
        controller = scene.Instantiate(*tmpl)->GetComponent<CameraController>();
        controller->onCameraBlendComplete.AddListener([this] { ++completions; });
    }
    VirtualCamera* MakeCamera(const char* name, Vector3 at) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<VirtualCamera>();
    }
    std::vector<int> Priorities() const {
        return {near_->priority, far_->priority, top_->priority};
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient that lands just under a
        // whole number does not lose a frame: 1.9 s is 38 frames and 0.15 s is 3.
        for (int i = 0, n = static_cast<int>(seconds / 0.05f + 0.5f); i < n; ++i) scene.Step(0.05f);
    }

    Scene scene;
    CameraBlender* blender = nullptr;
    VirtualCamera* near_ = nullptr;
    VirtualCamera* far_ = nullptr;
    VirtualCamera* top_ = nullptr;
    CameraController* controller = nullptr;
    int completions = 0;
    int authoredCalls = 0;
};

TEST_F(CameraControllerTest, SetUpSwitchesToTheFirstViewWithoutBlending) {
    Run(2);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 1, 1}));
    EXPECT_EQ(blender->ActiveCamera(), near_);
    EXPECT_FALSE(blender->IsBlending());
    // The first view is already live (it was first of equal priorities), so nothing blended.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(authoredCalls, 0);
}

TEST(CameraControllerSetUp, WithoutABlenderOnTheMainCameraASwitchWaitsAndSaysWhy) {
    Scene other;
    other.CreateGameObject("Main Camera")->AddComponent<Camera>();
    // A blender exists in the scene but on another object, so finding just any blender is not
    // enough to pass.
    other.CreateGameObject("Loose Blender")->AddComponent<CameraBlender>();
    GameObject* cams = other.CreateGameObject("Cameras");
    auto* cc = cams->AddComponent<CameraController>();
    int done = 0;
    cc->onCameraBlendComplete.AddListener([&] { ++done; });
    ScopedLogCapture log;
    // 40 frames make 2 s, time enough for a one-second blend to have completed if the switch had
    // gone through.
    for (int i = 0; i < 40; ++i) other.Step(0.05f);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "CameraController: there is no camera blender on the main camera."));
    EXPECT_EQ(done, 0);
}

TEST_F(CameraControllerTest, SwitchWithDelayChangesPrioritiesOnlyAfterTheDelay) {
    Run(0.5f);
    controller->SetCameraStatus(CameraStatus::Camera2, 2);
    // 1.9 s is still inside the 2 s delay; the three frames that follow bring the total to 2.05 s,
    // just past it.
    Run(1.9f);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 1, 1}));
    Run(0.15f);
    EXPECT_EQ(Priorities(), (std::vector<int>{1, 10, 1}));
}

TEST_F(CameraControllerTest, BlendCompleteIsRaisedOnceAfterTheBlendAndListenersAreDropped) {
    Run(0.5f);
    controller->SetCameraStatus(CameraStatus::Camera2, 0);
    Run(0.1f);
    ASSERT_TRUE(blender->IsBlending());
    // About 0.9 s of the one-second blend has run by here; the next 0.4 s carries it past the end.
    Run(0.8f);
    EXPECT_EQ(completions, 0);  // still blending
    Run(0.4f);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_EQ(completions, 1);
    // Raising the event also empties its listener list, so whoever wants to hear the next switch
    // must add itself again.
    EXPECT_EQ(controller->onCameraBlendComplete.ListenerCount(), 0u);
    EXPECT_EQ(blender->transform().position(), Vector3(0, 0, 10));

    // The old listener does not hear the next switch; a new one does.
    int second = 0;
    controller->onCameraBlendComplete.AddListener([&] { ++second; });
    controller->SetCameraStatus(CameraStatus::Camera3, 0);
    Run(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CameraControllerTest, SwitchToTheActiveViewWaitsForTheNextBlend) {
    Run(0.5f);
    // Camera1 is live already, so no blend starts and the request stays pending, however long the
    // scene runs.
    controller->SetCameraStatus(CameraStatus::Camera1, 0);
    Run(3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 1, 1}));

    // A later switch's blend completes the waiting one too; the listener hears it once.
    controller->SetCameraStatus(CameraStatus::Camera3, 0);
    Run(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(CameraControllerTest, TwoSwitchesInOneFrameLastOneWinsAndListenersAreCalledOnce) {
    Run(0.5f);
    controller->SetCameraStatus(CameraStatus::Camera2, 0);
    controller->SetCameraStatus(CameraStatus::Camera3, 0);
    Run(2);
    EXPECT_EQ(Priorities(), (std::vector<int>{1, 1, 10}));
    EXPECT_EQ(blender->ActiveCamera(), top_);
    // Both requests are served by one blend; a count of 2 would mean the same listener had been
    // called for each of them.
    EXPECT_EQ(completions, 1);
}

// The two lists run in parallel: entry i gets the camera that entryCameras[i] names. Indices are
// needed because the case values are built outside the fixture, where its cameras do not exist.
struct PriorityCase {
    const char* label;
    std::vector<VirtualCameras> entries;  // filled per test; cameras chosen by index below
    std::vector<int> entryCameras;        // 0 near, 1 far, 2 top
    CameraStatus request;
    std::vector<int> expected;  // near, far, top
};

class CameraPriorities : public CameraControllerTest,
                         public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(CameraPriorities, RequestedViewIsActiveAndEveryOtherListedCameraPassive) {
    const PriorityCase& c = GetParam();
    VirtualCamera* cams[] = {near_, far_, top_};
    controller->virtualCameras.clear();
    for (std::size_t i = 0; i < c.entries.size(); ++i)
        controller->virtualCameras.push_back({c.entries[i].status, cams[c.entryCameras[i]]});
    // 7 differs from both values the controller writes, 10 and 1, so any write to an unlisted
    // camera would show.
    top_->priority = 7;  // unlisted cameras keep what they have
    Run(0.5f);
    controller->SetCameraStatus(c.request, 0);
    Run(0.1f);
    EXPECT_EQ(Priorities(), c.expected);
}

// In the last case both entries name the near camera: the Camera2 entry matches the request and
// gives it 10, then the Camera1 entry overwrites that with 1. The far camera's 10 there is not the
// mark of a chosen view: no entry lists it, so it keeps the priority it was created with.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPriorities,
    ::testing::Values(PriorityCase{"NoneGivesAllPassive",
                                   {{CameraStatus::Camera1, {}}, {CameraStatus::Camera2, {}}},
                                   {0, 1},
                                   CameraStatus::None,
                                   {1, 1, 7}},
                      PriorityCase{"TwoCamerasOfOneView",
                                   {{CameraStatus::Camera2, {}}, {CameraStatus::Camera2, {}}},
                                   {0, 1},
                                   CameraStatus::Camera2,
                                   {10, 10, 7}},
                      PriorityCase{"LastEntryOfACameraWins",
                                   {{CameraStatus::Camera2, {}}, {CameraStatus::Camera1, {}}},
                                   {0, 0},
                                   CameraStatus::Camera2,
                                   {1, 10, 7}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gf

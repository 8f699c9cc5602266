/*
 * Checks that the frame rate component applies its target and turns vertical sync off in its first
 * frame, not when it is created.
 */
#include <gtest/gtest.h>

#include "core/FPSController.h"
#include "platform/application.h"

namespace gf {
namespace {

TEST(FPSControllerTest, SetsTheTargetAndTurnsVSyncOffBeforeItsFirstFrame) {
    // These settings are static and outlast the scene, so the test sets known values first and
    // leaves the same ones behind.
    Application::SetTargetFrameRate(-1);
    Application::SetVSyncCount(1);
    Scene scene;
    auto tmpl = MakeTemplate(
        "Fps", [](GameObject& go) { go.AddComponent<FPSController>()->targetFPS = 30; });
    scene.Instantiate(*tmpl);
    EXPECT_EQ(Application::TargetFrameRate(), -1);  // nothing before the first frame
    scene.Step(0.02f);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_EQ(Application::VSyncCount(), 0);
    Application::SetTargetFrameRate(-1);
    Application::SetVSyncCount(1);
}

TEST(FPSControllerTest, DefaultsToSixty) {
    EXPECT_EQ(FPSController{}.targetFPS, 60);
}

}  // namespace
}  // namespace gf

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "script/PlayScript.h"
#include "script/ScriptPlayer.h"

namespace gf {
namespace {

// A wait runs frames until its game time has passed: exactly as many as the sum of the frames'
// game time needs, also for long waits, where a float sum drifts and, past 524,288 s, stops.
TEST(ScriptPlayerTest, AWaitRunsTheFramesItsGameTimeNeeds) {
    struct Case {
        double seconds;
        float timeScale;
        float frame;
    };
    const Case cases[] = {
        {2.5, 1, 1.0f / 60.0f},
        {1000, 1, 1.0f / 60.0f},
        {1000, 2, 1.0f / 60.0f},
        {3000, 0.5f, 1.0f / 30.0f},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.SetTimeScale(c.timeScale);
        ScriptPlayer player(scene, ScriptTargets{}, c.frame, "s.txt");
        std::string error;
        auto script = PlayScript::Parse("wait " + std::to_string(c.seconds), "s.txt", error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(player.Play(*script, -1), ScriptPlayer::Outcome::Finished);
        const double perFrame = static_cast<double>(c.frame * c.timeScale);
        const auto needed = static_cast<long long>(std::ceil(c.seconds / perFrame - 1e-9));
        EXPECT_EQ(player.framesRun(), needed) << c.seconds << " s at " << c.timeScale;
    }
}

}  // namespace
}  // namespace gf

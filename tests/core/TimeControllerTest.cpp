/*
 * Checks that a TimeController's factor reaches the scene's clock as soon as its template is
 * instantiated.
 */
#include <gtest/gtest.h>

#include "core/TimeController.h"

namespace gf {
namespace {

TEST(TimeControllerTest, TheFactorSetsTheEngineClockAtCreation) {
    struct Case {
        float scale, inverse;
    };
    for (const Case c : {Case{1, 1}, Case{2, 0.5f}, Case{0.5f, 2}}) {
        Scene scene;
        auto tmpl = MakeTemplate("Time", [&](GameObject& go) {
            go.AddComponent<TimeController>()->_timeScale = c.scale;
        });
        auto* tc = scene.Instantiate(*tmpl)->GetComponent<TimeController>();
        EXPECT_EQ(tc->TimeScale(), c.scale);
        EXPECT_FLOAT_EQ(tc->InverseTimeScale(), c.inverse);
        EXPECT_EQ(scene.timeScale(), c.scale);
        scene.Step(0.1f);
        // Steps are scaled by the factor: at 2 a step of 0.1 counts as 0.2, at 0.5 as 0.05.
        EXPECT_FLOAT_EQ(scene.deltaTime(), 0.1f * c.scale);
    }
}

}  // namespace
}  // namespace gf

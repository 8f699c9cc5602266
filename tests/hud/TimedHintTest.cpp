/*
 * Checks that showing a hint sets its text, turns on the label and its backing plate, and hides
 * both once its seconds have run out.
 */
#include <gtest/gtest.h>

#include "hud/TimedHint.h"
#include "platform/ui.h"

namespace gf {
namespace {

// A banner's plate comes and goes with its label's timer.
TEST(TimedHintTest, TheLabelAndItsPlateShowForTheirSecondsThenGo) {
    Scene scene;
    GameObject* plate = scene.CreateGameObject("Plate");
    plate->SetActive(false);
    GameObject* label = scene.CreateGameObject("Label");
    Text* text = label->AddComponent<Text>();
    text->SetEnabled(false);
    auto* hint = label->AddComponent<TimedHint>();
    hint->seconds = 1;
    hint->backing = plate;
    scene.Step(0.1f);
    hint->Show("Ranch");
    EXPECT_EQ(text->text, "Ranch");
    EXPECT_TRUE(text->enabled());
    EXPECT_TRUE(plate->activeSelf());
    // Eight steps of 0.1 reach 0.8 seconds, still short of the 1 second set above.
    for (int i = 0; i < 8; ++i) scene.Step(0.1f);
    EXPECT_TRUE(plate->activeSelf());
    // Four more make 1.2, well past the limit, so rounding in the summed steps cannot matter.
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_FALSE(text->enabled());
    EXPECT_FALSE(plate->activeSelf());
}

}  // namespace
}  // namespace gf

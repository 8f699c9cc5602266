/*
 * Checks that one SetButton call changes both whether clicks reach the listener and which sprite
 * and colour the image shows.
 */
#include <gtest/gtest.h>

#include "grid/UnlockButton.h"

namespace gf {
namespace {

TEST(UnlockButtonTest, SwitchesTheButtonAndItsLookBothWays) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Unlock");
    auto* button = go->AddComponent<Button>();
    auto* image = go->AddComponent<Image>();
    auto* unlock = go->AddComponent<UnlockButton>();
    unlock->button = button;
    unlock->buttonImage = image;
    unlock->enabled = "unlock_on";
    unlock->disabled = "unlock_off";
    unlock->disabledColor = Color(0.5f, 0.5f, 0.5f, 0.8f);

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    unlock->SetButton(false);
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->sprite, "unlock_off");
    EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 0.8f));

    // The listener was added once, before the button was disabled, so the count going from 0 to 1
    // shows it is still attached. The grey tint must give way to plain white.
    unlock->SetButton(true);
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->sprite, "unlock_on");
    EXPECT_EQ(image->color, Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace gf

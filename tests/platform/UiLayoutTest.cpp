#include <gtest/gtest.h>

#include "platform/ui.h"

namespace gf {
namespace {

TEST(UiLayoutTest, AnchoredPositionMapsToScreenPixels) {
    Scene scene;
    Screen::SetSize(540, 960);
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* root = canvas->AddComponent<RectTransform>();
    root->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});  // stretched over the screen
    GameObject* counter = scene.CreateGameObject("Counter", &canvas->transform());
    auto* rt = counter->AddComponent<RectTransform>();
    // Top-right corner, 20 px in from both edges.
    rt->Set({1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -20});
    Vector2 lo, hi;
    rt->GetWorldRect(lo, hi);
    EXPECT_FLOAT_EQ(hi.x, 520);
    EXPECT_FLOAT_EQ(hi.y, 940);
    EXPECT_FLOAT_EQ(lo.x, 320);
    EXPECT_FLOAT_EQ(lo.y, 860);
    EXPECT_TRUE(rt->Contains({400, 900}));
    EXPECT_FALSE(rt->Contains({100, 900}));
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -20);
    rt->SetAnchoredPosition({-20, -120});
    EXPECT_FLOAT_EQ(counter->transform().position().y, 840);
}

}  // namespace
}  // namespace gf

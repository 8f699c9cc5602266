/*
 * Checks how a RectTransform turns anchors, pivot, size and anchored position into a rectangle on
 * the screen, and how Screen derives a layout size from a size in pixels. The origin is at the
 * bottom left and y grows upwards. Screen's size is static and outlives a test, so each test sets
 * the size it needs, and those that use other sizes end by setting 540 by 960.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"

namespace gf {
namespace {

// The pivot is the widget's own top-right corner, so that corner lands at 540 - 20 = 520 and 960 -
// 20 = 940. The size of 200 by 80 then puts the lower corner at 320, 860.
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
    // The transform's position is the pivot point, here the top edge: 960 - 120 = 840.
    rt->SetAnchoredPosition({-20, -120});
    EXPECT_FLOAT_EQ(counter->transform().position().y, 840);
}

// After the screen changes size, every widget stands where its anchors put it in the new
// screen, exactly where one laid out at that size from the start stands.
TEST(UiLayoutTest, WidgetsFollowTheScreenWhenItChangesSize) {
    struct Case {
        const char* name;
        // Used for both anchors and for the pivot, so position is the offset between matching
        // points of the panel and the widget.
        Vector2 anchor;
        Vector2 position;
    };
    const Case cases[] = {{"TopRight", {1, 1}, {-20, -20}},
                          {"TopCentre", {0.5f, 1}, {0, -30}},
                          {"BottomLeft", {0, 0}, {16, 12}},
                          {"Middle", {0.5f, 0.5f}, {10, -40}}};
    // Builds the same tree in either scene, so the two differ only in whether the screen changed
    // size after building.
    auto build = [&](Scene& scene) {
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
        // A stretched panel between the canvas and the widgets, as the HUD has.
        GameObject* hud = scene.CreateGameObject("Hud", &canvas->transform());
        // With stretched anchors the size is added to the parent's: -20 makes the panel 520 by 940
        // on a 540 by 960 screen, and the centred pivot leaves 10 on each side.
        hud->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
        for (const Case& c : cases) {
            GameObject* w = scene.CreateGameObject(c.name, &hud->transform());
            w->AddComponent<RectTransform>()->Set(c.anchor, c.anchor, c.anchor, {80, 40},
                                                  c.position);
        }
    };
    auto rectOf = [](Scene& scene, const char* name) {
        Vector2 lo, hi;
        scene.Find(name)->GetComponent<RectTransform>()->GetWorldRect(lo, hi);
        return std::pair{lo, hi};
    };

    Screen::SetSize(540, 960);
    Scene turned;
    build(turned);
    turned.Step(0.016f);
    Screen::SetPixelSize(844, 390);
    turned.Step(0.016f);
    // Built at the new size and measured without a step, as the standard for the scene that lived
    // through the change.
    Scene fresh;
    build(fresh);
    for (const Case& c : cases) {
        auto [lo, hi] = rectOf(turned, c.name);
        auto [flo, fhi] = rectOf(fresh, c.name);
        EXPECT_NEAR(lo.x, flo.x, 0.01f) << c.name;
        EXPECT_NEAR(lo.y, flo.y, 0.01f) << c.name;
        EXPECT_NEAR(hi.x, fhi.x, 0.01f) << c.name;
        EXPECT_NEAR(hi.y, fhi.y, 0.01f) << c.name;
        // Following the screen must move the rectangle only; the anchored position is the widget's
        // setting and stays as given.
        EXPECT_NEAR(turned.Find(c.name)->GetComponent<RectTransform>()->anchoredPosition().x,
                    c.position.x, 0.01f)
            << c.name;
    }
    // The landscape screen is laid out wider than tall, with the reference height.
    EXPECT_GT(Screen::width(), Screen::height());
    Screen::SetSize(540, 960);
}

// The smaller of the two ratios to the reference sets the scale, with the reference turned to 960
// by 540 for landscape. For 390 by 844 that is 390 / 540 = 0.722, giving a width of 540 and a
// height of 844 / 0.722, rounded to 1169.
TEST(UiLayoutTest, PixelSizesGiveALayoutTheReferenceFitsInside) {
    struct Case {
        int pixelWidth, pixelHeight, width, height;
    };
    const Case cases[] = {{540, 960, 540, 960},  {1080, 1920, 540, 960},  {390, 844, 540, 1169},
                          {768, 1024, 720, 960}, {1170, 2532, 540, 1169}, {844, 390, 1169, 540},
                          {1920, 1080, 960, 540}};
    for (const Case& c : cases) {
        Screen::SetPixelSize(c.pixelWidth, c.pixelHeight);
        EXPECT_EQ(Screen::width(), c.width) << c.pixelWidth << "x" << c.pixelHeight;
        EXPECT_EQ(Screen::height(), c.height) << c.pixelWidth << "x" << c.pixelHeight;
        // Holds only if the ratio comes from the rounded height: 390 / 540 * 1169 would give
        // 844.28, outside the tolerance.
        EXPECT_NEAR(Screen::pixelsPerUnit() * Screen::height(), c.pixelHeight, 0.01f);
    }
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace gf

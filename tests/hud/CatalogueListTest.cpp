#include <gtest/gtest.h>

#include "hud/CatalogueList.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace gf {
namespace {

// A 400-pixel viewport over a strip of eight 124-pixel entries, 14 apart.
class CatalogueListTest : public ::testing::Test {
  protected:
    static constexpr int kCount = 8;
    static constexpr float kFirst = 14, kPitch = 138, kWidth = 124;

    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
        GameObject* view = scene.CreateGameObject("Viewport", &canvas->transform());
        viewport = view->AddComponent<RectTransform>();
        viewport->Set({0, 0}, {0, 0}, {0, 0}, {400, 200}, {0, 20});
        GameObject* strip = scene.CreateGameObject("Entries", &view->transform());
        content = strip->AddComponent<RectTransform>();
        content->Set({0, 0}, {0, 1}, {0, 0.5f}, {kFirst + kCount * kPitch, 0}, {0, 0});
        scrollbar = scene.CreateGameObject("Scrollbar")->AddComponent<Scrollbar>();
        scrollbar->SetValue(1);
        list = view->AddComponent<CatalogueList>();
        list->viewport = viewport;
        list->content = content;
        list->scrollbar = scrollbar;
        list->firstLeft = kFirst;
        list->entryPitch = kPitch;
        list->entryWidth = kWidth;
        list->entryCount = kCount;
        scene.Step(0.016f);
    }

    // Where entry i stands in the viewport now.
    float LeftInView(int i) const { return kFirst + i * kPitch + content->anchoredPosition().x; }

    Scene scene;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* scrollbar = nullptr;
    CatalogueList* list = nullptr;
};

TEST_F(CatalogueListTest, TheControllersValueForAnEntryShowsThatEntryWhole) {
    for (int i = 0; i < kCount; ++i) {
        scrollbar->SetValue(1 - static_cast<float>(i) / kCount);
        scene.Step(0.016f);
        EXPECT_GE(LeftInView(i), -0.01f) << "entry " << i;
        EXPECT_LE(LeftInView(i) + kWidth, 400.01f) << "entry " << i;
    }
    scrollbar->SetValue(1);
    scene.Step(0.016f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "1 shows the first entry at the left";
    scrollbar->SetValue(0);
    scene.Step(0.016f);
    EXPECT_NEAR(content->anchoredPosition().x, -list->ScrollRange(), 0.01f)
        << "0 shows the last at the right";
}

TEST_F(CatalogueListTest, ADragMovesTheStripWithTheFinger) {
    scrollbar->SetValue(0.5f);
    scene.Step(0.016f);
    const float before = content->anchoredPosition().x;
    Input::FeedTouchDown(0, {300, 120});
    scene.Step(0.016f);
    Input::FeedTouchMove(0, {240, 120});
    scene.Step(0.016f);
    EXPECT_NEAR(content->anchoredPosition().x, before - 60, 0.05f);
    Input::FeedTouchMove(0, {330, 120});
    scene.Step(0.016f);
    EXPECT_NEAR(content->anchoredPosition().x, before + 30, 0.05f);
    Input::FeedTouchUp(0, {330, 120});
    scene.Step(0.016f);
    EXPECT_NEAR(content->anchoredPosition().x, before + 30, 0.05f) << "it stays where it was left";
}

// A farm that sells only some cuts hides the others: the shown entries close up from the
// left, and the controller's value for the i-th of them shows that one.
TEST_F(CatalogueListTest, OnlyTheShownEntriesAreLaidOutSideBySide) {
    std::vector<GameObject*> entries;
    for (int i = 0; i < 5; ++i) {
        GameObject* e = scene.CreateGameObject("Entry", &content->transform());
        e->AddComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kWidth, 150},
                                              {kFirst + i * kPitch, 0});
        entries.push_back(e);
    }
    entries[1]->SetActive(false);
    scene.Step(0.016f);
    auto left = [&](int i) {
        return entries[i]->GetComponent<RectTransform>()->anchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(left(0), kFirst);
    EXPECT_FLOAT_EQ(left(2), kFirst + kPitch);
    EXPECT_FLOAT_EQ(left(4), kFirst + 3 * kPitch);
    EXPECT_FLOAT_EQ(content->size().x, kFirst + 4 * kPitch);
    scrollbar->SetValue(1 - 3.0f / 4);  // the fourth shown entry
    scene.Step(0.016f);
    const float inView = left(4) + content->anchoredPosition().x;
    EXPECT_GE(inView, -0.01f);
    EXPECT_LE(inView + kWidth, 400.01f);
}

// The edges say where more entries wait: at the first entry only the right one, at the last
// only the left one, between them both; a strip moved by less than the first gap hides no
// entry, and one that fits the viewport shows neither.
TEST_F(CatalogueListTest, EachEdgeShowsItsHintWhileEntriesLiePastIt) {
    Image* before =
        scene.CreateGameObject("MoreLeft", &viewport->transform())->AddComponent<Image>();
    Image* after =
        scene.CreateGameObject("MoreRight", &viewport->transform())->AddComponent<Image>();
    list->moreBefore = before;
    list->moreAfter = after;
    struct Case {
        float value;
        bool before, after;
    };
    for (Case c : {Case{0.5f, true, true}, Case{1, false, true}, Case{0, true, false},
                   Case{1 - 2.0f / kCount, true, true}, Case{1 - 1.0f / kCount, false, true},
                   Case{list->ValueFor(kFirst - 4), false, true}}) {
        scrollbar->SetValue(c.value);
        scene.Step(0.016f);
        EXPECT_EQ(before->enabled(), c.before) << "value " << c.value;
        EXPECT_EQ(after->enabled(), c.after) << "value " << c.value;
    }
    // Dragged by hand to the far end, the strip stops there and the right edge goes quiet.
    Input::FeedTouchDown(0, {300, 120});
    scene.Step(0.016f);
    Input::FeedTouchMove(0, {-2000, 120});
    scene.Step(0.016f);
    Input::FeedTouchUp(0, {-2000, 120});
    scene.Step(0.016f);
    EXPECT_TRUE(before->enabled());
    EXPECT_FALSE(after->enabled());

    content->sizeDelta.x = 380;  // every entry fits
    scene.Step(0.016f);
    EXPECT_FALSE(before->enabled());
    EXPECT_FALSE(after->enabled());
}

}  // namespace
}  // namespace gf

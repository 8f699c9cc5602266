#include <gtest/gtest.h>

#include <vector>

#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/Steak.h"
#include "support/CropsWorld.h"

namespace gf {
namespace {

constexpr Color kHarvestTint{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

class ItemControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* list = w.scene->CreateGameObject("Catalogue");
        controller = list->AddComponent<ItemController>();
        controller->_scrollbar = list->AddComponent<Scrollbar>();
        GameObject* tool = w.scene->CreateGameObject("Harvester");
        tool->AddComponent<Button>();
        tool->transform().SetLocalScale(Vector3{2, 2, 2});
        harvester = tool->AddComponent<Harvester>();
        harvester->_itemController = controller;
        harvester->_scaleAnimationAmount = 1.5f;
        harvester->_scaleAnimationDuration = 0.1f;
        harvester->outline =
            w.scene->CreateGameObject("Frame", &tool->transform())->AddComponent<Image>();
        harvester->label =
            w.scene->CreateGameObject("Caption", &tool->transform())->AddComponent<Text>();
        harvester->label->color = Color::White();
        controller->_harvester = harvester;
    }

    Item* Add(int price) {
        GameObject* go = w.scene->CreateGameObject("Entry");
        go->AddComponent<Button>();
        go->AddComponent<Image>();
        auto* item = go->AddComponent<Item>();
        item->_itemController = controller;
        item->ItemObjectTemplate = CropsWorld::CropTemplate<Steak>("Steak");
        item->_price = price;
        item->_scaleAnimationAmount = 1.2f;
        item->_scaleAnimationDuration = 0.1f;
        items.push_back(item);
        return item;
    }

    void ClickTool() { harvester->GetComponent<Button>()->Click(); }

    CropsWorld w{1, 1000};
    ItemController* controller = nullptr;
    Harvester* harvester = nullptr;
    // Kept in the order added, which the scrolling tests take as the registration index.
    std::vector<Item*> items;
};

TEST_F(ItemControllerTest, ShowItemInListScrollsByRegistrationIndex) {
    for (int i = 0; i < 5; ++i) Add(10 + i);
    w.Run(0.02f);
    // The position is 1 minus index over count, so entry 4 of 5 gives 1 - 4/5 = 0.2 and the first
    // entry sits at the top.
    const float expected[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    // Going backwards shows that the position depends on the index and not on the order of the
    // calls.
    for (int i = 4; i >= 0; --i) {
        controller->ShowItemInList(items[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(controller->_scrollbar->value(), expected[i]) << "entry " << i;
    }
}

TEST_F(ItemControllerTest, TheListStaysPutWhileAnotherEntryIsInUse) {
    for (int i = 0; i < 5; ++i) Add(10 + i);
    w.Run(0.02f);
    items[1]->GetComponent<Button>()->Click();
    ASSERT_EQ(controller->SelectedItem(), items[1]);
    // None of the five entries scrolls to 0.5, so a list that moved would be noticed.
    controller->_scrollbar->SetValue(0.5f);
    controller->ShowItemInList(items[4]);
    EXPECT_FLOAT_EQ(controller->_scrollbar->value(), 0.5f) << "planting with entry 1";
    controller->ShowItemInList(items[1]);
    EXPECT_FLOAT_EQ(controller->_scrollbar->value(), 0.8f) << "the entry in use may be shown";
    items[1]->GetComponent<Button>()->Click();  // put away
    ASSERT_EQ(controller->SelectedItem(), nullptr);
    controller->ShowItemInList(items[4]);
    EXPECT_FLOAT_EQ(controller->_scrollbar->value(), 0.2f);
}

TEST_F(ItemControllerTest, CheapestPriceWithTies) {
    Add(30);
    Add(12);
    Add(12);
    Add(40);
    w.Run(0.02f);
    EXPECT_EQ(controller->GetCheapestItemPrice(), 12);
}

TEST_F(ItemControllerTest, HarvestModeClearsTheChosenEntryAndChoosingTurnsItOff) {
    Item* item = Add(10);
    w.Run(0.02f);
    item->GetComponent<Button>()->Click();
    ASSERT_EQ(controller->SelectedItem(), item);

    ClickTool();
    EXPECT_TRUE(harvester->HarvestMode());
    EXPECT_EQ(controller->SelectedItem(), nullptr);
    EXPECT_FALSE(item->IsSelected());
    EXPECT_EQ(harvester->outline->color, kHarvestTint);
    // The caption says so too: the mode is never on unseen.
    EXPECT_EQ(harvester->label->text, "TONGS ON");
    EXPECT_EQ(harvester->label->color, kHarvestTint);
    w.Run(0.2f);
    EXPECT_EQ(harvester->transform().localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(harvester->outline->transform().localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(item->transform().localScale(), Vector3::One());

    item->GetComponent<Button>()->Click();
    EXPECT_FALSE(harvester->HarvestMode());
    EXPECT_EQ(controller->SelectedItem(), item);
    EXPECT_EQ(harvester->outline->color, Color::White());
    EXPECT_EQ(harvester->label->text, "TONGS");
    EXPECT_EQ(harvester->label->color, Color::White());
    EXPECT_EQ(controller->LastSelectedItem(), item);
    w.Run(0.2f);
    EXPECT_EQ(harvester->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(ItemControllerTest, TwoToolClicksLeaveNothingChosen) {
    w.Run(0.02f);
    // The first click turns harvest mode on and the second turns it off again.
    ClickTool();
    ClickTool();
    EXPECT_FALSE(harvester->HarvestMode());
    EXPECT_EQ(controller->SelectedItem(), nullptr);
    w.Run(0.2f);
    EXPECT_EQ(harvester->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(ItemControllerTest, SelectHarvesterWhenAlreadyOnKeepsItOnAndRestartsTheScale) {
    Item* item = Add(10);
    w.Run(0.02f);
    controller->SelectHarvester();
    // Less than half of the animation, which leaves the scale somewhere between 2 and 3.
    w.Run(0.04f);
    Vector3 midway = harvester->transform().localScale();
    EXPECT_GT(midway.x, 2.0f);
    EXPECT_LT(midway.x, 3.0f);
    controller->SelectHarvester();
    EXPECT_TRUE(harvester->HarvestMode());
    // The restarted animation begins at the current scale, so the tool does not jump back to 2.
    EXPECT_EQ(harvester->transform().localScale(), midway);
    w.Run(0.2f);
    EXPECT_EQ(harvester->transform().localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(controller->SelectedItem(), nullptr);
    EXPECT_FALSE(item->IsSelected());
}

TEST_F(ItemControllerTest, DeselectWithoutSelectionDoesNothing) {
    Item* item = Add(10);
    w.Run(0.02f);
    // Nothing is selected here, so the controller must cope with having no entry to clear.
    controller->DeselectItem();
    EXPECT_EQ(controller->SelectedItem(), nullptr);
    EXPECT_FALSE(item->IsSelected());
    EXPECT_FALSE(harvester->HarvestMode());
}

}  // namespace
}  // namespace gf

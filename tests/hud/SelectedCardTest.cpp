/*
 * Checks how a catalogue card shows that it is chosen, and how often an item reports a change of
 * choice. Clicks on the card's button, or money spent in the world, change the item's selection;
 * the mark beside it then moves the card's rect and switches the outline. The fixture runs the
 * world briefly before each test, and most checks follow a change with no frame between, so they
 * pass only if the change itself drives the look.
 */
#include <gtest/gtest.h>

#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/Steak.h"
#include "hud/SelectedCard.h"
#include "platform/ui.h"
#include "support/CropsWorld.h"

namespace gf {
namespace {

// One catalogue card of price 10 with its outline and the mark that lifts it.
class SelectedCardTest : public ::testing::Test {
  protected:
    SelectedCardTest() : world(1, 25) {
        GameObject* list = world.scene->CreateGameObject("Catalogue", &world.canvas->transform());
        list->AddComponent<RectTransform>();
        controller = list->AddComponent<ItemController>();
        GameObject* entry = world.scene->CreateGameObject("SteakEntry", &list->transform());
        rect = entry->AddComponent<RectTransform>();
        rect->SetAnchoredPosition({40, 100});
        entry->AddComponent<Button>();
        entry->AddComponent<Image>();
        item = entry->AddComponent<Item>();
        item->_itemController = controller;
        item->ItemObjectTemplate = CropsWorld::CropTemplate<Steak>("Steak");
        item->_price = 10;
        outline = world.scene->CreateGameObject("Outline", &entry->transform());
        // Starts hidden, so an active outline later can only come from the mark.
        outline->SetActive(false);
        auto* mark = entry->AddComponent<SelectedCard>();
        mark->item = item;
        mark->marker = outline;
        mark->lift = 8;
        // The mark's fields are filled in before this first run, so it starts with its item and
        // marker known.
        world.Run(0.02f);
    }

    void Click() { item->GetComponent<Button>()->Click(); }
    float Y() const { return rect->anchoredPosition().y; }

    CropsWorld world;
    ItemController* controller = nullptr;
    RectTransform* rect = nullptr;
    Item* item = nullptr;
    GameObject* outline = nullptr;
};

TEST_F(SelectedCardTest, TheCardLiftsAndDropsOnEachChangeOfChoiceAtOnce) {
    ASSERT_FALSE(item->IsSelected());
    EXPECT_FLOAT_EQ(Y(), 100);
    EXPECT_FALSE(outline->activeSelf());

    Click();  // chosen; no frame in between
    ASSERT_TRUE(item->IsSelected());
    // The resting height of 100 plus the lift of 8.
    EXPECT_FLOAT_EQ(Y(), 108);
    EXPECT_TRUE(outline->activeSelf());

    Click();  // put down again
    ASSERT_FALSE(item->IsSelected());
    EXPECT_FLOAT_EQ(Y(), 100);
    EXPECT_FALSE(outline->activeSelf());

    // Chosen, then dropped because the money no longer reaches it.
    Click();
    ASSERT_TRUE(item->IsSelected());
    // No click here: spending 20 leaves less than the price of 10, and the item gives up its
    // selection within this call.
    world.game->SpendMoney(20);
    ASSERT_FALSE(item->IsSelected());
    EXPECT_FLOAT_EQ(Y(), 100);
    EXPECT_FALSE(outline->activeSelf());
}

TEST_F(SelectedCardTest, FramesWithoutAChangeOfChoiceLeaveTheCardWhereTheRowPutsIt) {
    Click();
    ASSERT_FLOAT_EQ(Y(), 108);
    // The row places the card anew; the mark does not put its lift back frame after frame.
    rect->SetAnchoredPosition({60, 100});
    world.Run(0.1f);
    // The row's 100 stands instead of 108, since the lift goes on only when the choice changes.
    // The outline stays lit because the card is still chosen.
    EXPECT_FLOAT_EQ(Y(), 100);
    EXPECT_TRUE(outline->activeSelf());
}

TEST(ItemSelectionEventTest, RaisedOncePerFlipAndNotForARepeatedChoice) {
    CropsWorld w(1, 25);
    GameObject* list = w.scene->CreateGameObject("Catalogue");
    auto* controller = list->AddComponent<ItemController>();
    Item* cards[2];
    int raised[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        GameObject* entry = w.scene->CreateGameObject("Entry");
        entry->AddComponent<Button>();
        cards[i] = entry->AddComponent<Item>();
        cards[i]->_itemController = controller;
        cards[i]->_price = 10;
        // The index is captured by value because it changes with each pass, while the counters are
        // shared by reference so the test can read them.
        cards[i]->onSelectedChanged.AddListener([&raised, i] { ++raised[i]; });
    }
    w.Run(0.02f);
    cards[0]->GetComponent<Button>()->Click();
    EXPECT_EQ(raised[0], 1);
    cards[0]->SelectAgain();  // already chosen: no flip
    EXPECT_EQ(raised[0], 1);
    cards[1]->GetComponent<Button>()->Click();  // the other one takes the choice
    // One for being chosen and one for losing the choice to the other card.
    EXPECT_EQ(raised[0], 2);
    EXPECT_EQ(raised[1], 1);
    EXPECT_FALSE(cards[0]->IsSelected());
    EXPECT_TRUE(cards[1]->IsSelected());
}

}  // namespace
}  // namespace gf

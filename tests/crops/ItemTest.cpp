/*
 * Exercises the entries of a crop catalogue against a live scene: what a click does in the two
 * economies, when the new-item marker shows, and what planting costs. Apart from the time-format
 * check, a test builds a world with a starting balance, puts a catalogue over it, adds entries,
 * and runs the scene briefly before it clicks or moves money. Results are read back from the
 * entry's components, the controller's selection, the balance and the UnlockedItems record. That
 * record means different things: kinds already announced in the normal economy, kinds bought in
 * the alternative one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PriceText.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/Patty.h"
#include "crops/Steak.h"
#include "support/CropsWorld.h"

namespace gf {
namespace {

// The catalogue screen: a controller with its scrollbar and harvest tool, and entries.
class Catalogue {
  public:
    // Keeps a reference to the world and raw pointers to components created in its scene, so the
    // world must be declared first and outlive the catalogue.
    explicit Catalogue(CropsWorld& w, bool alternative) : world(w) {
        GameObject* list = w.scene->CreateGameObject("Catalogue");
        controller = list->AddComponent<ItemController>();
        controller->_alternativeEconomy = alternative;
        controller->_scrollbar = list->AddComponent<Scrollbar>();
        GameObject* tool = w.scene->CreateGameObject("Harvester");
        tool->AddComponent<Button>();
        harvester = tool->AddComponent<Harvester>();
        harvester->_itemController = controller;
        harvester->_scaleAnimationAmount = 1.2f;
        harvester->_scaleAnimationDuration = 0.1f;
        harvester->outline =
            w.scene->CreateGameObject("Frame", &tool->transform())->AddComponent<Image>();
        controller->_harvester = harvester;
    }

    // Entries start with the scene's next run, so a test can still set extra fields on the
    // returned item before calling Run.
    Item* Add(const std::string& kind, int price, Coord size = {1, 1}, int growingTime = 10) {
        GameObject* go = world.scene->CreateGameObject(kind + "Entry");
        go->AddComponent<Button>();
        go->AddComponent<Image>();
        auto* item = go->AddComponent<Item>();
        item->_itemController = controller;
        // Any kind other than "Patty" gets a Steak crop under its own name. That lets "Ribs" and
        // "Steak" share a class yet be bought and announced separately.
        item->ItemObjectTemplate = kind == "Patty" ? CropsWorld::CropTemplate<Patty>(kind)
                                                   : CropsWorld::CropTemplate<Steak>(kind);
        item->_price = price;
        item->_size = size;
        item->_growingTime = growingTime;
        item->_earning = 3;
        item->_unlockedBackground = "open";
        item->_lockedBackground = "shut";
        item->_scaleAnimationAmount = 1.5f;
        item->_scaleAnimationDuration = 0.1f;
        item->_sizeText = go->AddComponent<Text>();
        GameObject* marker = world.scene->CreateGameObject("New", &go->transform());
        // Starts hidden, so a marker found active later was shown by the entry itself.
        marker->SetActive(false);
        item->_newItemTextObject = marker;
        return item;
    }

    static void Click(Item* item) { item->GetComponent<Button>()->Click(); }
    static std::string Background(Item* item) { return item->GetComponent<Image>()->sprite; }
    static bool Marker(Item* item) { return item->_newItemTextObject->activeSelf(); }

    CropsWorld& world;
    ItemController* controller;
    Harvester* harvester;
};

// One entry of price 10 in either economy, clicked once with the given money.
struct ClickCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    bool alternative;
    const char* kind;
    int money;
    bool alreadyBought;
    const char* background;  // before the click
    bool selected;           // after the click
    int moneyAfter;
    // Whether UnlockedItems holds the kind. A click in the normal economy leaves it false, since
    // there only an announcement writes the record.
    bool unlockedAfter;
};

class ItemClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ItemClickTest, BackgroundClickAndMoney) {
    const ClickCase c = GetParam();
    CropsWorld w(1, c.money);
    // Recorded before the entry exists, as if the kind had been bought in an earlier session.
    if (c.alreadyBought) w.data().UnlockedItems->Add(c.kind);
    Catalogue cat(w, c.alternative);
    Item* item = cat.Add(c.kind, 10);
    w.Run(0.02f);
    // Read before the click because a purchase changes it: an affordable but unbought kind is
    // still "shut" here.
    EXPECT_EQ(Catalogue::Background(item), c.background);
    Catalogue::Click(item);
    EXPECT_EQ(cat.controller->SelectedItem() == item, c.selected);
    EXPECT_EQ(item->IsSelected(), c.selected);
    EXPECT_EQ(w.money(), c.moneyAfter);
    EXPECT_EQ(w.data().UnlockedItems->Contains(c.kind), c.unlockedAfter);
}

// The price is 10 throughout, so 10 and 9 probe both sides of an inclusive limit. In the
// alternative economy the first click spends 10 - 10 = 0 and records the kind without selecting
// it; a bought kind is then selectable with no money. Patty is selectable at 0 as well, and is not
// added to the record.
INSTANTIATE_TEST_SUITE_P(
    Economies, ItemClickTest,
    ::testing::Values(
        ClickCase{"NormalAtExactlyThePrice", false, "Steak", 10, false, "open", true, 10, false},
        ClickCase{"NormalBelowThePrice", false, "Steak", 9, false, "shut", false, 9, false},
        ClickCase{"AltBuysWithoutSelecting", true, "Steak", 10, false, "shut", false, 0, true},
        ClickCase{"AltLockedBelowThePrice", true, "Steak", 9, false, "shut", false, 9, false},
        ClickCase{"AltBoughtSelectsWithoutMoney", true, "Steak", 0, true, "open", true, 0, true},
        ClickCase{"AltPattyIsFree", true, "Patty", 0, false, "open", true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemTest, LabelsShowFootprintRowsFirstAndGrowingTime) {
    CropsWorld w;
    Catalogue cat(w, false);
    // Unequal sides make a swapped order visible, and a growing time of 0 must still give a label.
    Item* item = cat.Add("Steak", 1500, Coord(2, 3), 0);
    item->_growingTimeText = item->gameObject().AddComponent<Text>();
    item->_priceText = item->gameObject().AddComponent<Text>();
    w.Run(0.02f);
    EXPECT_EQ(item->_sizeText->text, "2x3");
    EXPECT_EQ(item->_growingTimeText->text, "0s");
    EXPECT_EQ(item->_priceText->text, PriceText::GetText(1500));
}

// Buying and selecting take separate clicks: the first pays 25 - 10 = 15, the second selects and
// leaves 15.
TEST(ItemTest, AltSecondClickSelectsTheBoughtKind) {
    CropsWorld w(1, 25);
    Catalogue cat(w, true);
    Item* item = cat.Add("Steak", 10);
    w.Run(0.02f);
    Catalogue::Click(item);
    EXPECT_EQ(w.money(), 15);
    EXPECT_EQ(Catalogue::Background(item), "open");
    EXPECT_FALSE(Catalogue::Marker(item));  // shown by its own money change, hidden by Unlock
    Catalogue::Click(item);
    EXPECT_EQ(cat.controller->SelectedItem(), item);
    EXPECT_EQ(w.money(), 15);
}

TEST(ItemTest, NormalAnnouncementHappensOnceOverTheLifeOfTheRecord) {
    CropsWorld w(1, 0);
    Catalogue cat(w, false);
    Item* patty = cat.Add("Patty", 5);
    Item* steak = cat.Add("Steak", 10);
    w.Run(0.02f);
    EXPECT_FALSE(Catalogue::Marker(steak));  // not evaluated before the first money change

    w.game->AddMoney(10);
    EXPECT_TRUE(Catalogue::Marker(steak));
    EXPECT_FALSE(Catalogue::Marker(patty));  // the free kind is never announced
    // Announcing also scrolls the list to the entry; the second of two sits at 0.5.
    EXPECT_FLOAT_EQ(cat.controller->_scrollbar->value(), 0.5f);
    EXPECT_TRUE(w.data().UnlockedItems->Contains("Steak"));
    EXPECT_FALSE(w.data().UnlockedItems->Contains("Patty"));

    w.game->SpendMoney(1);  // below the price: the marker goes
    EXPECT_FALSE(Catalogue::Marker(steak));
    w.game->AddMoney(1);  // affordable again, but already announced
    EXPECT_FALSE(Catalogue::Marker(steak));
    // Becoming affordable a second time must not add a duplicate.
    EXPECT_EQ(w.data().UnlockedItems->Count(), 1);
}

TEST(ItemTest, KindAnnouncedInAnEarlierRunIsNotAnnouncedAgain) {
    CropsWorld w(1, 0);
    w.data().UnlockedItems->Add("Steak");
    Catalogue cat(w, false);
    Item* steak = cat.Add("Steak", 10);
    w.Run(0.02f);
    w.game->AddMoney(50);
    EXPECT_FALSE(Catalogue::Marker(steak));
    EXPECT_EQ(w.data().UnlockedItems->Count(), 1);
}

// The second money change announces nothing new, yet must not clear a marker still waiting for its
// click.
TEST(ItemTest, MarkerStaysUntilClicked) {
    CropsWorld w(1, 0);
    Catalogue cat(w, false);
    Item* steak = cat.Add("Steak", 10);
    w.Run(0.02f);
    w.game->AddMoney(10);
    w.game->AddMoney(1);
    EXPECT_TRUE(Catalogue::Marker(steak));
    Catalogue::Click(steak);
    EXPECT_FALSE(Catalogue::Marker(steak));
}

TEST(ItemTest, AltLockedAffordableKindIsAnnouncedAtEveryMoneyChange) {
    CropsWorld w(1, 0);
    Catalogue cat(w, true);
    Item* first = cat.Add("Ribs", 10);
    Item* steak = cat.Add("Steak", 10);
    w.Run(0.02f);
    w.game->AddMoney(10);
    EXPECT_TRUE(Catalogue::Marker(steak));
    EXPECT_FLOAT_EQ(cat.controller->_scrollbar->value(), 0.5f);  // the last one announced
    Catalogue::Click(steak);                                     // buys it (money 0 now)
    EXPECT_FALSE(Catalogue::Marker(steak));
    w.game->AddMoney(10);
    EXPECT_TRUE(Catalogue::Marker(first));
    EXPECT_FALSE(Catalogue::Marker(steak));  // bought: no longer announced
    Catalogue::Click(first);
    w.game->AddMoney(20);
    EXPECT_FALSE(Catalogue::Marker(first));
    EXPECT_FALSE(w.data().UnlockedItems->Contains("Patty"));
}

// The entry's selected look and the controller's chosen item are separate states. Dropping from 10
// to 5 clears the first only, so after the money returns it takes one click to clear the old
// choice and another to select again.
TEST(ItemTest, SelectedEntryLosesItsLookWhenMoneyFallsButStaysChosen) {
    CropsWorld w(1, 10);
    Catalogue cat(w, false);
    Item* steak = cat.Add("Steak", 10);
    w.Run(0.02f);
    Catalogue::Click(steak);
    // Longer than the 0.1 s scale animation, so the final size can be compared exactly.
    w.Run(0.2f);
    EXPECT_EQ(steak->transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    w.game->SpendMoney(5);
    EXPECT_FALSE(steak->IsSelected());
    EXPECT_EQ(cat.controller->SelectedItem(), steak);
    w.Run(0.2f);
    EXPECT_EQ(steak->transform().localScale(), Vector3::One());
    Catalogue::Click(steak);  // only clears the selection
    EXPECT_EQ(cat.controller->SelectedItem(), nullptr);
    w.game->AddMoney(5);
    Catalogue::Click(steak);
    EXPECT_EQ(cat.controller->SelectedItem(), steak);
    EXPECT_TRUE(steak->IsSelected());
}

TEST(ItemTest, ClickOnTheSelectedEntryDeselectsWithoutTouchingTheHarvestTool) {
    CropsWorld w(1, 10);
    Catalogue cat(w, false);
    Item* steak = cat.Add("Steak", 10);
    w.Run(0.02f);
    Catalogue::Click(steak);
    EXPECT_FALSE(cat.harvester->HarvestMode());
    Catalogue::Click(steak);
    EXPECT_EQ(cat.controller->SelectedItem(), nullptr);
    EXPECT_FALSE(steak->IsSelected());
    EXPECT_FALSE(cat.harvester->HarvestMode());
}

// With 10 in hand and a price of 6, the normal economy pays once (4 left), then returns null and
// charges nothing. The alternative one plants twice for free, even though the kind was never
// bought: that condition is applied on the click, not here.
TEST(ItemTest, PlantingChargesOnlyInTheNormalEconomy) {
    for (bool alternative : {false, true}) {
        SCOPED_TRACE(alternative ? "alternative" : "normal");
        CropsWorld w(1, 10);
        Catalogue cat(w, alternative);
        Item* steak = cat.Add("Steak", 6);
        w.Run(0.02f);
        GameObject* first = steak->InstantiateItemObject(Coord(1, 2));
        // Stops the test on null, since the next line dereferences it.
        ASSERT_NE(first, nullptr);
        auto* crop = first->GetComponent<ItemObject>();
        EXPECT_EQ(crop->StartCell(), Coord(1, 2));
        EXPECT_EQ(crop->GetItemType(), Type::Of<Steak>());
        EXPECT_EQ(crop->Earning(), 3);
        EXPECT_EQ(w.money(), alternative ? 10 : 4);
        GameObject* second = steak->InstantiateItemObject(Coord(3, 3));
        EXPECT_EQ(second == nullptr, !alternative);  // 4 left is below the price
        EXPECT_EQ(w.money(), alternative ? 10 : 4);
        EXPECT_EQ(w.data().ItemObjects->Count(), alternative ? 2 : 1);
    }
}

// Long cuts cook for minutes, and a faster grill gives fractions of a second, which round to
// the nearest second: the card reads like the timer over the crop and the win screen.
TEST(ItemTest, GrowingTimesReadInTheGamesTimeFormat) {
    // Under a minute the text is whole seconds with an "s"; from there it is minutes and two-digit
    // seconds, so 400 = 6 * 60 + 40 reads "6:40".
    const std::pair<float, const char*> cases[] = {
        {0, "0s"},    {6, "6s"},     {4.8f, "5s"},  {59.4f, "59s"},
        {90, "1:30"}, {120, "2:00"}, {400, "6:40"}, {1200, "20:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(Item::GrowingTimeText(seconds), text) << seconds;
}

}  // namespace
}  // namespace gf

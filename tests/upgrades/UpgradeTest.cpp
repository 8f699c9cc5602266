/*
 * Plays upgrade rows against the game, upgrade and level controllers, from the stored tier index
 * to the widgets and the save file. The fixture makes the controllers, MakeRow adds a row, and the
 * next Step sets that row up from the record, so tests put money and stored index in place before
 * that step. A click then pays, moves the index on and refreshes the row within the same call,
 * which is why most checks follow it without another frame. All rows share the one key
 * \"ExampleUpgrade\".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "platform/ui.h"
#include "support/TempDataFolder.h"
#include "upgrades/ExampleUpgrade.h"
#include "upgrades/Upgrade.h"
#include "upgrades/UpgradeController.h"
#include "upgrades/UpgradeUI.h"

namespace gf {
namespace {

constexpr float kBarWidth = 300;
constexpr float kBraceY = 7;

// Handles to one row on the scene. The raw pointers hold only while the row lives; after a Destroy
// and a step nothing here may be read through them.
struct Row {
    ExampleUpgrade* upgrade;
    UpgradeUI* ui;
    Ref<GameObject> object;

    Text& buy() const { return *ui->BuyText(); }
    Text& price() const { return *ui->MoneyText(); }
    Button& button() const { return *ui->BuyButton(); }
    Image& bar() const { return *ui->FillBar(); }
    // The click as the button delivers it, even when the button would refuse it.
    void ForceClick() const { button().onClick.Invoke(); }
    // Counts all children of the bar. MakeRow gives the bar none, so whatever is found was put
    // there by the row's set-up.
    int MarkCount() const {
        return static_cast<int>(ui->FillBar()->gameObject().transform().childCount());
    }
};

class UpgradeTest : public ::testing::Test {
  protected:
    // Automatic start and level loading are switched off, so nothing moves unless a test asks for
    // it. The record can be used as soon as the game controller is instantiated: tests write to
    // data() before their first step.
    void SetUp() override {
        auto gcTemplate = MakeTemplate("GameController", [](GameObject& go) {
            go.AddComponent<GameController>()->autoStart = false;
        });
        gc = scene.Instantiate(*gcTemplate)->GetComponent<GameController>();
        auto ucTemplate = MakeTemplate(
            "UpgradeController", [](GameObject& go) { go.AddComponent<UpgradeController>(); });
        uc = scene.Instantiate(*ucTemplate)->GetComponent<UpgradeController>();
        auto lcTemplate = MakeTemplate("LevelController", [](GameObject& go) {
            go.AddComponent<LevelController>()->autoLoad = false;
        });
        lc = scene.Instantiate(*lcTemplate)->GetComponent<LevelController>();
        brace = MakeTemplate("Brace", [](GameObject& go) {
            go.AddComponent<RectTransform>()->SetAnchoredPosition({0, kBraceY});
        });
    }

    // A row with the given prices (tier 0 first). Its set-up runs at the next frame.
    Row MakeRow(std::vector<int> prices) {
        // The lambda borrows prices, which lives until this function returns, after the template
        // has been instantiated.
        auto tmpl = MakeTemplate("UpgradeRow", [&](GameObject& root) {
            auto* ui = root.AddComponent<UpgradeUI>();
            auto* upgrade = root.AddComponent<ExampleUpgrade>();
            // Values count up from 1 with the index: for prices 0, 10, 40 the tiers are worth 1, 2
            // and 3, so a value also tells which tier is current.
            for (std::size_t i = 0; i < prices.size(); ++i)
                upgrade->Tiers.push_back({prices[i], 1.0f + static_cast<float>(i)});
            auto* buyText = CreateGameObject("BuyText", &root.transform())->AddComponent<Text>();
            auto* moneyText =
                CreateGameObject("MoneyText", &root.transform())->AddComponent<Text>();
            auto* button = CreateGameObject("Button", &root.transform())->AddComponent<Button>();
            GameObject* barObject = CreateGameObject("Bar", &root.transform());
            // The width the brace marks are spaced over.
            barObject->AddComponent<RectTransform>()->sizeDelta = {kBarWidth, 20};
            auto* bar = barObject->AddComponent<Image>();
            bar->type = ImageType::Filled;
            ui->SetWidgets(buyText, moneyText, button, bar, brace);
        });
        GameObject* go = scene.Instantiate(*tmpl);
        // Looked up on the instance; the pointers inside the lambda belong to the template's
        // build.
        return Row{go->GetComponent<ExampleUpgrade>(), go->GetComponent<UpgradeUI>(), go};
    }

    GameData& data() { return *gc->GetGameData(); }
    // Find gives null for a missing key, so this may be called only once a row's set-up has
    // written the key or a test has set it.
    int Stored() { return *data().UpgradeData->Find("ExampleUpgrade"); }

    // First among the members and so destroyed last, after the scene and its controllers.
    TempDataFolder folder;
    Scene scene;
    GameController* gc = nullptr;
    UpgradeController* uc = nullptr;
    LevelController* lc = nullptr;
    TemplateRef brace;
};

TEST_F(UpgradeTest, ANewRecordGetsTheKeyWithZeroAndAnEmptyBar) {
    struct Case {
        int money;
        const char* label;
    };
    // One sum above the first price of 10 and one just below it; only the label and the button may
    // differ.
    for (const Case c : {Case{15, "BUY"}, Case{9, "NEED"}}) {
        SCOPED_TRACE(c.label);
        // The first pass leaves its key behind in the shared record, so the second would otherwise
        // not start from a new one.
        data().UpgradeData->Remove("ExampleUpgrade");
        data().money = c.money;
        Row row = MakeRow({0, 10, 40});
        // Making the row does not touch the record; the key appears with the row's first frame.
        EXPECT_FALSE(data().UpgradeData->Contains("ExampleUpgrade"));
        scene.Step(0.02f);
        EXPECT_EQ(Stored(), 0);
        EXPECT_EQ(row.bar().fillAmount, 0.0f);
        EXPECT_EQ(row.price().text, "$10");
        EXPECT_EQ(row.buy().text, c.label);
        EXPECT_EQ(row.button().interactable, c.money >= 10);
        scene.Destroy(row.object.get());
        // Lets the destruction finish, so the next pass has a single row listening.
        scene.Step(0.02f);
    }
}

TEST_F(UpgradeTest, PricesReadInTheSameShortFormAsTheCounter) {
    Row row = MakeRow({0, 6200, 2000000});
    scene.Step(0.02f);
    EXPECT_EQ(row.price().text, "$6.2k");
    // Written straight into the record, this raises no event, so the button is still set for the
    // old sum and the click has to go past it.
    data().money = 6200;
    row.ForceClick();
    scene.Step(0.02f);
    // The index is now 1, so the price shown is that of tier 2.
    EXPECT_EQ(row.price().text, "$2M");
}

TEST_F(UpgradeTest, ExactlyEnoughMoneyBuysAndLeavesNothing) {
    // Equal to the price, so the comparison must count equality as enough.
    data().money = 10;
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    EXPECT_EQ(row.buy().text, "BUY");
    ASSERT_TRUE(row.button().CanClick());
    row.button().Click();
    EXPECT_EQ(data().money, 0);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(row.upgrade->CurrentTierIndex(), 1);
    EXPECT_EQ(row.upgrade->CurrentTier().Value, 2.0f);
    EXPECT_EQ(row.price().text, "$40");
    EXPECT_EQ(row.buy().text, "NEED");
    EXPECT_FALSE(row.button().interactable);
    // One purchase made of the two that three tiers allow.
    EXPECT_FLOAT_EQ(row.bar().fillAmount, 0.5f);
}

// A tier bought is on disk at once, with its price paid, not at the next pause or quit.
TEST_F(UpgradeTest, APurchaseIsSavedAtOnce) {
    data().money = 25;
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    // Clears away any earlier save, so the file loaded below can only come from the click.
    std::filesystem::remove(SaveLoadController::SavePath());
    row.button().Click();
    std::shared_ptr<GameData> saved = SaveLoadController::LoadData();
    ASSERT_NE(saved, nullptr);
    // 25 less the price of 10.
    EXPECT_EQ(saved->money, 15);
    ASSERT_NE(saved->UpgradeData->Find("ExampleUpgrade"), nullptr);
    EXPECT_EQ(*saved->UpgradeData->Find("ExampleUpgrade"), 1);
    // An unaffordable click saves nothing.
    std::filesystem::remove(SaveLoadController::SavePath());
    // The 15 left do not reach the next price of 40.
    row.ForceClick();
    EXPECT_FALSE(std::filesystem::exists(SaveLoadController::SavePath()));
}

TEST_F(UpgradeTest, TheLastTierShowsMaxAFullBarAndRefusesFurtherClicks) {
    data().money = 1000;
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    row.button().Click();
    row.button().Click();
    EXPECT_EQ(Stored(), 2);
    // 1000 less 10 and 40: both purchases went through, each at its own tier's price.
    EXPECT_EQ(data().money, 950);
    EXPECT_EQ(row.price().text, "");
    EXPECT_EQ(row.buy().text, "MAX");
    EXPECT_EQ(row.bar().fillAmount, 1.0f);
    EXPECT_FALSE(row.button().interactable);
    // Listening starts after the two purchases, so the count covers only the refused clicks.
    int upgrades = 0;
    uc->OnUpgrade.AddListener([&] { ++upgrades; });
    row.ForceClick();  // the guard holds even if the button let a click through
    row.button().Click();
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(data().money, 950);
    EXPECT_EQ(upgrades, 0);
}

TEST_F(UpgradeTest, AnUnaffordableClickChangesNothingEvenPastTheButton) {
    // One short of the price, with the click sent past the button so that the upgrade's own check
    // is what refuses it.
    data().money = 9;
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    int moneyEvents = 0;
    gc->onMoneyChanged.AddListener([&] { ++moneyEvents; });
    row.ForceClick();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(data().money, 9);
    EXPECT_EQ(moneyEvents, 0);
}

// A table of n tiers allows n - 1 purchases and needs n - 2 marks between them, at equal steps of
// the bar's width: four tiers cut 300 into three parts, at 100 and 200. Two tiers leave one whole
// segment and no mark.
TEST_F(UpgradeTest, BraceMarksCutTheBarIntoOneSegmentPerPurchase) {
    struct Case {
        std::vector<int> prices;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {{0, 10}, {}},
        {{0, 10, 20}, {150}},
        {{0, 10, 20, 30}, {100, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prices.size());
        Row row = MakeRow(c.prices);
        scene.Step(0.02f);
        Transform& bar = row.bar().gameObject().transform();
        // Stops here on a wrong count, before GetChild is asked for a child that is not there.
        ASSERT_EQ(row.MarkCount(), static_cast<int>(c.xs.size()));
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            auto* mark =
                bar.GetChild(static_cast<int>(i))->gameObject().GetComponent<RectTransform>();
            ASSERT_NE(mark, nullptr);
            EXPECT_FLOAT_EQ(mark->anchoredPosition().x, c.xs[i]);
            EXPECT_FLOAT_EQ(mark->anchoredPosition().y, kBraceY);
        }
        scene.Destroy(row.object.get());
        scene.Step(0.02f);
    }
}

TEST_F(UpgradeTest, TwoTiersFillTheBarWithOnePurchase) {
    data().money = 10;
    Row row = MakeRow({0, 10});
    scene.Step(0.02f);
    // The only purchase takes the fill straight from 0 to 1.
    row.button().Click();
    EXPECT_EQ(row.bar().fillAmount, 1.0f);
    EXPECT_EQ(row.buy().text, "MAX");
}

TEST_F(UpgradeTest, AStoredIndexPastTheTableCountsAsComplete) {
    data().money = 1000;
    // Three tiers end at index 2, so 7 is past the table, as when a record was saved with a longer
    // one.
    data().UpgradeData->Set("ExampleUpgrade", 7);
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    EXPECT_EQ(row.buy().text, "MAX");
    EXPECT_EQ(row.price().text, "");
    EXPECT_EQ(row.bar().fillAmount, 1.0f);
    EXPECT_FALSE(row.button().interactable);
    row.ForceClick();
    // Shown as complete but not cut down to 2: the record keeps its 7, and the refused click costs
    // nothing.
    EXPECT_EQ(Stored(), 7);
    EXPECT_EQ(data().money, 1000);
}

// One tier would divide 0 by 0 for the bar; an empty table has no tier to index at all.
TEST_F(UpgradeTest, TablesTooShortToBuyFromShowAFullCompleteRow) {
    data().money = 1000;
    for (const std::vector<int>& prices : {std::vector<int>{0}, std::vector<int>{}}) {
        SCOPED_TRACE(prices.size());
        Row row = MakeRow(prices);
        scene.Step(0.02f);
        EXPECT_EQ(row.buy().text, "MAX");
        EXPECT_EQ(row.bar().fillAmount, 1.0f);
        EXPECT_EQ(row.MarkCount(), 0);
        // CurrentTier must answer with a price of 0 for the empty table too, where there is no
        // element to return.
        EXPECT_EQ(row.upgrade->CurrentTier().Price, 0);
        row.ForceClick();
        EXPECT_EQ(data().money, 1000);
        scene.Destroy(row.object.get());
        scene.Step(0.02f);
    }
}

// Only a damaged file holds these; they must not index outside the table.
TEST_F(UpgradeTest, ANegativeStoredIndexOrAMissingTableStartsFromTheFirstTier) {
    data().money = 10;
    // Unlike an index past the end, which is kept, a negative one is written back as 0 at set-up.
    data().UpgradeData->Set("ExampleUpgrade", -3);
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(row.price().text, "$10");
    EXPECT_EQ(row.bar().fillAmount, 0.0f);

    data().UpgradeData = nullptr;
    // Adds nothing, yet the call must still end with the missing table back in the record and the
    // row's key in it at 0.
    gc->AddMoney(0);
    ASSERT_NE(data().UpgradeData, nullptr);
    EXPECT_EQ(Stored(), 0);
    // The money is still 10, exactly the first price.
    EXPECT_EQ(row.buy().text, "BUY");
}

TEST_F(UpgradeTest, MoneyChangesElsewhereSwitchBuyAndNeedAtOnce) {
    data().money = 5;
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    EXPECT_EQ(row.buy().text, "NEED");
    // 5 and 5 make the price of 10, and the label turns within the call: no frame is stepped
    // between these checks.
    gc->AddMoney(5);  // a harvest
    EXPECT_EQ(row.buy().text, "BUY");
    EXPECT_TRUE(row.button().interactable);
    // Leaves 9, one short again.
    EXPECT_TRUE(gc->SpendMoney(1));  // a planting
    EXPECT_EQ(row.buy().text, "NEED");
    EXPECT_FALSE(row.button().interactable);
}

TEST_F(UpgradeTest, APurchaseAnnouncesItsTypeAndObjectAfterTheRecordChanged) {
    data().money = 50;
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    std::vector<std::string> order;
    // Both listeners write to one list, so the order of the two events can be compared and not
    // just their number.
    gc->onMoneyChanged.AddListener([&] { order.push_back("money"); });
    bool sawExample = false;
    GameObject* sawObject = nullptr;
    int indexSeen = -1;
    uc->OnUpgrade.AddListener([&] {
        order.push_back("upgrade");
        sawExample = uc->UpgradeType().Is<ExampleUpgrade>();
        sawObject = uc->UpgradeObject();
        // Read inside the listener: a 1 here proves the index had already moved when the event
        // fired, so a listener may act on the new tier.
        indexSeen = row.upgrade->CurrentTierIndex();
    });
    row.button().Click();
    EXPECT_EQ(order, (std::vector<std::string>{"money", "upgrade"}));
    EXPECT_TRUE(sawExample);
    EXPECT_EQ(sawObject, row.object.get());
    EXPECT_EQ(indexSeen, 1);
    // The speaker stays recorded after the event has ended.
    EXPECT_EQ(uc->UpgradeType(), Type::Of<ExampleUpgrade>());
    EXPECT_EQ(uc->UpgradeType().FullName(), "ExampleUpgrade");
}

TEST_F(UpgradeTest, RowsOfTheSameUpgradeShareOneIndexAndRefreshTogether) {
    data().money = 10;
    Row first = MakeRow({0, 10, 40});
    Row second = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    first.button().Click();
    EXPECT_EQ(Stored(), 1);
    // The second row was never clicked and no frame has passed, so it follows through the shared
    // key and the purchase's event alone.
    EXPECT_EQ(second.upgrade->CurrentTierIndex(), 1);
    EXPECT_EQ(second.price().text, "$40");
    EXPECT_FLOAT_EQ(second.bar().fillAmount, 0.5f);
}

TEST_F(UpgradeTest, EveryRowAnnouncesItselfAfterALevelLoadWithoutRefreshing) {
    data().money = 50;
    Row first = MakeRow({0, 10, 40});
    Row second = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    std::vector<GameObject*> speakers;
    // The controller holds only the latest speaker, so each one has to be noted while its own
    // event is running.
    uc->OnUpgradeInitialization.AddListener([&] {
        EXPECT_TRUE(uc->UpgradeType().Is<ExampleUpgrade>());
        speakers.push_back(uc->UpgradeObject());
    });
    int upgrades = 0;
    uc->OnUpgrade.AddListener([&] { ++upgrades; });
    // A marker that a refresh would overwrite; finding it unchanged below shows that announcing
    // leaves the widgets alone.
    first.buy().text = "stale";
    lc->onLevelLoaded.Invoke();
    // The rows speak in the order they were made, once each.
    EXPECT_EQ(speakers, (std::vector<GameObject*>{first.object.get(), second.object.get()}));
    EXPECT_EQ(uc->UpgradeObject(), second.object.get());  // the last to speak
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(first.buy().text, "stale");
}

TEST_F(UpgradeTest, ADestroyedRowNoLongerListens) {
    Row row = MakeRow({0, 10, 40});
    scene.Step(0.02f);
    scene.Destroy(row.object.get());
    scene.Step(0.02f);
    gc->AddMoney(100);  // would crash or touch freed widgets if the row still listened
    // The type matches the destroyed row's own, so a listener left behind would be one that reacts
    // to it.
    uc->RaiseUpgradeEvent(nullptr, Type::Of<ExampleUpgrade>());
    // The row was the only one listening for money here, so the count must be back at zero.
    EXPECT_EQ(gc->onMoneyChanged.ListenerCount(), 0u);
}

}  // namespace
}  // namespace gf

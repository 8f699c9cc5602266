#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/PriceText.h"
#include "flow/UIController.h"
#include "platform/camera.h"
#include "support/CropsWorld.h"

namespace gf {
namespace {

class MoneyParticleControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records the balance after each change, not the amount added, so a double credit shows up
        // as an extra entry.
        w.game->onMoneyChanged.AddListener([this] { moneyEvents.push_back(w.money()); });
        crop = w.scene->CreateGameObject("Crop");
        crop->transform().SetPosition(Vector3{1, 0, 2});
    }
    int Icons() {
        int n = 0;
        // An icon marked for destruction counts as gone even while it is still a child of the
        // canvas.
        for (Transform* t : w.canvas->transform().children())
            if (t->gameObject().name == "Money" && !t->gameObject().IsMarkedForDestruction()) ++n;
        return n;
    }

    // Before the world, so the listeners' targets outlive the scene's teardown.
    std::vector<int> moneyEvents;
    std::vector<int> atSave;
    CropsWorld w;
    GameObject* crop = nullptr;
};

TEST_F(MoneyParticleControllerTest, BurstCreditsOnceWhenTheFirstIconArrives) {
    w.burst->BurstMoneyOnObject(crop->transform(), 11);
    EXPECT_EQ(Icons(), 5);
    Vector3 start = w.camera->WorldToScreenPoint(Vector3{1, 0, 2});
    for (Transform* t : w.canvas->transform().children()) {
        if (t->gameObject().name != "Money") continue;
        EXPECT_EQ(t->position(), start);
        EXPECT_GE(t->localScale().x, 0.2f);
        EXPECT_LE(t->localScale().x, 0.5f);
    }
    // Checks at 0.9 s and 1.1 s bracket the arrival, which falls about one second after the burst.
    w.Run(0.9f);
    EXPECT_EQ(w.money(), 0);
    EXPECT_TRUE(moneyEvents.empty());
    w.Run(0.2f);
    EXPECT_EQ(w.money(), 11);
    EXPECT_EQ(moneyEvents, std::vector<int>{11});
    EXPECT_EQ(Icons(), 0);
    w.Run(0.2f);
    EXPECT_EQ(w.moneyCounter->transform().localScale(), Vector3::One());
    EXPECT_EQ(w.burst->PendingBurstCount(), 0);
}

TEST_F(MoneyParticleControllerTest, ScatterComesFirstThenTheOneSecondFlight) {
    // Equal minimum and maximum leave no spread: 20 / 10 gives 2 s of scatter, so with the 1 s
    // flight the credit falls at about 3 s, between the checks at 2.9 s and 3.2 s.
    w.burst->minDesiredLength = 20;
    w.burst->maxDesiredLength = 20;
    w.burst->speedMin = 10;
    w.burst->speedMax = 10;
    w.burst->BurstMoneyOnObject(crop->transform(), 3);
    w.Run(2.9f);  // 2 s of scatter, then most of the flight
    EXPECT_EQ(w.money(), 0);
    w.Run(0.3f);
    EXPECT_EQ(w.money(), 3);
}

TEST_F(MoneyParticleControllerTest, CounterBouncesAtArrivalThenShowsTheMoney) {
    ScopedLogCapture log;  // the screens miss their other controllers here, and say so
    GameObject* hud = w.scene->CreateGameObject("HUD");
    auto* ui = hud->AddComponent<UIController>();
    ui->moneyText = hud->AddComponent<Text>();
    w.burst->burstCount = 1;
    w.burst->BurstMoneyOnObject(crop->transform(), 1);
    float largest = 0;
    // Small steps catch the peak of the bounce; the 5 s limit keeps a credit that never comes from
    // hanging the test.
    while (w.money() == 0 && w.scene->time() < 5) {
        w.scene->Step(0.01f);
        largest = std::max(largest, w.moneyCounter->transform().localScale().x);
    }
    ui->moneyText->text = "stale";  // the money event wrote it; the bounce writes it again
    for (int i = 0; i < 10; ++i) {
        w.scene->Step(0.01f);
        largest = std::max(largest, w.moneyCounter->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_LE(largest, 1.1f + 1e-5f);
    EXPECT_EQ(w.moneyCounter->transform().localScale(), Vector3::One());
    EXPECT_EQ(ui->moneyText->text, PriceText::GetText(1));
}

TEST_F(MoneyParticleControllerTest, TwoBurstsAreCreditedIndependently) {
    w.burst->BurstMoneyOnObject(crop->transform(), 5);
    w.Run(0.3f);
    w.burst->BurstMoneyOnObject(crop->transform(), 7);
    w.Run(2);
    // Running balances: 5, then 5 + 7 = 12.
    EXPECT_EQ(moneyEvents, (std::vector<int>{5, 12}));
}

// A whole field harvested at once: the frame sends its share of icons, the rest of the money
// rides with its last burst, and the next frame sends icons again.
TEST_F(MoneyParticleControllerTest, AFramesIconsAreCappedAndTheLastBurstCarriesTheRest) {
    w.burst->mostIconsPerFrame = 10;
    for (int amount : {1, 2, 3, 4, 5}) w.burst->BurstMoneyOnObject(crop->transform(), amount);
    EXPECT_EQ(Icons(), 10);
    EXPECT_EQ(w.burst->PendingBurstCount(), 2);
    w.scene->Step(0.02f);
    w.burst->BurstMoneyOnObject(crop->transform(), 100);
    EXPECT_EQ(Icons(), 15);
    w.Run(3);
    EXPECT_EQ(w.money(), 115);
    // Each burst pays at its first icon's arrival, in whatever order they land.
    std::vector<int> paid;
    for (std::size_t i = 0; i < moneyEvents.size(); ++i)
        paid.push_back(moneyEvents[i] - (i ? moneyEvents[i - 1] : 0));
    std::sort(paid.begin(), paid.end());
    EXPECT_EQ(paid, (std::vector<int>{1, 14, 100}));
    EXPECT_EQ(Icons(), 0);
}

// A save point credits the frame's last burst; a harvest after it in the same frame must not
// hide its money in a burst that pays nothing more.
TEST_F(MoneyParticleControllerTest, AHarvestAfterASaveInTheSameFrameStillPays) {
    w.burst->mostIconsPerFrame = 5;
    w.burst->BurstMoneyOnObject(crop->transform(), 4);
    w.burst->CreditPendingBursts();
    w.burst->BurstMoneyOnObject(crop->transform(), 6);
    EXPECT_EQ(w.money(), 4);
    w.Run(3);
    EXPECT_EQ(w.money(), 10);
}

TEST_F(MoneyParticleControllerTest, BurstTestPays52) {
    w.burst->BurstTest();
    w.Run(1.5f);
    EXPECT_EQ(w.money(), 52);
}

TEST_F(MoneyParticleControllerTest, NoIconsMeansNoCredit) {
    // The credit hangs on an icon arriving, so with none the 9 is never paid.
    w.burst->burstCount = 0;
    w.burst->BurstMoneyOnObject(crop->transform(), 9);
    w.Run(2);
    EXPECT_EQ(Icons(), 0);
    EXPECT_EQ(w.money(), 0);
}

// The money of a burst still in flight is part of the record the save point writes.
TEST_F(MoneyParticleControllerTest, PauseMidFlightCreditsBeforeTheSaveAndArrivalPaysNothingMore) {
    w.burst->BurstMoneyOnObject(crop->transform(), 40);
    w.Run(0.5f);
    // Runs during the pause itself, so it sees 40 only if the credit precedes the save event.
    w.game->onBeforeSave.AddListener([&] { atSave.push_back(w.money()); });
    w.scene->Pause(true);
    EXPECT_EQ(atSave, std::vector<int>{40});
    EXPECT_EQ(w.burst->PendingBurstCount(), 0);
    w.Run(2);
    EXPECT_EQ(w.money(), 40);
    EXPECT_EQ(moneyEvents, std::vector<int>{40});
    EXPECT_EQ(Icons(), 0);  // the icons still fly home and go
}

TEST_F(MoneyParticleControllerTest, ClosingTheSceneMidFlightCreditsBeforeTheLastSave) {
    w.burst->BurstMoneyOnObject(crop->transform(), 25);
    w.Run(0.5f);
    w.game->onBeforeSave.AddListener([&] { atSave.push_back(w.money()); });
    // Destroys the scene with the burst in flight; afterwards only the fixture's own vector is
    // read.
    w.scene.reset();
    EXPECT_EQ(atSave, std::vector<int>{25});
}

TEST_F(MoneyParticleControllerTest, ControllerGoingAwayCreditsItsBursts) {
    w.burst->BurstMoneyOnObject(crop->transform(), 6);
    w.Run(0.2f);
    w.scene->Destroy(&w.burst->gameObject());
    // Only about 0.22 s into the flight, so the 6 can't come from an arriving icon. The controller
    // is gone by now, and w.burst must not be used again.
    w.Run(0.02f);
    EXPECT_EQ(w.money(), 6);
    w.Run(2);
    EXPECT_EQ(w.money(), 6);
    EXPECT_EQ(Icons(), 0);
}

TEST(ObjectStorageTest, PlaysACopyThatRemovesItself) {
    CropsWorld w;
    GameObject* copy =
        w.storage->PlayParticle(w.storage->areaBuyParticle, Vector3{3, 2, 1}, Vector3{-90, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), (Vector3{3, 2, 1}));
    // An angle of -90 reads back as 270; the tolerance absorbs rounding in the conversion.
    EXPECT_NEAR(copy->transform().eulerAngles().x, 270.0f, 0.05f);
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->IsPlaying());
    // Turns false once the object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> ref(copy);
    w.Run(1.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.storage->PlayParticle(nullptr, Vector3{}, Vector3{}), nullptr);
}

// One frame plays a few copies of an effect however many crops ask; another effect, and the
// next frame, play again.
TEST(ObjectStorageTest, AFramePlaysAtMostItsShareOfCopiesOfOneEffect) {
    CropsWorld w;
    w.storage->mostCopiesPerFrame = 2;
    int played = 0;
    for (int i = 0; i < 5; ++i)
        played += w.storage->PlayParticle(w.storage->areaBuyParticle, {}, {}) != nullptr;
    EXPECT_EQ(played, 2);
    EXPECT_NE(w.storage->PlayParticle(w.storage->harvestParticle, {}, {}), nullptr);
    w.scene->Step(0.02f);
    EXPECT_NE(w.storage->PlayParticle(w.storage->areaBuyParticle, {}, {}), nullptr);
}

}  // namespace
}  // namespace gf

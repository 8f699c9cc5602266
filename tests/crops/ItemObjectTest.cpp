#include <gtest/gtest.h>

#include <cmath>

#include "core/ItemObjectData.h"
#include "core/PriceText.h"
#include "crops/ItemSoftbody.h"
#include "crops/Patty.h"
#include "crops/Steak.h"
#include "crops/TBone.h"
#include "feedback/SoundController.h"
#include "support/CropsWorld.h"

namespace gf {
namespace {

// Null means the cell has no entry, which is how the harvest tests see a removal. The pointer is
// borrowed from the record and harvesting takes the entry out, so look it up again after a harvest
// instead of keeping it.
const ItemObjectData* Entry(CropsWorld& w, Coord cell) {
    auto* e = w.data().ItemObjects->Find(cell);
    return e ? e->get() : nullptr;
}

// Goes through the whole call log since the world was made, so a result of 1 also proves that the
// clip was not repeated later.
int Plays(CropsWorld& w, const std::string& clip) {
    int n = 0;
    for (const auto& c : w.audio->calls())
        if (c.kind == AudioCallKind::Play && c.clipName == clip) ++n;
    return n;
}

int Presets(CropsWorld& w, HapticPreset preset) {
    int n = 0;
    for (HapticPreset p : w.haptics->Presets())
        if (p == preset) ++n;
    return n;
}

// The blend is elapsed time over growing time: 2.5 s of 10 gives 0.25, and 7.5 s gives 0.75.
TEST(ItemObjectTest, FreshPlantingBlendsLinearlyThenTurnsReadyAndPulses) {
    CropsWorld w;
    SoundController::Instance()->dirt = AudioClip("dirt");
    auto tmpl = CropsWorld::CropTemplate<Steak>("Steak", [](ItemObject& c) {
        c._outlineMin = 0.1f;
        c._outlineMax = 0.3f;
        c._outlineAnimationDuration = 0.5f;
    });
    ItemObject* crop = w.Plant(tmpl, 10, 7, Coord(2, 3));
    MaterialRef top = w.TopMaterial(*crop);
    EXPECT_EQ(crop->Status(), ItemStatus::Growing);
    w.Run(2.5f);
    EXPECT_NEAR(top->GetFloat("_Blend"), 0.25f, 0.01f);
    w.Run(5);
    EXPECT_NEAR(top->GetFloat("_Blend"), 0.75f, 0.01f);
    EXPECT_EQ(crop->Status(), ItemStatus::Growing);
    // Now 10.1 s have passed. The exact comparison with 1 shows that the blend is held at its end
    // value and does not run on to 1.01.
    w.Run(2.6f);
    EXPECT_EQ(top->GetFloat("_Blend"), 1.0f);
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    w.Run(0.2f);
    // The crop has been ready for about 0.3 s, less than one 0.5 s sweep, so the width must have
    // left its minimum of 0.1 without passing 0.3.
    float width = w.OutlineMaterial(*crop)->GetFloat("_OutlineWidth");
    EXPECT_GT(width, 0.1f);
    EXPECT_LE(width, 0.3f);
    EXPECT_EQ(Plays(w, "dirt"), 1);
    EXPECT_EQ(Presets(w, HapticPreset::LightImpact), 1);
}

// The factor stretches the stored growing time from 10 to 20, and game time also runs twice as
// fast, so ripening still takes 10 real seconds. After 4 real seconds the blend is 8 / 20 = 0.4.
TEST(ItemObjectTest, AtDoubleSpeedTheGrowingTimeIsKeptInGameSeconds) {
    CropsWorld w(2);
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Steak>("Steak"), 10, 7, Coord(0, 0));
    EXPECT_EQ(crop->GrowingTime(), 20.0f);
    w.Run(4);  // 4 real seconds: 8 game seconds
    const ItemObjectData* e = Entry(w, Coord(0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GrowingTime, 20.0f);
    EXPECT_NEAR(e->TimeElapsed, 8.0f, 0.05f);
    EXPECT_NEAR(w.TopMaterial(*crop)->GetFloat("_Blend"), 0.4f, 0.01f);
    // 9.9 real seconds are 19.8 game seconds, just short of 20; the next 0.2 s brings them to
    // 20.2.
    w.Run(5.9f);
    EXPECT_EQ(crop->Status(), ItemStatus::Growing);
    w.Run(0.2f);
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
}

// Starting at 4 of 10 s, the crop shows 0.4 after one frame and ripens about 6 s later. A non-zero
// elapsed time marks it as restored, so neither the planting sound nor its haptic may come again
// on loading a save.
TEST(ItemObjectTest, RestoredPartGrownCropGoesOnFromWhereItStopped) {
    CropsWorld w;
    SoundController::Instance()->dirt = AudioClip("dirt");
    ItemObject* crop =
        w.Plant(CropsWorld::CropTemplate<TBone>("TBone"), 10, 5, Coord(1, 1), /*elapsed*/ 4);
    MaterialRef top = w.TopMaterial(*crop);
    w.Run(0.02f);
    EXPECT_NEAR(top->GetFloat("_Blend"), 0.4f, 0.01f);
    w.Run(5.8f);
    EXPECT_EQ(crop->Status(), ItemStatus::Growing);
    EXPECT_NEAR(Entry(w, Coord(1, 1))->TimeElapsed, 9.82f, 0.05f);
    w.Run(0.3f);
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_EQ(top->GetFloat("_Blend"), 1.0f);
    EXPECT_EQ(Plays(w, "dirt"), 0);
    EXPECT_EQ(Presets(w, HapticPreset::LightImpact), 0);
    EXPECT_EQ(Entry(w, Coord(1, 1))->ItemType, Type::Of<TBone>());
}

TEST(ItemObjectTest, RestoredCropAtDoubleSpeedKeepsItsSavedGrowingTime) {
    CropsWorld w(2);
    // As the record holds it after a run at double speed: 10 s of growing saved as 20.
    w.data().ItemObjects->Set(Coord(1, 1),
                              std::make_shared<ItemObjectData>(std::make_shared<NetList<Coord>>(),
                                                               Type::Of<Steak>(), 20.0f, 5, 8.0f));
    // The 20 passed here is already stretched, and the crop has to take it as it stands. Doubling
    // it again would give 40, and the blend checked below would be 8 / 40 = 0.2 instead of 0.4.
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Steak>("Steak"), 20, 5, Coord(1, 1), 8);
    EXPECT_EQ(crop->GrowingTime(), 20.0f);
    EXPECT_EQ(Entry(w, Coord(1, 1))->GrowingTime, 20.0f);
    w.Run(0.02f);
    EXPECT_NEAR(w.TopMaterial(*crop)->GetFloat("_Blend"), 0.4f, 0.01f);
    w.Run(5.9f);  // 12 game seconds left: 6 real ones
    EXPECT_EQ(crop->Status(), ItemStatus::Growing);
    w.Run(0.2f);
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
}

// The saved 12 s exceed the growing time of 10. The crop is ready before any frame has run, and
// its elapsed time stays exactly 12: it is neither cut back to 10 nor counted on.
TEST(ItemObjectTest, RestoredRipeCropIsReadyAtOnceAndStopsCounting) {
    CropsWorld w;
    SoundController::Instance()->dirt = AudioClip("dirt");
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Steak>("Steak"), 10, 5, Coord(4, 2), 12);
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_EQ(w.TopMaterial(*crop)->GetFloat("_Blend"), 1.0f);
    w.Run(1);
    EXPECT_EQ(Entry(w, Coord(4, 2))->TimeElapsed, 12.0f);
    EXPECT_GT(w.OutlineMaterial(*crop)->GetFloat("_OutlineWidth"), 0.0f);
    EXPECT_EQ(Plays(w, "dirt"), 0);
    crop->Harvest();
    EXPECT_EQ(crop->Status(), ItemStatus::AlreadyHarvested);
}

// A zero growing time must not end up as a divisor in the blend. Unlike the restored ripe crop,
// this one is ready at once but newly planted, so it still gives its sound and haptic.
TEST(ItemObjectTest, GrowingTimeZeroIsReadyAtOnceWithThePlantingSound) {
    CropsWorld w;
    SoundController::Instance()->dirt = AudioClip("dirt");
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Patty>("Patty"), 0, 1, Coord(0, 0));
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    w.Run(0.1f);
    EXPECT_EQ(Plays(w, "dirt"), 1);
    EXPECT_EQ(Presets(w, HapticPreset::LightImpact), 1);
}

TEST(ItemObjectTest, SavedEntrySharesTheCropsCellListAndFollowsEveryFrame) {
    CropsWorld w;
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Steak>("Steak"), 10, 3, Coord(5, 6));
    crop->AddUsedCells(Coord(5, 6));
    crop->AddUsedCells(Coord(5, 7));
    // A repeated cell is dropped, hence the count of 2 after three calls. The cells were added
    // after planting and still show up in the entry, because entry and crop hold the same list
    // object, not copies.
    crop->AddUsedCells(Coord(5, 6));
    const ItemObjectData* e = Entry(w, Coord(5, 6));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->UsedCells, crop->UsedCells());
    EXPECT_EQ(e->UsedCells->Count(), 2);
    EXPECT_EQ(e->Earning, 3);
    EXPECT_EQ(e->ItemType, Type::Of<Steak>());
    w.Run(1);
    EXPECT_NEAR(Entry(w, Coord(5, 6))->TimeElapsed, 1.0f, 0.001f);
}

struct AmountCase {
    int earning;
    float multiplier;
    int expected;
};

class HarvestAmountTest : public ::testing::TestWithParam<AmountCase> {};

// The amount is earning times multiplier, rounded up, and the same figure must reach the text and
// the player's money. Growing time 0 makes the crop harvestable without waiting.
TEST_P(HarvestAmountTest, CeilingOfTheProductIn32BitFloat) {
    const AmountCase c = GetParam();
    CropsWorld w;
    auto tmpl = CropsWorld::CropTemplate<Steak>(
        "Steak", [&](ItemObject& crop) { crop._bonusMultiplier = c.multiplier; });
    ItemObject* crop = w.Plant(tmpl, 0, c.earning, Coord(0, 0));
    // The multiplier has no effect until SetBonus is called. Rows with a multiplier of 1 leave it
    // out and so cover the plain harvest with its white text.
    if (c.multiplier != 1) crop->SetBonus();
    crop->Harvest();
    w.Run(0.02f);
    EXPECT_EQ(crop->HarvestAmount(), c.expected);
    EXPECT_EQ(crop->_earningText->text, PriceText::GetText(c.expected));
    EXPECT_EQ(crop->_earningText->color,
              c.multiplier > 1 ? crop->_earningTextBonusColor : Color::White());
    w.Run(3);  // the burst has landed
    EXPECT_EQ(w.money(), c.expected);
}

// 7 * 1.5 = 10.5 rounds up to 11. 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so it
// comes out as 16777216. 2000000000 * 2 exceeds the int range and is held at 2147483647.
INSTANTIATE_TEST_SUITE_P(Amounts, HarvestAmountTest,
                         ::testing::Values(AmountCase{7, 1.5f, 11}, AmountCase{7, 1, 7},
                                           AmountCase{16777217, 1, 16777216},
                                           AmountCase{2000000000, 2, 2147483647}));

TEST(ItemObjectTest, HarvestRemovesEntryAndMeshAndOnlyOnceWhenReady) {
    CropsWorld w;
    SoundController::Instance()->pop = AudioClip("pop");
    auto tmpl = CropsWorld::CropTemplate<Steak>(
        "Steak", [](ItemObject& c) { c._harvestAnimationDuration = 1; });
    ItemObject* crop = w.Plant(tmpl, 1, 4, Coord(3, 3));
    crop->Harvest();  // still growing: nothing
    EXPECT_EQ(crop->Status(), ItemStatus::Growing);
    w.Run(1.1f);
    ASSERT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_NE(Entry(w, Coord(3, 3)), nullptr);

    // These references turn false once their object is destroyed, which lets the test see the mesh
    // go first and the root later.
    Ref<GameObject> mesh = crop->_meshHolder;
    Ref<GameObject> root(&crop->gameObject());
    crop->Harvest();
    // The second call in the same frame must do nothing. A repeat would show as a second pending
    // burst, particle system or pop, or as 8 in money instead of 4.
    crop->Harvest();
    EXPECT_EQ(crop->Status(), ItemStatus::AlreadyHarvested);
    EXPECT_EQ(Entry(w, Coord(3, 3)), nullptr);
    EXPECT_EQ(w.burst->PendingBurstCount(), 1);
    ASSERT_EQ(w.scene->FindObjectsOfType<ParticleSystem>().size(), 1u);
    EXPECT_EQ(w.scene->FindObjectsOfType<ParticleSystem>()[0]->transform().position(),
              (Vector3{0, 2, 0}));
    // The entry was gone as soon as Harvest returned, but the mesh needs a frame to disappear. The
    // root outlives it until the 1 s harvest animation is over.
    w.Run(0.02f);
    EXPECT_FALSE(mesh);
    EXPECT_TRUE(root);
    EXPECT_EQ(Plays(w, "pop"), 1);
    EXPECT_EQ(Presets(w, HapticPreset::MediumImpact), 1);
    w.Run(1);
    EXPECT_FALSE(root);
    w.Run(2);
    EXPECT_EQ(w.money(), 4);
}

// 600 sweeps of 0.01 s take 6 s, so the checks at 5.9 s and 6.4 s lie on either side of the end.
// An even number of sweeps to and fro finishes where it began, at 0.2.
TEST(ItemObjectTest, OutlinePulseEndsAtItsMinimumAfter600Sweeps) {
    CropsWorld w;
    auto tmpl = CropsWorld::CropTemplate<Steak>("Steak", [](ItemObject& c) {
        c._outlineMin = 0.2f;
        c._outlineMax = 0.6f;
        c._outlineAnimationDuration = 0.01f;
    });
    ItemObject* crop = w.Plant(tmpl, 0, 1, Coord(0, 0));
    MaterialRef outline = w.OutlineMaterial(*crop);
    w.Run(5.9f);
    EXPECT_GT(outline->GetFloat("_OutlineWidth"), 0.0f);
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(outline->GetFloat("_OutlineWidth"), 0.2f);
    EXPECT_EQ(outline->GetColor("_OutlineColor"), crop->_outlineColor);
}

TEST(ItemObjectTest, CropWithoutOutlineKeepsWidthZero) {
    CropsWorld w;
    // Built by hand because the outline reference has to be cleared after BuildCropParts has run.
    // The crop is ready at once, so half a second would be enough for a pulse to show.
    auto tmpl = MakeTemplate("Steak", [](GameObject& root) {
        auto* crop = root.AddComponent<Steak>();
        CropsWorld::BuildCropParts(root, *crop);
        crop->_outline = nullptr;
    });
    ItemObject* crop = w.Plant(tmpl, 0, 1, Coord(0, 0));
    w.Run(0.5f);
    EXPECT_EQ(w.OutlineMaterial(*crop)->GetFloat("_OutlineWidth"), 0.0f);
}

TEST(ItemObjectTest, FallDropsTheMeshHolderThroughItsSoftBody) {
    CropsWorld w;
    auto tmpl = CropsWorld::CropTemplate<Steak>("Steak", [](ItemObject& c) {
        c._meshHolder->AddComponent<ItemSoftbody>()->_initialHeight = 3;
    });
    ItemObject* crop = w.Plant(tmpl, 10, 1, Coord(0, 0));
    auto* softbody = crop->_meshHolder->GetComponent<ItemSoftbody>();
    EXPECT_FALSE(softbody->isFlippedBefore());
    // The holder is lifted by the soft body's initial height of 3 within the call itself, so the
    // position can be checked without stepping a frame.
    crop->Fall();
    EXPECT_TRUE(softbody->isFlippedBefore());
    EXPECT_EQ(crop->_meshHolder->transform().position(), (Vector3{0, 3, 0}));
}

TEST(ItemObjectTest, DestroyedCropStopsWritingItsMaterials) {
    CropsWorld w;
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Steak>("Steak"), 10, 1, Coord(0, 0));
    MaterialRef top = w.TopMaterial(*crop);
    w.Run(1);
    w.scene->Destroy(&crop->gameObject());
    // The destruction gets one frame to take effect before the value is noted. The test's own
    // reference keeps the material readable after the crop is gone.
    w.Run(0.02f);
    float frozen = top->GetFloat("_Blend");
    w.Run(2);
    EXPECT_EQ(top->GetFloat("_Blend"), frozen);
}

// A fresh record made while crops grow: the crops keep the record they took at set-up (the
// old one stays alive for them) and the new record knows nothing of them.
TEST(ItemObjectTest, ANewRecordMidGrowthLeavesTheCropOnItsOwnRecord) {
    CropsWorld w;
    ItemObject* crop = w.Plant(CropsWorld::CropTemplate<Steak>("Steak"), 1, 4, Coord(3, 3));
    w.Run(0.5f);
    // Entry reads whichever record is current, so the last check looks into the new one. The crop
    // is halfway through its 1 s of growing here and must still ripen and accept a harvest.
    w.game->CreateNewGameData();
    w.Run(0.7f);
    ASSERT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    crop->Harvest();
    EXPECT_EQ(crop->Status(), ItemStatus::AlreadyHarvested);
    w.Run(0.1f);
    EXPECT_EQ(Entry(w, Coord(3, 3)), nullptr);
}

// A phone left on the field: a cooking crop's slow blend and its label need a few frames a
// second, not sixty; a ripe crop's pulse a third of them; a field of nothing but a harvested
// crop's leftovers none at all.
TEST(ItemObjectTest, AFieldLeftAloneAsksForFewFrames) {
    CropsWorld w;
    auto tmpl = CropsWorld::CropTemplate<Patty>(
        "Patty", [](ItemObject& c) { c._outlineAnimationDuration = 0.8f; });
    ItemObject* crop = w.Plant(tmpl, 60, 7, Coord(0, 0));
    w.Run(1);
    const double cooking = w.scene->NextWake();
    EXPECT_GE(cooking, 0.2);
    EXPECT_LE(cooking, 0.25);
    w.Run(60);
    ASSERT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    const double pulsing = w.scene->NextWake();
    EXPECT_GE(pulsing, 0.04);
    EXPECT_LE(pulsing, 0.05 + 1e-6);
    crop->Harvest();
    w.Run(5);
    EXPECT_EQ(w.scene->NextWake(), kNoWake);
}

}  // namespace
}  // namespace gf

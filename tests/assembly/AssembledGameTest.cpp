// The shipped game, assembled from content/game.json and played through the pointer path the
// headless runner uses: what a player's first minute does to the saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include "assembly/CropTemplates.h"
#include "assembly/SceneBuilder.h"
#include "content/ContentReader.h"
#include "content/SettingRules.h"
#include "core/GameController.h"
#include "core/MapCellData.h"
#include "core/PriceText.h"
#include "core/SaveLoadController.h"
#include "core/WallClock.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "crops/Ribs.h"
#include "flow/Farm.h"
#include "flow/LevelController.h"
#include "flow/Onboarding.h"
#include "flow/ProgressionAnalytics.h"
#include "flow/StarController.h"
#include "flow/UIController.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "hud/DailyOrdersPanel.h"
#include "hud/FranchisePanel.h"
#include "hud/GrowthLabel.h"
#include "hud/SlowCutHint.h"
#include "hud/TimedHint.h"
#include "hud/WelcomeBackCard.h"
#include "look/GameLooks.h"
#include "platform/camera.h"
#include "platform/draw/DrawListBuilder.h"
#include "platform/haptics.h"
#include "platform/softbody.h"
#include "platform/ui.h"
#include "script/SceneTargets.h"
#include "script/ScriptPlayer.h"
#include "support/FileBytes.h"
#include "support/RecordingPlatform.h"
#include "support/TempDataFolder.h"
#include "upgrades/DecorationOffer.h"
#include "upgrades/DecorationShown.h"
#include "upgrades/Upgrade.h"
#include "upgrades/UpgradeEffects.h"
#include "upgrades/UpgradeUI.h"
#include "upgrades/Yard.h"

namespace gf {
namespace {

class AssembledGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        content_ = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
        Boot();
    }

    void Boot() {
        scene_.reset();
        scene_ = std::make_unique<Scene>(recording_.platform());
        game_ = SceneBuilder::Load(*scene_, content_);
        for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
    }

    ScriptPlayer::Outcome Play(const std::string& text) {
        std::string error;
        auto script = PlayScript::Parse(text, "play.txt", error);
        EXPECT_TRUE(script) << error;
        ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "play.txt");
        auto outcome = player.Play(*script, -1);
        EXPECT_NE(outcome, ScriptPlayer::Outcome::Failed) << player.error();
        return outcome;
    }

    GameData& Record() { return *GameController::Instance()->GetGameData(); }

    // The canvas a widget is drawn on: its own or its nearest ancestor's.
    static const Canvas* CanvasOf(const GameObject* widget) {
        for (const Transform* t = widget ? &widget->transform() : nullptr; t; t = t->parent())
            if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
        return nullptr;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    TempDataFolder data_;
    RecordingPlatform recording_;
    GameContent content_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
};

TEST_F(AssembledGameTest, EveryCellIsOnScreenAndEveryOpenCellClearOfTheWidgets) {
    Map* map = scene_->FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    for (int r = 0; r < content_.grid.rows; ++r) {
        for (int c = 0; c < content_.grid.columns; ++c) {
            MapCell* cell = map->GetMapCellAtCoord(Coord(r, c));
            ASSERT_NE(cell, nullptr) << r << "," << c;
            Vector3 p = camera->WorldToScreenPoint(cell->transform().position());
            EXPECT_GT(p.x, 10) << r << "," << c;
            EXPECT_LT(p.x, 530) << r << "," << c;
            EXPECT_GT(p.y, 240) << r << "," << c;  // above the catalogue
            EXPECT_LT(p.y, 860) << r << "," << c;  // below the top bar
            // A plot on sale wears its price tag over its middle; open cells must be clear.
            if (cell->CellType() != CellType::Locked) {
                EXPECT_FALSE(IsPointOverUI({p.x, p.y})) << r << "," << c;
            }
        }
    }
}

// Phones are taller than the layout's 9:16 more often than not: the whole width of the field
// stays on screen, and a wider screen only adds room at the sides.
TEST_F(AssembledGameTest, EveryColumnIsOnScreenWhateverTheScreensShape) {
    Map* map = scene_->FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    const std::pair<int, int> screens[] = {{540, 960}, {540, 1169}, {540, 1300}, {720, 960}};
    for (auto [width, height] : screens) {
        Screen::SetSize(width, height);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        for (int r = 0; r < content_.grid.rows; ++r) {
            for (int c = 0; c < content_.grid.columns; ++c) {
                Vector3 p = camera->WorldToScreenPoint(
                    map->GetMapCellAtCoord(Coord(r, c))->transform().position());
                EXPECT_GT(p.x, 10) << width << "x" << height << " " << r << "," << c;
                EXPECT_LT(p.x, width - 10) << width << "x" << height << " " << r << "," << c;
                EXPECT_GT(p.y, 0) << width << "x" << height << " " << r << "," << c;
                EXPECT_LT(p.y, height) << width << "x" << height << " " << r << "," << c;
            }
        }
    }
    Screen::SetSize(540, 960);
}

TEST_F(AssembledGameTest, DraggingPattyAcrossTheHomePlotPlantsAndPays) {
    Play("select Patty\ndrag-cells 0,0 0,2\n");
    EXPECT_EQ(Record().ItemObjects->Count(), 3);
    EXPECT_EQ(Record().money, 0);
    Map* map = scene_->FindObjectOfType<Map>();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(map->GetMapCellAtCoord(Coord(0, c))->CellType(), CellType::Filled) << c;
}

TEST_F(AssembledGameTest, ARipePattyHarvestedByPressPaysAfterTheBurst) {
    Play("select Patty\ndrag-cells 0,0\nwait 7\npress-cell 0,0\nwait 3\n");
    EXPECT_EQ(Record().ItemObjects->Count(), 0);
    // 15 - 5 for the patty + 9 for the harvest.
    EXPECT_EQ(Record().money, 19);
    EXPECT_EQ(scene_->FindObjectOfType<Map>()->GetMapCellAtCoord(Coord(0, 0))->CellType(),
              CellType::Empty);
}

// Every number setting at the least the file may give it (no icons but one in the burst, no
// outline, the slowest clock, ...) still plays: a patty planted and harvested pays.
TEST_F(AssembledGameTest, EveryNumberSettingAtItsLeastStillPlaysAndPays) {
    for (const SettingRule& rule : kSettingRules) {
        if (rule.kind != SettingKind::Int && rule.kind != SettingKind::Float) continue;
        nlohmann::json& at = content_.settings[std::string(rule.component)][std::string(rule.key)];
        at = rule.kind == SettingKind::Int ? nlohmann::json(static_cast<int>(rule.min))
                                           : nlohmann::json(rule.min);
    }
    // Read back through the checks, as the file would be.
    nlohmann::json doc =
        nlohmann::json::parse(ReadFileBytes(GRILLFIELD_SOURCE_DIR "/content/game.json"));
    for (const auto& [component, values] : content_.settings) doc["settings"][component] = values;
    content_ = ContentReader::ReadText(doc.dump(), "content/game.json");
    Boot();
    const int before = Record().money;
    // At the slowest time scale the patty's 6 s are 0.6 s.
    Play("select Patty\ndrag-cells 0,0\nwait 30\npress-cell 0,0\nwait 30\n");
    EXPECT_EQ(Record().ItemObjects->Count(), 0);
    EXPECT_EQ(Record().money, before - 5 + 9);
}

TEST_F(AssembledGameTest, ARestartBringsTheCropBackWithItsTime) {
    Play("select Patty\ndrag-cells 0,0\nwait 2\nquit\n");
    scene_->Quit();
    Boot();
    ASSERT_EQ(Record().ItemObjects->Count(), 1);
    auto* crop = scene_->FindObjectOfType<ItemObject>();
    ASSERT_NE(crop, nullptr);
    EXPECT_GT(crop->TimeElapsed(), 1.9f);
    EXPECT_EQ(crop->StartCell(), Coord(0, 0));
}

// Filling a plot bursts the bonus over each of its cells once; a start that brings the full
// plot back from the save lights the bonus glow again but bursts nothing.
TEST_F(AssembledGameTest, AFullPlotBurstsItsBonusWhenFilledNotAtEveryStart) {
    auto bursts = [&] {
        int n = 0;
        for (ParticleSystem* ps : scene_->FindObjectsOfType<ParticleSystem>())
            if (ps->gameObject().name == "BonusBurst") ++n;
        return n;
    };
    Record().money = 1000;
    GameController::Instance()->AddMoney(0);
    Play("select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\n");
    EXPECT_EQ(bursts(), 9);
    Play("wait 0.2\nquit\n");
    scene_->Quit();
    Boot();
    for (int frame = 0; frame < 5; ++frame) scene_->Step(kFrame);
    ASSERT_EQ(Record().ItemObjects->Count(), 9);
    EXPECT_EQ(bursts(), 0);
    Map* map = scene_->FindObjectOfType<Map>();
    ParticleSystem* glow = map->GetMapCellAtCoord(Coord(1, 1))->_bonusParticleParent.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->IsPlaying()) << "the bonus still shows";
}

// A player left with an empty field and too little for the cheapest cut is topped up, and
// told so for a moment under the counter.
TEST_F(AssembledGameTest, TheTopUpSaysSoUnderTheCounter) {
    Text* hint = game_->topUpHint.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->enabled());
    Record().money = 2;
    GameController::Instance()->AddMoney(0);
    const int cheapest = game_->catalogue->GetCheapestItemPrice();
    ASSERT_EQ(Record().money, cheapest);
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(hint->text, "a little help: +" + PriceText::GetText(cheapest - 2));
    for (int frame = 0; frame < 200; ++frame) scene_->Step(kFrame);
    EXPECT_FALSE(hint->enabled()) << "it goes by itself";
}

// A planted crop drops through the soft-body solver and then sleeps; one brought back from the
// save rests where it is and never joins the solver at all.
TEST_F(AssembledGameTest, OnlyADroppingCropIsInTheSoftBodySolver) {
    auto simulated = [&] {
        auto* crop = scene_->FindObjectOfType<ItemObject>();
        auto* actor =
            crop ? crop->gameObject().GetComponentInChildren<SoftbodyActor>(true) : nullptr;
        EXPECT_NE(actor, nullptr);
        return actor && actor->isActiveAndEnabled();
    };
    Play("select Patty\ndrag-cells 0,0\nwait 0.2\n");
    EXPECT_TRUE(simulated());
    Play("wait 4\n");
    EXPECT_FALSE(simulated());
    Play("quit\n");
    scene_->Quit();
    Boot();
    EXPECT_FALSE(simulated());
    Play("wait 1\n");
    EXPECT_FALSE(simulated());
}

TEST_F(AssembledGameTest, TheNextPlotIsBoughtThroughItsPriceTag) {
    const int money = content_.grid.prices[1] + 40;
    Record().money = money;
    GameController::Instance()->AddMoney(0);
    Play("buy-plot\n");
    EXPECT_EQ(Record().money, money - content_.grid.prices[1]);
    Map* map = scene_->FindObjectOfType<Map>();
    EXPECT_EQ(map->GetMapCellAtCoord(Coord(0, 3))->CellType(), CellType::Empty);
    // The confetti bursts over the plot bought (its cells' middle), not over the field's.
    Vector3 middle{};
    for (int r = 0; r < 3; ++r)
        for (int c = 3; c < 6; ++c)
            middle = middle + map->GetMapCellAtCoord(Coord(r, c))->transform().position() / 9.0f;
    GameObject* confetti = scene_->Find("AreaBuyEffect");
    ASSERT_NE(confetti, nullptr);
    EXPECT_NEAR(confetti->transform().position().x, middle.x, 0.01f);
    EXPECT_NEAR(confetti->transform().position().z, middle.z, 0.01f);
}

// What the money does not reach is drawn out of use, and a tap on it is answered: the widget
// shakes and comes back to rest, the "no" sound plays and a light haptic goes off, and
// nothing is bought or picked.
TEST_F(AssembledGameTest, ATapTheMoneyDoesNotReachShakesSaysNoAndBuzzes) {
    struct Case {
        const char* script;
        const char* widget;
    };
    const std::string upgrade = "Buy" + content_.upgrades.front().type;
    const Case cases[] = {{"buy-plot\n", "Unlock East Plot"},
                          {"select Stick\n", "Stick"},
                          {"tap-ui UpgradesButton\nwait 1\ntap-ui BUY\n", "BUY"}};
    for (const Case& c : cases) {
        std::string script = c.script, widget = c.widget;
        if (widget == "BUY") {
            widget = upgrade;
            script.replace(script.find("BUY"), 3, upgrade);
        }
        GameObject* target = nullptr;
        for (Button* b : scene_->FindObjectsOfType<Button>())
            if (b->gameObject().name == widget) target = &b->gameObject();
        ASSERT_NE(target, nullptr) << widget;
        // Out of use, and drawn so: darker than it is when it can be used (a card by its
        // picture, on the background it has for a cut out of reach).
        Transform* picture = target->transform().Find("Picture");
        const Color shown =
            (picture ? &picture->gameObject() : target)->GetComponent<Image>()->color;
        EXPECT_LT(shown.r + shown.g + shown.b, 2.0f) << widget;

        const int money = Record().money;
        const float rest = target->transform().localPosition().x;
        recording_.audio->Clear();
        recording_.haptics->Clear();
        Play(script);
        float furthest = 0;
        for (int frame = 0; frame < 8; ++frame) {
            scene_->Step(kFrame);
            furthest = std::max(furthest, std::fabs(target->transform().localPosition().x - rest));
        }
        EXPECT_GT(furthest, 2) << widget << " shakes";
        for (int frame = 0; frame < 30; ++frame) scene_->Step(kFrame);
        EXPECT_FLOAT_EQ(target->transform().localPosition().x, rest) << widget << " comes back";
        auto played = recording_.audio->PlayedClips();
        EXPECT_EQ(std::count(played.begin(), played.end(), "no"), 1) << widget;
        auto presets = recording_.haptics->Presets();
        EXPECT_EQ(std::count(presets.begin(), presets.end(), HapticPreset::LightImpact), 1)
            << widget;
        EXPECT_EQ(Record().money, money) << widget;
        Play("tap-ui CloseUpgrades\nwait 1\n");
    }
    auto* stick = scene_->Find("Stick");
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->GetComponent<Item>()->_itemController->SelectedItem(), nullptr);

    // With the money there, the same widgets are pressable and drawn at full colour.
    GameController::Instance()->AddMoney(10000000);
    scene_->Step(kFrame);
    for (const std::string& name : {std::string("Unlock East Plot"), upgrade}) {
        for (Button* b : scene_->FindObjectsOfType<Button>()) {
            if (b->gameObject().name != name) continue;
            EXPECT_TRUE(b->CanClick()) << name;
            const Color c = b->GetComponent<Image>()->color;
            EXPECT_GT(c.r + c.g + c.b, 1.3f) << name;
            EXPECT_GT(c.g, c.r + 0.2f) << name << " is green, not blank white";
        }
    }
}

// Money that comes in is counted up on the counter, money spent shows at once; a harvest's
// earning is drawn with a dark rim so it reads over the grill and the coins.
TEST_F(AssembledGameTest, TheCounterRollsUpToWhatCameInAndTheEarningHasARim) {
    Text* counter = game_->money.get();
    ASSERT_NE(counter, nullptr);
    auto shown = [&] { return counter->text; };
    ASSERT_EQ(shown(), PriceText::GetText(Record().money));
    const int before = Record().money;
    GameController::Instance()->AddMoney(400);
    scene_->Step(kFrame);
    EXPECT_NE(shown(), PriceText::GetText(before)) << "it starts counting at once";
    EXPECT_NE(shown(), PriceText::GetText(before + 400)) << "and does not jump";
    for (int frame = 0; frame < 60; ++frame) scene_->Step(kFrame);
    EXPECT_EQ(shown(), PriceText::GetText(before + 400));
    GameController::Instance()->SpendMoney(250);
    scene_->Step(kFrame);
    EXPECT_EQ(shown(), PriceText::GetText(before + 150));

    Play("select Patty\npress-cell 0,0\n");
    bool rimmed = false;
    for (ItemObject* crop : scene_->FindObjectsOfType<ItemObject>())
        rimmed = crop->_earningText && crop->_earningText->outline.a > 0.5f;
    EXPECT_TRUE(rimmed);
}

// A planted crop says how long it has left while it cooks and READY for as long as it is
// ripe, well past the end of the ready pulse.
TEST_F(AssembledGameTest, ACropShowsItsTimeLeftThenReadyForAsLongAsItIsRipe) {
    const std::pair<float, const char*> times[] = {
        {0.2f, "1s"},  {7, "7s"},         {59.5f, "1:00"},   {60, "1:00"},      {61, "1:01"},
        {125, "2:05"}, {3600, "1:00:00"}, {3601, "1:00:01"}, {7199, "1:59:59"}, {28800, "8:00:00"}};
    for (auto [seconds, text] : times) EXPECT_EQ(GrowthLabel::TimeLeftText(seconds), text);

    Play("select Patty\npress-cell 0,0\nwait 1\n");
    ItemObject* crop = scene_->FindObjectOfType<ItemObject>();
    ASSERT_NE(crop, nullptr);
    Text* label = crop->gameObject().GetComponentInChildren<GrowthLabel>()->label.get();
    ASSERT_NE(label, nullptr);
    const float left = crop->GrowingTime() - crop->TimeElapsed();
    EXPECT_EQ(label->text, GrowthLabel::TimeLeftText(left));
    Play("wait " + std::to_string(left + 0.5f) + "\n");
    EXPECT_EQ(label->text, "READY");
    // Long after the outline's 600 sweeps the crop still says so.
    Play("wait 700\n");
    ASSERT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_EQ(label->text, "READY");
}

// The sound and haptic switches in the top bar: each press flips the saved switch, and the icon
// shows the state the press left, also after a restart.
struct ToggleCase {
    const char* button;
    bool GameData::*muted;
    const char* icon;  // its sprite while on; "Off" is added while off
};

// The card, the price tag and the upgrade row answer one contract: each says whether a tap
// would be taken, and a tap that is not taken is told once, by the thing itself, whose widgets
// (the shake, the dimmed look) only listen.
TEST_F(AssembledGameTest, TheCardTheTagAndTheRowAnswerOneUsableContract) {
    const std::string upgrade = content_.upgrades.front().type;
    struct Case {
        std::string script;
        Usable* usable;
    };
    GameObject* row = nullptr;
    for (Upgrade<float>* u : scene_->FindObjectsOfType<Upgrade<float>>())
        if (u->gameObject().name == upgrade) row = &u->gameObject();
    ASSERT_NE(row, nullptr);
    auto* plot = scene_->Find("East Plot");
    ASSERT_NE(plot, nullptr);
    const Case cases[] = {
        {"select Stick\n", scene_->Find("Stick")->GetComponent<Item>()},
        {"buy-plot\n", plot->GetComponent<MapCellGroup>()},
        {"tap-ui UpgradesButton\nwait 1\ntap-ui Buy" + upgrade + "\ntap-ui CloseUpgrades\nwait 1\n",
         row->GetComponent<Upgrade<float>>()}};
    int refused[3] = {0, 0, 0};
    int changed[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cases[i].usable, nullptr) << cases[i].script;
        cases[i].usable->onRefused.AddListener([&refused, i] { ++refused[i]; });
        cases[i].usable->onUsableChanged.AddListener([&changed, i] { ++changed[i]; });
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cases[i].usable->IsUsable()) << cases[i].script;
        Play(cases[i].script);
        EXPECT_EQ(refused[0] + refused[1] + refused[2], i + 1) << cases[i].script;
        EXPECT_EQ(refused[i], 1) << cases[i].script;
    }
    const int changedBefore[3] = {changed[0], changed[1], changed[2]};
    // The widgets follow the answer only through the event, so the money that flips it raises
    // it on each of the three.
    GameController::Instance()->AddMoney(10000000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(changed[i], changedBefore[i]) << cases[i].script;
        EXPECT_TRUE(cases[i].usable->IsUsable()) << cases[i].script;
    }
    scene_->Step(kFrame);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cases[i].usable->IsUsable()) << cases[i].script;
        Play(cases[i].script);
        EXPECT_EQ(refused[i], 1) << cases[i].script << " taken, not refused";
    }
}

// Every card's picture asks for its cut drawn from the cut's own mesh and colours, part cooked,
// lying across the card; its sprite stays for a renderer that cannot draw the picture.
TEST_F(AssembledGameTest, EveryCardsPictureAsksForItsCutDrawnFromItsMesh) {
    ASSERT_EQ(game_->entries.size(), content_.crops.size());
    for (std::size_t i = 0; i < content_.crops.size(); ++i) {
        const CropContent& crop = content_.crops[i];
        SCOPED_TRACE(crop.name);
        Item* item = game_->entries[i].get();
        ASSERT_NE(item, nullptr);
        Transform* at = item->transform().Find("Picture");
        ASSERT_NE(at, nullptr);
        const Image* picture = at->gameObject().GetComponent<Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sprite, "Crop" + crop.name);
        ASSERT_NE(picture->icon, nullptr);
        const MeshIcon& icon = *picture->icon;
        EXPECT_EQ(icon.mesh, crop.look.mesh);
        ASSERT_GE(icon.materials.size(), 3u);
        const Material& top = *icon.materials[0];
        EXPECT_EQ(top.shading, Shading::Hatched);
        EXPECT_EQ(top.color(), crop.look.raw);
        EXPECT_EQ(top.GetColor(Material::kBlendColor), crop.look.cooked);
        EXPECT_GT(top.GetFloat(Material::kBlend), 0.3f) << "browned, with grill marks";
        EXPECT_LT(top.GetFloat(Material::kBlend), 0.9f) << "the meat still reads";
        const Vector3 body = CropBodySize(crop, content_.grid);
        EXPECT_FLOAT_EQ(icon.size.x, std::max(body.x, body.z));
        EXPECT_FLOAT_EQ(icon.size.y, body.y);
        EXPECT_FLOAT_EQ(icon.size.z, std::min(body.x, body.z));
    }
}

// Drawn by a renderer that keeps an icon atlas, the first frame asks for the shown cuts' pictures,
// each once, and every card in the bar's view shows its picture from the atlas, all in one run:
// one call for the pictures, whatever the number of cards. Without an atlas the cards show their
// sprites.
TEST_F(AssembledGameTest, TheBarsPicturesComeFromTheAtlasInOneRun) {
    GameObject* view = scene_->Find("Catalogue");
    ASSERT_NE(view, nullptr);
    Vector2 viewMin, viewMax;
    view->GetComponent<RectTransform>()->GetWorldRect(viewMin, viewMax);
    std::size_t shown = 0, inView = 0;
    for (const Ref<Item>& item : game_->entries) {
        if (!item || !item->gameObject().activeInHierarchy()) continue;
        ++shown;
        Vector2 min, max;
        item->transform().Find("Picture")->gameObject().GetComponent<RectTransform>()->GetWorldRect(
            min, max);
        if (min.x < viewMax.x && viewMin.x < max.x) ++inView;
    }
    ASSERT_GT(inView, 2u);
    std::size_t spriteRuns = 0;
    for (const bool atlas : {false, true}) {
        SCOPED_TRACE(atlas ? "atlas" : "none");
        DrawListBuilder builder(GameLooks::Instance());
        builder.LoadFont(GRILLFIELD_SOURCE_DIR "/content/fonts/DejaVuSans-Bold.ttf");
        if (atlas) builder.KeepIconAtlas();
        DrawList list;
        builder.Build(*scene_, list);
        EXPECT_EQ(list.icons.size(), atlas ? shown : 0u);
        std::size_t runs = 0, pictures = 0;
        for (const UiRun& run : list.uiRuns)
            if (run.kind == UiKind::Icon) {
                ++runs;
                pictures += run.count / 6;
            }
        EXPECT_EQ(pictures, atlas ? inView : 0u);
        if (!atlas) {
            spriteRuns = list.uiRuns.size();
            continue;
        }
        EXPECT_EQ(runs, 1u);
        EXPECT_LE(list.uiRuns.size(), spriteRuns + 1);
    }
}

class AssembledToggleTest : public AssembledGameTest,
                            public ::testing::WithParamInterface<ToggleCase> {
  protected:
    Color Icon() {
        for (Button* b : scene_->FindObjectsOfType<Button>())
            if (b->gameObject().name == GetParam().button) return b->GetComponent<Image>()->color;
        ADD_FAILURE() << "no button " << GetParam().button;
        return {};
    }
    std::string Sprite() {
        for (Button* b : scene_->FindObjectsOfType<Button>())
            if (b->gameObject().name == GetParam().button) return b->GetComponent<Image>()->sprite;
        return "";
    }
};

TEST_P(AssembledToggleTest, APressFlipsTheSwitchAndItsIcon) {
    const std::string tap = std::string("tap-ui ") + GetParam().button + "\n";
    const std::string on = GetParam().icon, off = on + "Off";
    EXPECT_EQ(Icon(), UIController::kIconOnColor);
    EXPECT_EQ(Sprite(), on);
    Play(tap);
    EXPECT_TRUE(Record().*GetParam().muted);
    EXPECT_EQ(Icon(), UIController::kIconOffColor);
    EXPECT_EQ(Sprite(), off);

    scene_->Quit();
    Boot();
    EXPECT_TRUE(Record().*GetParam().muted);
    EXPECT_EQ(Icon(), UIController::kIconOffColor);
    EXPECT_EQ(Sprite(), off);

    Play(tap);
    EXPECT_FALSE(Record().*GetParam().muted);
    EXPECT_EQ(Icon(), UIController::kIconOnColor);
    EXPECT_EQ(Sprite(), on);
}

INSTANTIATE_TEST_SUITE_P(
    AssembledGameTest, AssembledToggleTest,
    ::testing::Values(ToggleCase{"SoundToggle", &GameData::audioMuted, "IconSound"},
                      ToggleCase{"HapticToggle", &GameData::hapticMuted, "IconHaptic"}),
    [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST_F(AssembledGameTest, ACropsBodySitsOverTheMiddleOfItsFootprint) {
    content_.levels[0].crops.clear();  // the first farm sells every kind here
    Boot();
    // Through the game, so the price tag hears of it.
    GameController::Instance()->AddMoney(content_.grid.prices[1] + 1000 - Record().money);
    Play("wait 0.3\nbuy-plot\nwait 0.3\n");
    // Ribs run down two rows, a skewer along three columns.
    Play("select Ribs\npress-cell 0,0\nselect Stick\npress-cell 0,1\nwait 4\n");
    Map* map = scene_->FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    auto middle = [&](std::initializer_list<Coord> cells) {
        Vector3 sum{};
        for (Coord c : cells) sum += map->GetMapCellAtCoord(c)->transform().position();
        return sum / static_cast<float>(cells.size());
    };
    std::vector<ItemObject*> crops = scene_->FindObjectsOfType<ItemObject>();
    ASSERT_EQ(crops.size(), 2u);
    for (ItemObject* crop : crops) {
        const bool ribs = crop->gameObject().GetComponent<Ribs>() != nullptr;
        Vector3 want = ribs ? middle({Coord(0, 0), Coord(1, 0)})
                            : middle({Coord(0, 1), Coord(0, 2), Coord(0, 3)});
        Vector3 body = crop->_meshHolder->transform().position();
        EXPECT_NEAR(body.x, want.x, 0.05f) << (ribs ? "ribs" : "skewer");
        EXPECT_NEAR(body.z, want.z, 0.05f) << (ribs ? "ribs" : "skewer");
    }
}

TEST_F(AssembledGameTest, AfterFrameHookRunsEveryFrameAndCanEndThePlay) {
    std::string error;
    auto script = PlayScript::Parse("wait 1\nquit\n", "play.txt", error);
    ASSERT_TRUE(script) << error;
    ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "play.txt");
    long long seen = 0, frameAtHook = -1;
    player.afterFrame = [&] {
        ++seen;
        frameAtHook = scene_->frameCount();
        return seen < 5;
    };
    const long long before = scene_->frameCount();
    EXPECT_EQ(player.Play(*script, -1), ScriptPlayer::Outcome::FrameLimit);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(player.framesRun(), 5);
    EXPECT_EQ(frameAtHook, before + 5);  // the hook sees the frame it follows
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Every upgrade changes play: the home plot full of patties, planted after every tier of one
// upgrade was bought and the game restarted (so the effect comes from the saved tier), ripens
// and pays as that upgrade's top tier says, and differently from the same planting at tier 0.
class AssembledUpgradeTest : public AssembledGameTest,
                             public ::testing::WithParamInterface<const char*> {
  protected:
    const UpgradeContent& Upgrade() const {
        for (const UpgradeContent& u : content_.upgrades)
            if (u.type == GetParam()) return u;
        throw std::runtime_error(std::string("the shipped game has no ") + GetParam());
    }

    void BuyEveryTier() {
        Record().money = 100000000;
        GameController::Instance()->AddMoney(0);
        std::string script = "tap-ui UpgradesButton\nwait 1\n";
        for (std::size_t i = 1; i < Upgrade().tiers.size(); ++i)
            script += "tap-ui Buy" + Upgrade().type + "\n";
        Play(script + "tap-ui CloseUpgrades\nwait 1\nquit\n");
        EXPECT_EQ(*Record().UpgradeData->Find(Upgrade().type),
                  static_cast<int>(Upgrade().tiers.size()) - 1);
        scene_->Quit();
        Boot();
    }

    struct Harvest {
        float secondsToRipe = 0;
        int paid = 0;
    };
    // Fills the home plot with patties, waits for the first to ripen and harvests it.
    Harvest PlantAndHarvest() {
        Record().money = 1000;
        GameController::Instance()->AddMoney(0);
        Play("select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\n");
        ItemObject* first = nullptr;
        for (ItemObject* crop : scene_->FindObjectsOfType<ItemObject>())
            if (crop->StartCell() == Coord(0, 0)) first = crop;
        EXPECT_NE(first, nullptr);
        Harvest h;
        Ref<ItemObject> watched = first;
        if (first) h.secondsToRipe = first->TimeElapsed();  // the drag went on after it was planted
        while (watched && watched->Status() != ItemStatus::ReadyForHarvest &&
               h.secondsToRipe < 60) {
            scene_->Step(kFrame);
            h.secondsToRipe += kFrame;
        }
        const int before = Record().money;
        Play("press-cell 0,0\nwait 3\n");
        h.paid = Record().money - before;
        return h;
    }
};

TEST_P(AssembledUpgradeTest, TheTopTierRipensOrPaysAsItSays) {
    // The shipped patty cooks 6 s and earns $9; a full plot pays x1.5 at tier 0. At the top
    // tiers: cooking x1.725 (3.48 s), sauce x1.973 ($18 before the bonus, $27 with it), bonus
    // x2.262 ($21).
    const Harvest want0{6, 14};
    const std::map<std::string, Harvest> top = {{"CookingSpeedUpgrade", {3.48f, 14}},
                                                {"EarningsUpgrade", {6, 27}},
                                                {"FullPlotBonusUpgrade", {6, 21}}};
    const Harvest wantTop = top.at(GetParam());

    const Harvest at0 = PlantAndHarvest();
    EXPECT_NEAR(at0.secondsToRipe, want0.secondsToRipe, 0.05f);
    EXPECT_EQ(at0.paid, want0.paid);

    // The first run's crops still cover the plot: the second starts from a new record.
    scene_->FindObjectOfType<GameController>()->autoSave = false;
    scene_->Quit();
    SaveLoadController::RemoveGameData();
    Boot();
    BuyEveryTier();
    // The row says what the owned top tier gives, and offers nothing further.
    for (UpgradeUI* row : scene_->FindObjectsOfType<UpgradeUI>()) {
        if (row->gameObject().name != Upgrade().type) continue;
        ASSERT_NE(row->EffectText(), nullptr);
        EXPECT_EQ(row->EffectText()->text.rfind("Now: ", 0), 0u) << row->EffectText()->text;
        EXPECT_EQ(row->EffectText()->text.find("Next"), std::string::npos);
        EXPECT_EQ(row->BuyText()->text, "MAX");
    }
    const Harvest atTop = PlantAndHarvest();
    EXPECT_NEAR(atTop.secondsToRipe, wantTop.secondsToRipe, 0.05f);
    EXPECT_EQ(atTop.paid, wantTop.paid);
    EXPECT_TRUE(atTop.secondsToRipe < at0.secondsToRipe - 0.5f || atTop.paid > at0.paid)
        << "the top tier of " << GetParam() << " changes nothing";
}

INSTANTIATE_TEST_SUITE_P(AssembledGameTest, AssembledUpgradeTest,
                         ::testing::Values("CookingSpeedUpgrade", "EarningsUpgrade",
                                           "FullPlotBonusUpgrade"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Farms to finish: the last plot bought completes the level, the win screen rates the time
// played on the farm, and "continue" moves on to the next, larger farm.
class AssembledFarmTest : public AssembledGameTest {
  protected:
    const LevelContent& Level(int index) const {
        return content_.levels[static_cast<std::size_t>(index)];
    }
    int PlotsForSale(int level) const {
        int count = 0;
        for (const PlotContent& plot : Level(level).grid.plots) count += plot.initiallyLocked;
        return count;
    }
    void Rich() {
        Record().money = 50000000;
        GameController::Instance()->AddMoney(0);
    }
    void BuyEveryPlot(int level) {
        std::string script;
        for (int i = 0; i < PlotsForSale(level); ++i) script += "buy-plot\nwait 0.3\n";
        Play(script + "wait 2\n");
    }
    bool WinScreenShown() {
        GameObject* win = scene_->Find("WinScreen");
        return win != nullptr && win->activeInHierarchy();
    }
    int FilledStars() {
        int filled = 0;
        for (const Ref<Star>& star : StarController::Instance()->_stars)
            filled += star && star->_fill->activeSelf();
        return filled;
    }
    void Restart() {
        Play("quit\n");
        scene_->Quit();
        Boot();
    }
    std::vector<std::string> KindsOnSale() {
        std::vector<std::string> kinds;
        for (Item* entry : scene_->FindObjectsOfType<Item>())
            kinds.push_back(entry->ItemObjectTemplate->name);
        return kinds;
    }
};

TEST_F(AssembledFarmTest, TheShippedFarmsGrowOneAfterAnother) {
    ASSERT_GE(content_.levels.size(), 3u);
    for (std::size_t i = 1; i < content_.levels.size(); ++i) {
        const GridContent& before = content_.levels[i - 1].grid;
        const GridContent& now = content_.levels[i].grid;
        EXPECT_GT(now.rows * now.columns, before.rows * before.columns) << i;
        EXPECT_GE(now.plots.size(), before.plots.size()) << i;
        EXPECT_GT(content_.levels[i].crops.empty() ? content_.crops.size()
                                                   : content_.levels[i].crops.size(),
                  content_.levels[i - 1].crops.size())
            << i;
    }
}

TEST_F(AssembledFarmTest, TheLastPlotFinishesTheFarmWithStarsForTheTimePlayed) {
    const std::vector<int>& stars = Level(0).starSeconds;
    ASSERT_EQ(stars.size(), 2u);
    const std::pair<int, int> cases[] = {
        {0, 3}, {stars[0] - 5, 3}, {stars[0] + 1, 2}, {stars[1] + 1, 1}};
    for (auto [played, want] : cases) {
        SCOPED_TRACE(played);
        scene_->FindObjectOfType<GameController>()->autoSave = false;
        scene_->Quit();
        SaveLoadController::RemoveGameData();
        Boot();
        Record().stage = played;
        Restart();  // the farm's clock comes from the record
        Rich();
        for (int i = 0; i + 1 < PlotsForSale(0); ++i) Play("buy-plot\nwait 0.3\n");
        EXPECT_FALSE(WinScreenShown());
        EXPECT_TRUE(GameController::Instance()->isGameStarted);
        Play("buy-plot\nwait 3\n");
        EXPECT_TRUE(WinScreenShown());
        EXPECT_FALSE(GameController::Instance()->isGameStarted);
        EXPECT_EQ(FilledStars(), want);
        // The screen says how long the farm took, by the farm's own clock.
        Farm* farm = scene_->FindObjectOfType<Farm>();
        ASSERT_NE(farm, nullptr);
        EXPECT_GE(farm->SecondsPlayed(), static_cast<float>(played));
        GameObject* line = scene_->Find("FinishTime");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetComponent<Text>()->text, Farm::FinishTimeText(farm->SecondsPlayed()));
    }
}

TEST_F(AssembledFarmTest, ContinueMovesOnWithMoneyAndUpgradesAndPaysWhatIsRipeAndTheLevelsMoney) {
    Rich();
    Play(
        "tap-ui UpgradesButton\nwait 1\ntap-ui BuyEarningsUpgrade\ntap-ui CloseUpgrades\nwait 1\n");
    Play("select Patty\ndrag-cells 0,0 0,1\n");
    Play("wait " + std::to_string(content_.FindCrop("Patty")->growingTime + 1) + "\n");
    // Patty is still picked: this one is still cooking when the farm is left.
    Play("drag-cells 1,0\n");
    ASSERT_EQ(Record().ItemObjects->Count(), 3);
    ProgressionAnalytics::Instance()->muteInDebug = false;
    BuyEveryPlot(0);
    ASSERT_TRUE(WinScreenShown());
    EXPECT_EQ(Record().levelEndEventLevels->Count(), 1);

    int ripe = 0, cooking = 0;
    for (ItemObject* crop : scene_->FindObjectsOfType<ItemObject>()) {
        if (crop->Status() == ItemStatus::ReadyForHarvest) ripe += crop->HarvestAmount();
        cooking += crop->Status() == ItemStatus::Growing;
    }
    // Two ripe patties at the first sauce tier (x1.1): $10 each; the third is paid nothing.
    EXPECT_EQ(ripe, 20);
    EXPECT_EQ(cooking, 1);
    const int money = Record().money;
    // The new farm starts with its level's amount besides.
    const auto& perLevel = content_.moneyPerLevel;
    const int levelMoney = perLevel[std::min<std::size_t>(1, perLevel.size() - 1)];
    EXPECT_GT(levelMoney, 0);
    Play("tap-ui ContinueButton\nwait 3\n");

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "moved on" : "restarted");
        EXPECT_EQ(Record().level, 1);
        EXPECT_EQ(Record().money, money + ripe + levelMoney);
        EXPECT_EQ(*Record().UpgradeData->Find("EarningsUpgrade"), 1);
        EXPECT_FALSE(WinScreenShown());
        EXPECT_TRUE(GameController::Instance()->isGameStarted);
        // The new farm's field, with nothing of the last one on it.
        Map* map = scene_->FindObjectOfType<Map>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->RowLimit() + 1, Level(1).grid.rows);
        EXPECT_EQ(map->ColumnLimit() + 1, Level(1).grid.columns);
        EXPECT_EQ(scene_->FindObjectsOfType<ItemObject>().size(), 0u);
        EXPECT_EQ(Record().ItemObjects->Count(), 0);
        for (const auto& entry : *Record().MapCells)
            EXPECT_NE(entry.value->CellType, CellType::Filled);
        EXPECT_EQ(map->GetNextMapCellGroup(), map->_cellGroups[1].get());
        EXPECT_EQ(KindsOnSale(), Level(1).crops);
        if (run == 0) {
            EXPECT_EQ(Record().levelStartEventLevels->Contains(2), true);
            Restart();
        }
    }
    // The catalogue plants on the new field.
    const int before = Record().money;
    Play("select Patty\ndrag-cells 0,0\n");
    EXPECT_EQ(Record().ItemObjects->Count(), 1);
    EXPECT_EQ(Record().money, before - content_.FindCrop("Patty")->price);
}

// The bonuses kept for a farm's crops go with the farm, in the frame it is left: the save
// written then holds none of them.
TEST_F(AssembledFarmTest, LeavingAFarmDropsItsCropsKeptBonuses) {
    content_.settings["UIController"]["fadeOnComplete"] = false;
    Boot();
    Rich();
    Play("select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\n");
    const GameExtras& extras = GameController::Instance()->Extras();
    ASSERT_EQ(extras.cropBonuses.size(), 9u);
    EXPECT_EQ(extras.KeptCropBonus(0, Coord(1, 1)), 1.5f);
    Play("buy-plot\nwait 0.3\nbuy-plot\nwait 0.3\nbuy-plot\nwait 2\n");
    ASSERT_TRUE(WinScreenShown());
    Play("tap-ui ContinueButton\n");
    EXPECT_EQ(Record().level, 1);
    EXPECT_TRUE(GameController::Instance()->Extras().cropBonuses.empty());
}

// Without the fade, "continue" leaves the farm in the frame of the tap, before the crops'
// own update: a growing crop must not write itself back into the record the farm cleared,
// nor come back on the next farm with its cells bought.
TEST_F(AssembledFarmTest, LeavingWithoutTheFadeTakesNoCropAlong) {
    content_.settings["UIController"]["fadeOnComplete"] = false;
    Boot();
    Rich();
    ASSERT_EQ(PlotsForSale(0), 3);
    Play("buy-plot\nwait 0.3\nbuy-plot\nwait 0.3\n");  // the east and the south plot
    Play("select Patty\ndrag-cells 3,0 3,2\n");
    ASSERT_EQ(Record().ItemObjects->Count(), 3);
    Play("buy-plot\nwait 2\n");
    ASSERT_TRUE(WinScreenShown());
    Play("tap-ui ContinueButton\n");
    EXPECT_EQ(Record().level, 1);
    EXPECT_EQ(Record().ItemObjects->Count(), 0);
    Play("wait 1\n");
    EXPECT_EQ(Record().ItemObjects->Count(), 0);
    EXPECT_EQ(scene_->FindObjectsOfType<ItemObject>().size(), 0u);
    Restart();
    EXPECT_EQ(Record().ItemObjects->Count(), 0);
    EXPECT_EQ(scene_->FindObjectsOfType<ItemObject>().size(), 0u);
    // Those cells lie in a plot of the new farm that is still for sale.
    Map* map = scene_->FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(map->GetMapCellAtCoord(Coord(3, c))->CellType(), CellType::Locked) << c;
    EXPECT_EQ(map->GetNextMapCellGroup(), map->_cellGroups[1].get());
}

TEST_F(AssembledFarmTest, AGameClosedOnTheWinScreenOpensOnIt) {
    Rich();
    BuyEveryPlot(0);
    ASSERT_TRUE(WinScreenShown());
    Restart();
    Play("wait 2\n");
    EXPECT_TRUE(WinScreenShown());
    EXPECT_EQ(Record().level, 0);
    Play("tap-ui ContinueButton\nwait 3\n");
    EXPECT_EQ(Record().level, 1);
    EXPECT_FALSE(WinScreenShown());
}

// The endless farm is never left, so a record past it comes from elsewhere (an old build, a
// hand-mended file): it plays the endless farm with its cells, not the first farm with the
// endless farm's cells read as that one's plots.
TEST_F(AssembledFarmTest, ASavedLevelPastTheLastFarmPlaysTheLastFarm) {
    const int last = static_cast<int>(content_.levels.size()) - 1;
    ASSERT_TRUE(Level(last).endless);
    for (int saved : {last + 1, last + 9}) {
        SCOPED_TRACE(saved);
        Record().level = saved;
        Record().MapCells->Clear();
        Record().MapCells->Set(Coord(0, 4), std::make_shared<MapCellData>(CellType::Empty));
        Record().MapCells->Set(Coord(11, 11), std::make_shared<MapCellData>(CellType::Locked));
        Restart();
        EXPECT_EQ(Record().level, last);
        Map* map = scene_->FindObjectOfType<Map>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->RowLimit() + 1, Level(last).grid.rows);
        EXPECT_EQ(map->ColumnLimit() + 1, Level(last).grid.columns);
        EXPECT_TRUE(map->_cellGroups[1]->IsUnlocked()) << "its second plot stays bought";
        EXPECT_EQ(map->GetNextMapCellGroup(), map->_cellGroups[2].get());
    }
}

// A save from the build of one farm and one example upgrade ("Hotter Grill"): its tiers cook
// on the cooking-speed row, and its field, bought up with no farm clock, does not claim a
// finish in no time.
TEST_F(AssembledFarmTest, AnOldSaveKeepsItsHotterGrillAndClaimsNoTime) {
    float tier3 = 0;
    for (const UpgradeContent& u : content_.upgrades)
        if (u.type == "CookingSpeedUpgrade") tier3 = u.tiers.at(3).value;
    ASSERT_GT(tier3, 1);
    Record().UpgradeData->Clear();
    Record().UpgradeData->Set("ExampleUpgrade", 3);
    Record().stage = 0;
    for (const PlotContent& plot : Level(0).grid.plots)
        for (Coord cell : plot.cells)
            Record().MapCells->Set(cell, std::make_shared<MapCellData>(CellType::Empty));
    Restart();
    Play("wait 1\n");
    EXPECT_EQ(*Record().UpgradeData->Find("CookingSpeedUpgrade"), 3);
    EXPECT_FALSE(Record().UpgradeData->Contains("ExampleUpgrade"));
    ASSERT_NE(UpgradeEffects::Instance(), nullptr);
    EXPECT_FLOAT_EQ(UpgradeEffects::Instance()->CookingSpeed(), tier3);
    ASSERT_TRUE(WinScreenShown());
    GameObject* line = scene_->Find("FinishTime");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<Text>()->text, "Finished");

    // Moved on, the cooking-speed row keeps the tiers and the old name stays gone.
    Play("tap-ui ContinueButton\nwait 3\n");
    Restart();
    EXPECT_EQ(*Record().UpgradeData->Find("CookingSpeedUpgrade"), 3);
    EXPECT_FLOAT_EQ(UpgradeEffects::Instance()->CookingSpeed(), tier3);
}

TEST_F(AssembledFarmTest, TheLastFarmNeverEnds) {
    const int last = static_cast<int>(content_.levels.size()) - 1;
    ASSERT_TRUE(Level(last).endless);
    Record().level = last;
    Restart();
    Rich();
    BuyEveryPlot(last);
    EXPECT_EQ(scene_->FindObjectOfType<Map>()->GetNextMapCellGroup(), nullptr);
    EXPECT_FALSE(WinScreenShown());
    EXPECT_TRUE(GameController::Instance()->isGameStarted);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Onboarding that ends: each hint shows until its step is done, and a game brought back from
// its record shows none of the steps it has already taken, nor the tap-to-play prompt.
class AssembledHintTest : public AssembledGameTest {
  protected:
    // The hint on screen, or "" when none shows.
    std::string Hint() {
        GameObject* hints = scene_->Find("Tutorials");
        if (!hints || !hints->activeInHierarchy()) return "";
        Text* text = hints->GetComponentInChildren<Text>();
        return text ? text->text : "";
    }
    bool TapPromptShown() {
        GameObject* prompt = scene_->Find("TapToPlay");
        return prompt && prompt->activeInHierarchy();
    }
    void SetMoney(int money) {
        Record().money = money;
        GameController::Instance()->AddMoney(0);
        Play("wait 0.1\n");
    }
    void Restart() {
        Play("quit\n");
        scene_->Quit();
        Boot();
    }
    static std::string HintOf(Onboarding::Step step) {
        return Onboarding::kHints[static_cast<std::size_t>(step)];
    }
};

TEST_F(AssembledHintTest, EachHintLastsUntilItsStepIsDone) {
    using Step = Onboarding::Step;
    EXPECT_TRUE(TapPromptShown());
    EXPECT_EQ(Hint(), HintOf(Step::PickCut));
    Play("select Patty\n");
    EXPECT_EQ(Hint(), HintOf(Step::Plant));
    EXPECT_FALSE(TapPromptShown());
    Play("drag-cells 0,0 0,2\n");
    EXPECT_EQ(Hint(), "");  // nothing is cooked yet

    Restart();  // a farm under way: no prompt, and no hint for the steps behind it
    EXPECT_FALSE(TapPromptShown());
    EXPECT_EQ(Hint(), "");
    Play("wait " + std::to_string(content_.FindCrop("Patty")->growingTime + 1) + "\n");
    EXPECT_EQ(Hint(), HintOf(Step::Harvest));
    Play("harvest-tool\ndrag-cells 0,0 0,2\nwait 3\n");
    ASSERT_GT(Record().money, 15);
    EXPECT_EQ(Hint(), "");  // the next plot is still out of reach

    SetMoney(content_.grid.prices[1]);
    EXPECT_EQ(Hint(), HintOf(Step::BuyPlot));
    Play("buy-plot\nwait 0.5\n");
    EXPECT_EQ(Hint(), "");
    SetMoney(100000000);
    EXPECT_EQ(Hint(), HintOf(Step::OpenUpgrades));
    Play("tap-ui UpgradesButton\nwait 1\n");
    EXPECT_EQ(Hint(), "");
    Play("tap-ui BuyCookingSpeedUpgrade\ntap-ui CloseUpgrades\nwait 1\n");

    Restart();
    EXPECT_FALSE(TapPromptShown());
    Play("wait 1\nselect Patty\ndrag-cells 1,0\nwait 8\n");
    EXPECT_EQ(Hint(), "");  // every step is behind this player, ripe crops or not
}

// Back after an hour: the crops planted before leaving are ripe, the card says so over the field
// (whose labels wait under it), and a tap on its button puts the player back at the grill.
TEST_F(AssembledGameTest, AfterTimeAwayACardSaysWhatCookedUntilItIsClosed) {
    struct Unpin {
        ~Unpin() { WallClock::Unpin(); }
    } unpin;
    WallClock::Pin(1798876800, 0);
    Boot();
    Play("select Patty\ndrag-cells 0,0 0,2\nwait 1\n");
    scene_->Quit();
    scene_.reset();  // the game is closed for the hour
    WallClock::Pin(1798876800 + 3600, 0);
    Boot();

    auto* card = scene_->FindObjectOfType<WelcomeBackCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Showing());
    EXPECT_EQ(card->awayText->text, "You were away 1 h");
    EXPECT_EQ(card->cookedText->text, "3 Patty ready");
    auto labels = scene_->FindObjectsOfType<GrowthLabel>();
    ASSERT_EQ(labels.size(), 3u);
    // The labels keep reading; the card is drawn over them.
    Play("wait 0.1\n");
    EXPECT_TRUE(card->Showing());
    EXPECT_EQ(labels[0]->label->text, "READY");
    ASSERT_NE(CanvasOf(card->card.get()), nullptr);
    EXPECT_TRUE(CanvasOf(card->card.get())->DrawnOverWorldLabels());

    Play("tap-ui CloseWelcomeBack\nwait 0.1\n");
    EXPECT_FALSE(card->Showing());
    EXPECT_EQ(labels[0]->label->text, "READY");
}

// Four minutes into the first session the game suggests the farm's slow cut for the time away,
// once: the next start does not say it again.
TEST_F(AssembledGameTest, TheFirstSessionEndsWithATipForTheTimeAway) {
    auto* tip = scene_->FindObjectOfType<SlowCutHint>();
    ASSERT_NE(tip, nullptr);
    Play("wait 239\n");
    EXPECT_FALSE(tip->Showing());
    Play("wait 1.5\n");
    ASSERT_TRUE(tip->Showing());
    EXPECT_EQ(tip->text->text, "Off soon? Plant a Brisket:\nit cooks 20 min while you are away.");
    Play("tap-ui CloseSlowCutTip\nwait 0.1\n");
    EXPECT_FALSE(tip->Showing());
    scene_->Quit();
    Boot();
    tip = scene_->FindObjectOfType<SlowCutHint>();
    Play("wait 241\n");
    EXPECT_FALSE(tip->Showing());
}

// A first start and a quick return greet no one.
TEST_F(AssembledGameTest, NoCardWithoutTimeAway) {
    auto* card = scene_->FindObjectOfType<WelcomeBackCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->Showing());
}

// The labels over the crops are drawn between the canvases: every panel of the screen lies on one
// drawn over them, so it hides the labels under it; only the price tags, which ride on the field,
// lie under the labels.
TEST_F(AssembledGameTest, EveryScreenPanelIsDrawnOverTheLabelsOfTheField) {
    auto* orders = scene_->FindObjectOfType<DailyOrdersPanel>();
    auto* franchise = scene_->FindObjectOfType<FranchisePanel>();
    auto* tip = scene_->FindObjectOfType<SlowCutHint>();
    auto* welcome = scene_->FindObjectOfType<WelcomeBackCard>();
    ASSERT_TRUE(orders && franchise && tip && welcome);
    std::vector<std::pair<std::string, const GameObject*>> panels = {
        {"welcome-back card", welcome->card.get()},
        {"orders card", orders->card.get()},
        {"orders button", orders->button.get()},
        {"franchise card", franchise->card.get()},
        {"franchise button", franchise->button.get()},
        {"slow-cut tip", tip->banner.get()},
        {"upgrade menu", scene_->Find("UpgradeMenu")},
        {"win screen", game_->finishTime ? &game_->finishTime->gameObject() : nullptr},
        {"catalogue", scene_->Find("Catalogue")},
    };
    for (TimedHint* hint : scene_->FindObjectsOfType<TimedHint>())
        panels.push_back({"banner " + hint->gameObject().name, &hint->gameObject()});
    for (const auto& [name, panel] : panels) {
        ASSERT_NE(panel, nullptr) << name;
        const Canvas* canvas = CanvasOf(panel);
        ASSERT_NE(canvas, nullptr) << name;
        EXPECT_TRUE(canvas->DrawnOverWorldLabels()) << name;
    }
    const GameObject* tags = scene_->Find("PlotTags");
    ASSERT_NE(tags, nullptr);
    ASSERT_NE(CanvasOf(tags), nullptr);
    EXPECT_FALSE(CanvasOf(tags)->DrawnOverWorldLabels());
}

TEST(WelcomeBackCardTest, SaysHowLongAndWhatIsReadyFirst) {
    EXPECT_EQ(WelcomeBackCard::AwayLine(61), "You were away 1 min");
    EXPECT_EQ(WelcomeBackCard::AwayLine(3600 * 2 + 300), "You were away 2 h 5 min");
    EXPECT_EQ(WelcomeBackCard::AwayLine(8 * 3600), "You were away 8 h");
    AwayReport report;
    report.cooked = {{"Brisket", 2}, {"Patty", 3}};
    report.ready = {{"Patty", 3}, {"Brisket", 1}};
    EXPECT_EQ(WelcomeBackCard::CookedLines(report),
              "1 Brisket ready\n3 Patty ready\n1 Brisket still cooking");
    report.cooked = {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}};
    report.ready = {};
    EXPECT_EQ(WelcomeBackCard::CookedLines(report),
              "1 A still cooking\n1 B still cooking\n1 C still cooking\nand more on the grill");
}

// The yard's decorations, bought from the upgrade menu's yard tab: each stands round the grill
// from its purchase, a one-off one cannot be bought twice, the trophy can, dearer each time,
// and a tap the money does not reach changes nothing and is answered.
class AssembledYardTest : public AssembledGameTest {
  protected:
    static constexpr const char* kOpen = "tap-ui UpgradesButton\nwait 1\ntap-ui YardTab\n";
    static constexpr const char* kClose = "tap-ui CloseUpgrades\nwait 1\n";

    // Whether the n-th piece of a decoration stands in the yard.
    bool Shown(const std::string& name, int n = 1) {
        GameObject* holder = scene_->Find("Decoration " + name + " " + std::to_string(n));
        EXPECT_NE(holder, nullptr) << name << " " << n << " has no place in the yard";
        auto* shown = holder ? holder->GetComponent<DecorationShown>() : nullptr;
        return shown && shown->Shown();
    }
    int Count(const std::string& name) {
        const auto& bought = GameController::Instance()->Extras().decorations;
        auto it = bought.find(name);
        return it == bought.end() ? 0 : it->second;
    }
    DecorationOffer* Offer(const std::string& name) {
        for (DecorationOffer* offer : scene_->FindObjectsOfType<DecorationOffer>())
            if (offer->gameObject().name == "Decoration " + name) return offer;
        ADD_FAILURE() << "no offer of " << name;
        return nullptr;
    }
};

TEST_F(AssembledYardTest, ADecorationIsBoughtOnceAndTheTrophyAgainEachTimeDearer) {
    ASSERT_GE(content_.decorations.size(), 2u);
    Play(kOpen);
    DecorationOffer* lights = Offer("lights");
    ASSERT_NE(lights, nullptr);
    int refused = 0;
    lights->onRefused.AddListener([&refused] { ++refused; });

    // Too dear: nothing bought, nothing shown, and the tap is answered.
    const int before = Record().money;
    Play(std::string("tap-ui BuyLights\n") + kClose);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(Record().money, before);
    EXPECT_EQ(Count("lights"), 0);
    EXPECT_FALSE(Shown("lights"));

    GameController::Instance()->AddMoney(50'000'000);
    scene_->Step(kFrame);
    const int rich = Record().money;
    const int lightsPrice = content_.decorations[0].price;
    Play(std::string(kOpen) + "tap-ui BuyLights\ntap-ui BuyLights\ntap-ui BuyTrophy\n" +
         "tap-ui BuyTrophy\n" + kClose);
    EXPECT_EQ(Count("lights"), 1) << "a one-off decoration is bought once";
    EXPECT_EQ(refused, 2) << "the second tap on it is answered";
    EXPECT_TRUE(Shown("lights"));
    EXPECT_EQ(Count("trophy"), 2);
    EXPECT_TRUE(Shown("trophy", 1));
    EXPECT_TRUE(Shown("trophy", 2));
    EXPECT_FALSE(Shown("trophy", 3));
    // 10M, then half as much again.
    EXPECT_EQ(Record().money, rich - lightsPrice - 10'000'000 - 15'000'000);
    EXPECT_FALSE(lights->IsUsable());
    EXPECT_EQ(lights->buyText->text, "OWNED");
    EXPECT_EQ(Offer("trophy")->priceText->text, "$22.5M");
}

// The developers' clear-save takes the extras with the file: what the yard held is gone from
// the farm at once, not only when the farm is next built, and it stays gone after the next save.
TEST_F(AssembledYardTest, ClearingTheSaveClearsTheYardAtOnce) {
    GameController::Instance()->AddMoney(50'000'000);
    scene_->Step(kFrame);
    Play(std::string(kOpen) + "tap-ui BuyParasol\ntap-ui BuyTrophy\n" + kClose);
    ASSERT_TRUE(Shown("parasol"));
    ASSERT_TRUE(Shown("trophy", 1));

    SceneBuilder::RunDevCommand(*game_, "clear-save");
    scene_->Step(kFrame);
    EXPECT_FALSE(Shown("parasol"));
    EXPECT_FALSE(Shown("trophy", 1));
    EXPECT_EQ(Count("parasol"), 0);
    EXPECT_TRUE(Offer("parasol") && Offer("parasol")->buyText->text != "OWNED");

    Play("quit\n");
    scene_->Quit();
    Boot();
    EXPECT_FALSE(Shown("parasol")) << "the next save wrote the yard back";
}

// Turned, the band behind the grill lies under the top bar and past the top edge: every piece
// bought stands where that screen shows the yard, clear of the top bar and the catalogue's
// column, and comes back behind the grill when the phone is held upright again.
TEST_F(AssembledYardTest, OnATurnedScreenEveryPieceStandsInTheYardItShows) {
    auto& bought = GameController::Instance()->Extras().decorations;
    for (const DecorationContent& d : content_.decorations) bought[d.name] = 5;
    game_->yard->onChanged.Invoke();
    const auto placed = [this] {
        std::vector<std::pair<std::string, Vector3>> at;
        for (DecorationShown* shown : scene_->FindObjectsOfType<DecorationShown>())
            if (GameObject* piece = shown->Shown())
                at.push_back({shown->gameObject().name,
                              Camera::main()->WorldToScreenPoint(piece->transform().position())});
        return at;
    };
    Screen::SetSize(844, 390);
    for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
    const auto turned = placed();
    ASSERT_EQ(turned.size(), 1 + 1 + 1 + 1 + 5u);
    for (const auto& [name, p] : turned) {
        if (name.rfind("Decoration lights", 0) == 0 || name.rfind("Decoration bunting", 0) == 0)
            continue;  // strung behind the grill, across the whole field
        EXPECT_GT(p.x, 0) << name;
        EXPECT_LT(p.x, 844 - 316) << name << " under the catalogue";
        EXPECT_GT(p.y, 0) << name;
        EXPECT_LT(p.y, 390 - 96) << name << " under the top bar";
    }
    Screen::SetSize(540, 960);
    for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
    for (const auto& [name, p] : placed())
        EXPECT_GT(p.y, 960 - 300) << name << " is not behind the grill upright";
}

TEST_F(AssembledYardTest, WhatWasBoughtStandsAgainAfterARestartAndABadFileLosesOnlyIt) {
    GameController::Instance()->AddMoney(50'000'000);
    scene_->Step(kFrame);
    Play(std::string(kOpen) + "tap-ui BuyParasol\ntap-ui BuyTrophy\n" + kClose + "quit\n");
    const int money = Record().money;
    scene_->Quit();
    Boot();
    EXPECT_TRUE(Shown("parasol"));
    EXPECT_TRUE(Shown("trophy", 1));
    EXPECT_FALSE(Shown("trophy", 2));
    EXPECT_FALSE(Shown("lights"));
    EXPECT_EQ(Record().money, money);

    // A count of the wrong kind: the extras are refused, the farm is kept.
    Play("quit\n");
    scene_->Quit();
    scene_.reset();  // its last save, as the game goes
    SaveLoadController::FinishSaving();
    {
        std::ofstream bad(data_.File("Grillfield.extras.json"), std::ios::trunc);
        bad << R"({"decorations": {"parasol": "one"}})";
    }
    Boot();
    EXPECT_FALSE(Shown("parasol"));
    EXPECT_EQ(Count("parasol"), 0);
    EXPECT_EQ(Record().money, money);
}

}  // namespace
}  // namespace gf

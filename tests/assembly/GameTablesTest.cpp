// The assembled game builds its kinds, its upgrade rows and its sprites from the game's tables
// and nothing else: every name of a table makes what it names, and a name no table holds stops
// the build instead of becoming some other kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assembly/CropTemplates.h"
#include "assembly/SceneBuilder.h"
#include "assembly/Widgets.h"
#include "content/ContentReader.h"
#include "core/CropKinds.h"
#include "core/GameController.h"
#include "crops/Item.h"
#include "crops/ItemObject.h"
#include "grid/UnlockButton.h"
#include "hud/MutedIcon.h"
#include "look/CutMeshes.h"
#include "look/MeshLibrary.h"
#include "look/SpriteNames.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/TempDataFolder.h"
#include "upgrades/UpgradeKinds.h"

namespace gf {
namespace {

GameContent Shipped() {
    return ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
}

TEST(GameTablesTest, EveryCropKindMakesACropOfItsOwnClass) {
    const GameContent content = Shipped();
    for (const char* kind : kCropKindNames) {
        CropContent crop = content.crops.front();
        crop.name = kind;
        Scene scene;
        ScopedLogCapture log;  // the crop asks for controllers this scene does not have
        GameObject* made = scene.Instantiate(
            *MakeCropTemplate(crop, content.grid, ComponentSettings(content, "ItemObject")));
        auto* item = made->GetComponent<ItemObject>();
        ASSERT_NE(item, nullptr) << kind;
        EXPECT_EQ(item->GetItemType().FullName(), kind);
    }
}

TEST(GameTablesTest, ACropOfNoKindOrNoMeshIsRefusedNotMadeATBone) {
    const GameContent content = Shipped();
    CropContent tofu = content.crops.front();
    tofu.name = "Tofu";
    CropContent round = content.crops.front();
    round.look.mesh = "sphere";
    for (const CropContent& crop : {tofu, round})
        EXPECT_THROW(MakeCropTemplate(crop, content.grid, ComponentSettings(content, "ItemObject")),
                     std::logic_error)
            << crop.name << " " << crop.look.mesh;
}

TEST(GameTablesTest, EveryCropKindHasItsPictureAndEveryCutMeshItsBody) {
    for (const char* kind : kCropKindNames)
        EXPECT_TRUE(IsSpriteName(std::string("Crop") + kind)) << kind;
    for (const CutMesh& cut : kCutMeshes) EXPECT_GT(cut.bodyHeight, 0) << cut.name;
}

class AssembledTablesTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    TempDataFolder data_;
    Scene scene_;
};

// One row of every upgrade kind: each is built as its own class, whose tiers the record keeps
// under the kind's name.
TEST_F(AssembledTablesTest, EveryUpgradeKindBuildsARowOfItsOwnClass) {
    GameContent content = Shipped();
    const UpgradeContent row = content.upgrades.front();
    content.upgrades.clear();
    for (const UpgradeKind& kind : kUpgradeKinds) {
        content.upgrades.push_back(row);
        content.upgrades.back().type = kind.name;
    }
    SceneBuilder::Load(scene_, content);
    for (int i = 0; i < 3; ++i) scene_.Step(1.0f / 60);
    const auto& saved = GameController::Instance()->GetGameData()->UpgradeData;
    ASSERT_TRUE(saved);
    for (const UpgradeKind& kind : kUpgradeKinds)
        EXPECT_NE(saved->Find(kind.name), nullptr) << kind.name;
}

TEST_F(AssembledTablesTest, AnUpgradeOfNoKindStopsTheBuildInsteadOfBecomingAnother) {
    GameContent content = Shipped();
    content.upgrades.front().type = "GoldenTongsUpgrade";
    EXPECT_THROW(SceneBuilder::Load(scene_, content), std::logic_error);
}

// Whatever sprite the builders hand a widget, now or for later (a card's two backgrounds, a
// button's two looks, a switch's two icons), is one the game draws.
// The field's meshes and every cut's are meshes the game builds, never the plain box a name it
// does not know is drawn as.
TEST_F(AssembledTablesTest, EveryMeshTheBuildersHandOutIsOneTheGameBuilds) {
    GameContent content = Shipped();
    SceneBuilder::Load(scene_, content);
    scene_.Step(1.0f / 60);
    for (const TemplateRef& crop : MakeCropTemplates(content)) {
        ScopedLogCapture log;  // a crop made outside the field asks for what is not there
        scene_.Instantiate(*crop);
    }
    std::vector<std::string> meshes;
    for (MeshRenderer* renderer : scene_.FindObjectsOfType<MeshRenderer>())
        meshes.push_back(renderer->mesh);
    for (SkinnedMeshRenderer* renderer : scene_.FindObjectsOfType<SkinnedMeshRenderer>())
        meshes.push_back(renderer->mesh);
    EXPECT_GE(meshes.size(), content.crops.size() + 10);
    for (const std::string& mesh : meshes) EXPECT_TRUE(MeshLibrary::Has(mesh)) << mesh;
}

TEST_F(AssembledTablesTest, EverySpriteTheBuildersHandOutIsOneTheGameDraws) {
    GameContent content = Shipped();
    SceneBuilder::Load(scene_, content);
    scene_.Step(1.0f / 60);
    // Everything hidden included: the screens, the menu and the price tags wait inactive.
    std::vector<GameObject*> tops;
    for (const char* part : {"Canvas", "PlotTags"}) {
        GameObject* object = scene_.Find(part);
        ASSERT_NE(object, nullptr) << part;
        Transform* top = &object->transform();
        while (top->parent()) top = top->parent();
        if (std::find(tops.begin(), tops.end(), &top->gameObject()) == tops.end())
            tops.push_back(&top->gameObject());
    }
    std::vector<std::string> named;
    for (GameObject* top : tops) {
        for (Image* image : top->GetComponentsInChildren<Image>(true))
            named.push_back(image->sprite);
        for (Item* item : top->GetComponentsInChildren<Item>(true))
            named.insert(named.end(), {item->_lockedBackground, item->_unlockedBackground});
        for (UnlockButton* button : top->GetComponentsInChildren<UnlockButton>(true))
            named.insert(named.end(), {button->enabled, button->disabled});
        for (MutedIcon* icon : top->GetComponentsInChildren<MutedIcon>(true))
            named.insert(named.end(), {icon->on, icon->off});
    }
    EXPECT_GT(named.size(), 30u);
    for (const std::string& sprite : named) EXPECT_TRUE(IsSpriteName(sprite)) << sprite;

    GameObject* parent = scene_.CreateGameObject("Parent");
    EXPECT_THROW(
        MakeImage("Typo", parent->transform(), RectLayout::Fill(), "ButtonGren", Color::White()),
        std::logic_error);
}

}  // namespace
}  // namespace gf

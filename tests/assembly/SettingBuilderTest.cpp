// The place round each shipped farm's grill: built from the farm's setting, scenery only, and
// standing clear of the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "assembly/FieldBuilder.h"
#include "assembly/SettingBuilder.h"
#include "content/ContentReader.h"
#include "grid/MapCell.h"
#include "look/MeshLibrary.h"
#include "look/SettingProps.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gf {
namespace {

// gtest makes a new fixture for each test, so the shipped content is read again each time. Within
// one test nothing removes a farm's setting before the next is built, so the checks search under
// the root that Build returns, not the whole scene.
class SettingBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_ = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    }

    // The setting of `level` built on its own, with the main camera it paints the sky of.
    GameObject& Build(const LevelContent& level) {
        GameObject* root = CreateGameObject("Level");
        // The camera has to be in game_ before BuildSetting runs, because the sky colour is
        // painted on it. A new one for each farm means that a colour left by the farm before can't
        // pass the check.
        GameObject* camera = CreateGameObject("Main Camera");
        camera->AddComponent<Camera>();
        game_.mainCamera = camera;
        BuildSetting(root->transform(), level, game_);
        return *root;
    }

    // Declared first, so it is constructed before the content and the game scene and destroyed
    // after them.
    Scene scene_;
    GameContent content_;
    GameScene game_;
};

// The setting must never take a touch meant for a cell, and is drawn by a few meshes the looks
// know, each with a material for every part.
TEST_F(SettingBuilderTest, EveryFarmsSettingIsAFewKnownMeshesAndNoColliders) {
    for (const LevelContent& level : content_.levels) {
        GameObject& root = Build(level);
        EXPECT_TRUE(root.GetComponentsInChildren<Collider>(true).empty()) << level.levelName;
        auto renderers = root.GetComponentsInChildren<MeshRenderer>(true);
        EXPECT_LE(renderers.size(), 24u) << level.levelName;
        for (MeshRenderer* r : renderers) {
            // An ASSERT, so that an unknown mesh ends the test with its name before Get is asked
            // for it on the next line.
            ASSERT_TRUE(MeshLibrary::Has(r->mesh)) << level.levelName << ": " << r->mesh;
            EXPECT_GE(r->sharedMaterials().size(), MeshLibrary::Get(r->mesh).submeshes.size())
                << level.levelName << ": " << r->mesh;
        }
        for (const std::string& name : level.setting.props) {
            const SettingProp* prop = FindSettingProp(name);
            ASSERT_NE(prop, nullptr) << name;
            // A prop is recognised by its mesh alone, so one renderer would answer for two props
            // that share a mesh.
            auto found = std::find_if(renderers.begin(), renderers.end(),
                                      [&](MeshRenderer* r) { return r->mesh == prop->mesh; });
            EXPECT_NE(found, renderers.end()) << level.levelName << " has no " << name;
        }
        EXPECT_EQ(game_.mainCamera->GetComponent<Camera>()->backgroundColor.r, level.setting.sky.r);
    }
}

// Nothing of the grill rises over the cells: its rim, walls and coping stand round them.
TEST_F(SettingBuilderTest, TheGrillStandsRoundTheCells) {
    for (const LevelContent& level : content_.levels) {
        const GridContent& grid = level.grid;
        // The field is centred on x = 0 and z = 0: four columns of 1.5 give 3, so the cells span
        // -3 to 3.
        const float halfWidth = static_cast<float>(grid.columns) * grid.cellSize * 0.5f;
        const float halfDepth = static_cast<float>(grid.rows) * grid.cellSize * 0.5f;
        GameObject& root = Build(level);
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
            const Transform& t = r->transform();
            // Position plus and minus half the scale is the true extent only of a unit-sized mesh
            // centred on its position, unturned and under unscaled parents. Other meshes are
            // passed over.
            if (r->mesh != "Cube" && r->mesh != "Bricks") continue;
            const Vector3 lo = t.position() - t.localScale() * 0.5f;
            const Vector3 hi = t.position() + t.localScale() * 0.5f;
            // Overlap seen from above. The field is shrunk by 1e-3 on each side so that a wall
            // touching its edge doesn't count: with a half width of 3, a wall starting at x = 3
            // fails 3 < 2.999.
            const bool overCells = lo.x < halfWidth - 1e-3f && hi.x > -halfWidth + 1e-3f &&
                                   lo.z < halfDepth - 1e-3f && hi.z > -halfDepth + 1e-3f;
            if (overCells) {
                EXPECT_LE(hi.y, -0.16f) << level.levelName << ": " << r->gameObject().name;
            }
        }
    }
}

// Every cell of every farm has coals under it, below its grates: its plot's.
TEST_F(SettingBuilderTest, EveryCellHasItsPlotsCoalsUnderIt) {
    for (const LevelContent& level : content_.levels) {
        const GridContent& grid = level.grid;
        for (const PlotContent& plot : grid.plots) {
            // One cell stands in the holder however many the plot has, so the coals' extent can't
            // come from counting children; it has to follow from the grid and the plot handed to
            // AddPlotCoals.
            TemplateRef made = MakeTemplate(plot.name, [&](GameObject& holder) {
                GameObject* first = CreateGameObject("Cell", &holder.transform());
                auto* cell = first->AddComponent<MapCell>();
                auto* mesh = first->AddComponent<MeshRenderer>();
                mesh->SetSharedMaterials(
                    {MakeMaterial("Frame"), MakeMaterial("Side"), MakeMaterial("Grill")});
                cell->_cellMesh = mesh;
                AddPlotCoals(holder.transform(), grid, plot, *cell, level.setting);
            });
            // The checks run on an instance, so the coals must also come through the copying of
            // the template.
            GameObject* holder = scene_.Instantiate(*made);
            MeshRenderer* coals = nullptr;
            for (MeshRenderer* r : holder->GetComponentsInChildren<MeshRenderer>())
                if (r->mesh == "Coals") coals = r;
            ASSERT_NE(coals, nullptr);
            ASSERT_EQ(coals->mesh, "Coals");
            const Transform& t = coals->transform();
            EXPECT_LT(t.position().y, -0.05f);
            for (Coord c : plot.cells) {
                const Vector3 at = CellPosition(grid, c);
                // The distance between centres plus half a cell reaches the cell's far edge, which
                // must lie within half the coals' width. With cells of 1.5 in a plot two columns
                // wide, that is 0.75 + 0.75 = 1.5 against coals at least 3 wide. The 1e-4 absorbs
                // rounding.
                EXPECT_LE(std::fabs(at.x - t.position().x) + grid.cellSize * 0.5f,
                          t.localScale().x * 0.5f + 1e-4f)
                    << level.levelName << " " << plot.name;
                EXPECT_LE(std::fabs(at.z - t.position().z) + grid.cellSize * 0.5f,
                          t.localScale().z * 0.5f + 1e-4f)
                    << level.levelName << " " << plot.name;
            }
        }
    }
}

// Each farm is a place of its own: another yard, another grill, another sky.
TEST_F(SettingBuilderTest, TheShippedFarmsEachLookLikeAPlaceOfTheirOwn) {
    // A set drops duplicates, so its size equals the number of farms only if no two share a
    // colour. Alpha is left out of the comparison.
    std::set<std::tuple<float, float, float>> grounds, bodies, skies;
    std::set<GrillStyle> styles;
    for (const LevelContent& level : content_.levels) {
        const SettingContent& s = level.setting;
        grounds.insert({s.ground.r, s.ground.g, s.ground.b});
        bodies.insert({s.body.r, s.body.g, s.body.b});
        skies.insert({s.sky.r, s.sky.g, s.sky.b});
        styles.insert(s.grill);
        EXPECT_GE(s.props.size(), 3u) << level.levelName;
    }
    EXPECT_EQ(grounds.size(), content_.levels.size());
    EXPECT_EQ(bodies.size(), content_.levels.size());
    EXPECT_EQ(skies.size(), content_.levels.size());
    // Styles may repeat between farms, but each one in the table must be used by at least one.
    EXPECT_EQ(styles.size(), kGrillStyles.size());
}

}  // namespace
}  // namespace gf

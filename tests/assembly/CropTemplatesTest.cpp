#include <gtest/gtest.h>

#include "assembly/CropTemplates.h"
#include "content/ContentReader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/softbody.h"

namespace gf {
namespace {

// Every shipped kind's soft body, at the particle radius its template gives it, hears a contact
// only from a particle that really is within the solver's reach of the field: none while it
// hangs high above, and at rest only from its lowest layer.
TEST(CropTemplatesTest, AShippedCropsBodyReportsOnlyContactsWithinReach) {
    const GameContent content = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    const std::vector<TemplateRef> templates = MakeCropTemplates(content);
    ASSERT_EQ(templates.size(), content.crops.size());
    for (const TemplateRef& tmpl : templates) {
        Scene scene;
        ScopedLogCapture log;  // the crop asks for controllers this scene does not have
        GameObject* ground = scene.CreateGameObject("Ground");
        auto* box = ground->AddComponent<SoftbodyCollider>();
        box->useBoxCollider = false;
        box->center = {0, -0.5f, 0};
        box->size = {20, 1, 20};
        box->Refresh();

        GameObject* crop = scene.Instantiate(*tmpl, Vector3{0, 5, 0}, Vector3{});
        auto actors = crop->GetComponentsInChildren<SoftbodyActor>(true);
        ASSERT_EQ(actors.size(), 1u) << tmpl->name;
        SoftbodyActor& actor = *actors.front();
        actor.SetEnabled(true);
        SoftbodySolver& solver = *actor.GetSolver();

        scene.Step(Scene::kFixedDeltaTime);
        EXPECT_TRUE(solver.contacts().empty())
            << tmpl->name << " at radius " << actor.particleRadius << " reports "
            << solver.contacts().size() << " contacts five metres up";

        for (int i = 0; i < 300; ++i) scene.Step(Scene::kFixedDeltaTime);
        ASSERT_FALSE(solver.contacts().empty()) << tmpl->name << " never reached the field";
        for (const SoftbodyContact& c : solver.contacts()) {
            ASSERT_GE(c.bodyA, 0);
            ASSERT_LT(c.bodyA, actor.particleCount());
            const float gap = actor.particlePositions()[c.bodyA].y - actor.particleRadius;
            EXPECT_LT(c.distance, solver.contactOffset) << tmpl->name;
            EXPECT_LT(gap, solver.contactOffset + 1e-3f)
                << tmpl->name << ": particle " << c.bodyA << " is " << gap << " above the field";
        }
    }
}

}  // namespace
}  // namespace gf

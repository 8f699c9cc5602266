/*
 * Builds the crop tests' scene in order of dependence: services first, then the camera and canvas,
 * then the effects that point at the canvas and money counter. The constructor ends with one step,
 * so tests begin with a running scene. After that, Plant puts copies of crop templates into the
 * scene, Run moves time on, and the material getters read back what a crop shows.
 */
#include "support/CropsWorld.h"

#include "core/TimeController.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "platform/camera.h"

namespace gf {

CropsWorld::CropsWorld(float timeScale, int startMoney) {
    auto services = MakeTemplate("Services", [timeScale](GameObject& root) {
        // These values are set while the template is built, so the components already have them
        // when the copy wakes up.
        root.AddComponent<GameController>()->autoStart = false;
        root.AddComponent<TimeController>()->_timeScale = timeScale;
        root.AddComponent<SoundController>()->muteInDebug = true;
        root.AddComponent<HapticFeedbackController>()->minimumDurationBetweenHaptics = 0;
    });
    GameObject* root = scene->Instantiate(*services);
    game = root->GetComponent<GameController>();
    // data() goes through the game pointer, so this has to follow the lookup above.
    data().money = startMoney;

    GameObject* eye = scene->CreateGameObject("Main Camera");
    eye->tag = Camera::kMainCameraTag;
    eye->transform().SetPosition(Vector3{0, 10, -10});
    eye->transform().SetEulerAngles(Vector3{45, 0, 0});
    camera = eye->AddComponent<Camera>();

    GameObject* canvasObject = scene->CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>();
    GameObject* counter = scene->CreateGameObject("MoneyCounter", &canvasObject->transform());
    moneyCounter = counter->AddComponent<RectTransform>();
    counter->transform().SetPosition(Vector3{500, 900, 0});

    // The builder reads canvas and moneyCounter, so both must be set by now; otherwise the burst
    // would be given null pointers.
    auto effects = MakeTemplate("Effects", [this](GameObject& go) {
        auto* s = go.AddComponent<ObjectStorage>();
        s->harvestParticle = MakeParticleTemplate("HarvestEffect", 1);
        s->plantParticle = MakeParticleTemplate("PlantEffect", 1);
        s->areaBuyParticle = MakeParticleTemplate("AreaBuyEffect", 1);
        auto* b = go.AddComponent<MoneyParticleController>();
        b->moneyTemplate = MakeTemplate("Money", [](GameObject& icon) {
            icon.AddComponent<RectTransform>();
            icon.AddComponent<Image>();
        });
        b->canvas = canvas;
        b->moneyHolderTransform = moneyCounter;
        b->moneyHolderParent = moneyCounter;
    });
    GameObject* fx = scene->Instantiate(*effects);
    storage = fx->GetComponent<ObjectStorage>();
    burst = fx->GetComponent<MoneyParticleController>();
    // This step already uses 0.02 s of scene time before a test starts counting.
    scene->Step(0.02f);  // every Start
}

void CropsWorld::Run(float seconds, float dt) {
    // Adding a half rounds to the nearest frame count, so 1 s at 0.02 gives 50 even if the
    // division lands just below. Less than half a frame steps nothing.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) scene->Step(dt);
}

void CropsWorld::BuildCropParts(GameObject& root, ItemObject& crop) {
    GameObject* mesh = CreateGameObject("Mesh", &root.transform());
    // The order matters: TopMaterial reads slot 0 and OutlineMaterial slot 3.
    mesh->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterials(
        {MakeMaterial("Top"), MakeMaterial("Side"), MakeMaterial("Bottom"),
         MakeMaterial("Outline")});
    crop._meshHolder = mesh;
    crop._outline = root.AddComponent<Outline>();
    GameObject* label = CreateGameObject("EarningText", &root.transform());
    label->AddComponent<RectTransform>();
    crop._earningText = label->AddComponent<Text>();
}

ItemObject* CropsWorld::Plant(const TemplateRef& tmpl, float growingTime, int earning,
                              Coord startCell, float timeElapsed) {
    // The lookup by base class finds whichever kind the template carries. A template without an
    // ItemObject would give null and crash on the next line. No step is taken here, so the caller
    // sees the crop just as growing begins.
    ItemObject* crop = scene->Instantiate(*tmpl)->GetComponent<ItemObject>();
    crop->InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
    return crop;
}

MaterialRef CropsWorld::TopMaterial(ItemObject& crop) {
    return crop._meshHolder->GetComponent<SkinnedMeshRenderer>()->GetMaterial(0);
}

MaterialRef CropsWorld::OutlineMaterial(ItemObject& crop) {
    return crop._meshHolder->GetComponent<SkinnedMeshRenderer>()->GetMaterial(3);
}

}  // namespace gf

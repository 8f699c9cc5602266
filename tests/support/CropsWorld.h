// A small farm without a grid for the crop tests: the game controller (not started), the game
// speed, sound, haptics, the shared effects and the money burst, with null audio and haptics
// and a data folder of its own. Crop templates of any kind can be made and planted by hand.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/GameController.h"
#include "core/GameData.h"
#include "crops/ItemObject.h"
#include "crops/MoneyParticleController.h"
#include "crops/ObjectStorage.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/RecordingPlatform.h"
#include "support/TempDataFolder.h"

namespace gf {

class Camera;

class CropsWorld {
  public:
    // timeScale is the game-speed factor, set before anything wakes up.
    explicit CropsWorld(float timeScale = 1, int startMoney = 0);

    GameData& data() { return *game->GetGameData(); }
    int money() { return data().money; }

    // Steps whole frames of `dt` until `seconds` have passed (real time).
    void Run(float seconds, float dt = 0.02f);

    // A crop template: the root carries the kind, a "Mesh" child the skinned renderer with
    // four materials, and a "EarningText" child the label. `author` sets the crop's values.
    template <class Kind>
    static TemplateRef CropTemplate(std::string name,
                                    std::function<void(ItemObject&)> author = {}) {
        return MakeTemplate(name, [author](GameObject& root) {
            auto* crop = root.AddComponent<Kind>();
            BuildCropParts(root, *crop);
            if (author) author(*crop);
        });
    }
    static void BuildCropParts(GameObject& root, ItemObject& crop);

    // Copies the template and starts it growing, as planting or the restore would.
    ItemObject* Plant(const TemplateRef& tmpl, float growingTime, int earning, Coord startCell,
                      float timeElapsed = 0);

    MaterialRef TopMaterial(ItemObject& crop);
    MaterialRef OutlineMaterial(ItemObject& crop);

    TempDataFolder folder;
    RecordingPlatform recording;
    std::shared_ptr<NullAudioBackend> audio = recording.audio;
    std::shared_ptr<NullHapticsBackend> haptics = recording.haptics;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(recording.platform());
    GameController* game = nullptr;
    MoneyParticleController* burst = nullptr;
    ObjectStorage* storage = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* moneyCounter = nullptr;
};

}  // namespace gf

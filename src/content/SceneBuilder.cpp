/*
 * Builds the game scene from a template whose builder function puts the controllers on one child
 * object and fills in the money from the content. Load makes that template and instantiates it at
 * once, while RunDevCommand acts on a tree that is already built.
 */
#include "content/SceneBuilder.h"

#include <memory>

#include "core/FPSController.h"
#include "core/GameController.h"
#include "core/MoneyPerLevel.h"
#include "core/TimeController.h"
#include "platform/log.h"

namespace gf {

TemplateRef SceneBuilder::MakeSceneTemplate(const GameContent& content) {
    // The template outlives this call (levels are rebuilt from it), so it keeps its own copy.
    auto shared = std::make_shared<const GameContent>(content);
    return MakeTemplate("Game", [shared](GameObject& root) {
        const GameContent& c = *shared;

        GameObject* controllers = CreateGameObject("Controllers", &root.transform());
        auto* game = controllers->AddComponent<GameController>();
        // Made inside the builder, so each build gets its own MoneyPerLevel instead of sharing one
        // with an earlier build.
        auto money = std::make_shared<MoneyPerLevel>();
        money->money = c.moneyPerLevel;
        game->moneyPerLevel = money;
        controllers->AddComponent<TimeController>();
        controllers->AddComponent<FPSController>();
    });
}

void SceneBuilder::RunDevCommand(GameObject& root, const std::string& command) {
    // The tree must hold a GameController, even for an unknown command, as the first match is
    // taken before the command is looked at.
    auto* game = root.GetComponentsInChildren<GameController>().front();
    if (command == "clear-save") {
        game->ClearSaveData();
    } else if (command == "add-money") {
        game->AddSomeMoney();
    } else {
        Log::Error("Unknown developer command " + command);
    }
}

GameObject* SceneBuilder::Load(Scene& scene, const GameContent& content) {
    TemplateRef tmpl = MakeSceneTemplate(content);
    return scene.Instantiate(*tmpl);
}

}  // namespace gf

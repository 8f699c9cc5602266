// Turns the checked content into the game's scene: one template holding every controller,
// the screens and the catalogue, plus the level templates holding the field. Loading the
// scene is one Instantiate of that template, so every Awake runs before any Start.
#pragma once

#include <memory>
#include <string>

#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

class SceneBuilder {
  public:
    // The parts go into `game` as the template is instantiated.
    static TemplateRef MakeSceneTemplate(const GameContent& content,
                                         std::shared_ptr<GameScene> game);
    // Builds the scene into `scene` and returns its parts.
    static std::shared_ptr<GameScene> Load(Scene& scene, const GameContent& content);
    // The editor-only commands: "clear-save", "add-money", "burst".
    static void RunDevCommand(const GameScene& game, const std::string& command);
    // Deletes the save file; before Load, the game then starts from a fresh record.
    static void ClearSaveData();
    // The scene ends without writing the record: a refused run leaves the save as it found it.
    static void DiscardRun(const GameScene& game);
};

}  // namespace gf

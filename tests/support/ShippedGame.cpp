/*
 * Fixes the screen size, reads the content and builds the scene from it, then steps three frames
 * so a test meets a scene already running. Play drives that same scene with a script's text.
 */
#include "support/ShippedGame.h"

#include <gtest/gtest.h>

#include "assembly/SceneBuilder.h"
#include "content/ContentReader.h"
#include "platform/ui.h"
#include "script/SceneTargets.h"
#include "script/ScriptPlayer.h"

namespace gf {

ShippedGame::ShippedGame() {
    Screen::SetSize(540, 960);
    content_ = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    scene_ = std::make_unique<Scene>(recording_.platform());
    game_ = SceneBuilder::Load(*scene_, content_);
    for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
}

void ShippedGame::Play(const std::string& text) {
    std::string error;
    auto script = PlayScript::Parse(text, "play.txt", error);
    // Leaves Play when the parse failed, before the empty script is dereferenced.
    ASSERT_TRUE(script) << error;
    ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "play.txt");
    EXPECT_NE(player.Play(*script, -1), ScriptPlayer::Outcome::Failed) << player.error();
}

}  // namespace gf

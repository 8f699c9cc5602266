// The shipped game assembled from content/game.json in a scene of its own, on the phone's
// 540×960, with its own data folder and a recording null audio backend: for tests that play it
// through the pointer path the headless runner uses.
#pragma once

#include <memory>
#include <string>

#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"
#include "support/RecordingPlatform.h"
#include "support/TempDataFolder.h"

namespace gf {

class ShippedGame {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    ShippedGame();

    // Plays a play script; a script that does not parse or fails is a test failure.
    void Play(const std::string& text);

    Scene& scene() { return *scene_; }
    const GameContent& content() const { return content_; }
    NullAudioBackend& audio() { return *recording_.audio; }

  private:
    TempDataFolder data_;
    RecordingPlatform recording_;
    GameContent content_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
};

}  // namespace gf

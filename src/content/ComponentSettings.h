// The settings the authors may give the components under "settings" in content/game.json:
// one table row per setting with its kind, its default and the range the game can live with.
// The reader checks the whole section against the table before anything is built, so a wrong
// value is refused with one line at start instead of surfacing in a builder half-way through
// the scene (or at the first planting); the builders read their values back through the same
// table, so a default or a bound is written once.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/JsonField.h"
#include "platform/math.h"

namespace gf {

struct GameContent;

class ComponentSettings {
  public:
    // Checks every setting the file gives that the table knows: its type, its length and its
    // range. Throws ContentError naming the path ("settings.TimeController.timeScale: ...").
    static void Check(const JsonField& settings);

    ComponentSettings(const GameContent& content, std::string component);

    bool Bool(const std::string& key) const;
    std::int32_t Int(const std::string& key) const;
    float Float(const std::string& key) const;
    Color ColorValue(const std::string& key) const;

  private:
    JsonField Field() const;

    nlohmann::json values_;  // this component's object from the file, or an empty one
    std::string file_;
    std::string component_;
};

}  // namespace gf

// GameData: all of a player's progress, saved as one file by SaveLoadController.
//
// The members are in the file's member order and carry the file's member names (SavedLayout
// describes each one for the save file); do not reorder or rename them. Collections are shared
// objects that may be null (a file may hold a null list); a fresh record has all of them, empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Coord.h"
#include "core/ItemObjectData.h"
#include "core/MapCellData.h"
#include "core/NetDictionary.h"
#include "core/NetList.h"

namespace gf {

class GameData {
  public:
    static constexpr const char* kTypeName = "GameData";

    enum class EventType : int32_t { Start = 0, End = 1, Fail = 2 };

    GameData();

    // Appends levelIndex to the list of the event type; any other value does nothing. Never
    // checks for an existing entry (callers that want one report per level test first).
    void AddLevelEvent(int levelIndex, EventType eventType);

    int32_t highScore = 0;
    int32_t numberOfSessions = 0;
    int32_t money = 0;
    std::optional<std::string> playerName;
    bool adsDisabled = false;
    std::optional<std::string> version;
    int32_t level = 0;
    int32_t stage = 0;
    bool audioMuted = false;
    bool hapticMuted = false;
    int32_t AttemptCount = 0;
    std::shared_ptr<NetDictionary<std::string, int32_t>> UpgradeData;
    std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>> MapCells;
    std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>> ItemObjects;
    bool HasBonusTutorialShown = false;
    std::shared_ptr<NetList<std::string>> UnlockedItems;
    std::shared_ptr<NetList<int32_t>> levelStartEventLevels;
    std::shared_ptr<NetList<int32_t>> levelEndEventLevels;
    std::shared_ptr<NetList<int32_t>> levelFailEventLevels;
};

}  // namespace gf

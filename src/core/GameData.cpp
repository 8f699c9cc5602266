/*
 * Sets up a new player's record and logs level events in it. The loader also starts from this
 * constructor, then overwrites the members with the file's values, which may leave a collection
 * null.
 */
#include "core/GameData.h"

namespace gf {

GameData::GameData()
    : money(15),
      playerName("Player 1"),
      AttemptCount(1),
      UpgradeData(std::make_shared<NetDictionary<std::string, int32_t>>()),
      MapCells(std::make_shared<NetDictionary<Coord, std::shared_ptr<MapCellData>>>()),
      ItemObjects(std::make_shared<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>()),
      UnlockedItems(std::make_shared<NetList<std::string>>()),
      levelStartEventLevels(std::make_shared<NetList<int32_t>>()),
      levelEndEventLevels(std::make_shared<NetList<int32_t>>()),
      levelFailEventLevels(std::make_shared<NetList<int32_t>>()) {}

void GameData::AddLevelEvent(int levelIndex, EventType eventType) {
    NetList<int32_t>* list = nullptr;
    switch (eventType) {
        case EventType::Start:
            list = levelStartEventLevels.get();
            break;
        case EventType::End:
            list = levelEndEventLevels.get();
            break;
        case EventType::Fail:
            list = levelFailEventLevels.get();
            break;
    }
    // A list loaded as null drops the event, just as an unknown type does. End with index 4
    // appends 4 to levelEndEventLevels.
    if (list) list->Add(levelIndex);
}

}  // namespace gf

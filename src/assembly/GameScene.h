// The parts of the assembled game that the runners, the scripts and the builders themselves
// reach for. The builders fill it in as they make each part and hand it on to the builders
// that need it, so nothing has to be looked up by name or type afterwards.
//
// It holds references, not the objects: the scene owns those. The map belongs to the level
// being played; each level's field puts its own here when it is built.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace gf {

class GameController;
class HapticFeedbackController;
class Harvester;
class InputController;
class Item;
class ItemController;
class DailyOrders;
class FieldLens;
class Franchise;
class Map;
class MoneyParticleController;
class RectTransform;
class Text;
class TimedHint;
class UpgradeController;
class Yard;

struct GameScene {
    Ref<GameObject> root;
    Ref<GameObject> controllers;
    Ref<GameController> game;
    Ref<InputController> input;
    Ref<HapticFeedbackController> haptics;
    Ref<UpgradeController> upgrades;
    Ref<ItemController> catalogue;
    std::vector<Ref<Item>> entries;  // the catalogue's entries, in its order
    Ref<Harvester> harvester;
    Ref<MoneyParticleController> moneyBurst;
    Ref<Text> money;       // the counter's text
    Ref<Map> map;          // the field of the level being played
    Ref<Text> finishTime;  // the win screen's line with the time a farm took
    Ref<Text> finishedFarm, earnedHere, nextFarm;  // the win screen's farm, takings, what's next
    Ref<Text> topUpHint;        // says "a little help: +$5" when the field tops the money up
    Ref<TimedHint> farmBanner;  // the farm's name over the field as it arrives
    Ref<Text> farmName;         // and in the money counter for as long as it is played
    Ref<GameObject> mainCamera;
    Ref<GameObject> fieldView, closeView;  // the virtual cameras each farm moves over its field
    Ref<RectTransform> fieldFrame;         // the part of the screen the HUD leaves the field
    Ref<RectTransform> tagFrame;           // where the field's price tags can be tapped
    Ref<FieldLens> lens;                   // the main camera's framing of the field
    Ref<DailyOrders> orders;               // the day's orders
    Ref<Franchise> franchise;              // a new start with a bonus, after the endless farm
    Ref<Yard> yard;                        // the decorations bought for the yard
};

}  // namespace gf

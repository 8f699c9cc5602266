// ItemObject: one planted crop. It keeps its growing state and its entry in the saved record,
// blends its top material from raw to done over the growing time, pulses its outline once
// ready, and carries out the harvest (effect, earning text, money burst, removal).
//
// Before changing it:
// - A growing crop rewrites its saved entry every frame, with thousands on the field. The new
//   entry shares the crop's list of cells, so no list is ever copied; keep it that way.
// - The growth and outline tweens write into the mesh holder's materials; they are bound to
//   this crop's life and killed when it or its mesh goes, so they never write into a dead mesh.
// - The kinds (Steak, Patty, ...) add nothing but their identity, which the saved entry keeps
//   as ItemType and the restore uses to find the kind's template.
#pragma once

#include <memory>

#include "core/Coord.h"
#include "core/NetList.h"
#include "crops/ItemStatus.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/type.h"
#include "platform/ui.h"

namespace gf {

class GameData;
class GameExtras;
class ItemObjectData;
class ItemSoftbody;
class TimeController;

class ItemObject : public Component {
  public:
    static constexpr const char* kTypeName = "ItemObject";

    // Authored.
    Ref<GameObject> _meshHolder;
    Ref<Text> _earningText;
    Ref<Outline> _outline;
    float _bonusMultiplier = 1;
    float _outlineAnimationDuration = 1;
    float _outlineMin = 0;
    float _outlineMax = 1;
    Color _outlineColor = Color::White();
    Color _earningTextBonusColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    float _harvestAnimationDuration = 1;

    ItemStatus Status() const { return _status; }

    // The kind's class, as the saved entry keeps it.
    virtual Type GetItemType() const { return Type::Of<ItemObject>(); }

    virtual void InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                           float timeElapsed);
    void AddUsedCells(Coord coord);
    void Fall();
    void Harvest();
    // The full-plot bonus: the one that holds now, or a given one (what a crop brought back
    // from the save had been given). Kept in the game's extras until the harvest, so the crop
    // pays it after a restart too.
    void SetBonus();
    void SetBonus(float multiplier);
    // The crop stops growing and never writes its entry again (its farm is being left).
    void LetGoOfRecord();

    // Read-only views of the state (the grid, the restore and tests read them).
    Coord StartCell() const { return _startCell; }
    float GrowingTime() const { return _growingTime; }
    float TimeElapsed() const { return _timeElapsed; }
    int Earning() const { return _earning; }
    float CurrentMultiplier() const { return _currentMultiplier; }
    const std::shared_ptr<NetList<Coord>>& UsedCells() const { return _usedCells; }
    // The money one harvest pays now: ceil(multiplier × earning) in 32-bit float.
    int HarvestAmount() const;
    // The same for given values (the economy tool plays by it too).
    static int HarvestAmountFor(float multiplier, int earning);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StartGrowing(bool playAnimations);
    void StopGrowing();
    void PlayOutlineAnimation();
    void StopOutlineAnimation();
    void Collect();
    void PlayEarningTextAnimation();
    Sequence CreateSequence(float growingTime, float timeElapsed);
    Tween CreateTween(MaterialRef material, float duration, float startWeight);
    static float GetBlendStartWeight(float remainingTime, float duration);
    static void SetTextureBlend(const MaterialRef& material, float value);
    static void CompleteBlend(const MaterialRef& material);
    void SaveObjectData();
    bool IsOwnSavedEntry(Coord startCell, float growingTime) const;
    // The extras beside the record this crop writes into; none once it let go of it.
    GameExtras* ExtrasOfOwnRecord() const;
    void KillTweens();

    Sequence _growSequence;
    ItemStatus _status = ItemStatus::Growing;
    float _growingTime = 0;
    int _earning = 0;
    Coord _startCell;
    std::shared_ptr<NetList<Coord>> _usedCells = std::make_shared<NetList<Coord>>();
    std::shared_ptr<GameData> _gameData;
    float _timeElapsed = 0;
    float _currentMultiplier = 1;
    MaterialRef _materialTop;
    MaterialRef _materialOutline;
    Ref<ItemSoftbody> _itemSoftbody;
    Tween _outlineTween;
    Ref<TimeController> _timeController;
};

}  // namespace gf

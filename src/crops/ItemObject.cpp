/*
 * Carries a crop from planting or restore through Growing and ReadyForHarvest to AlreadyHarvested.
 * InitializeAndStartGrowing fills the fields and builds the growth sequence, whose completion
 * calls StopGrowing, while Update counts elapsed time and saves. Collect pays out a ready crop,
 * removes its entry and destroys the object after a delay. Writes to the record go through the
 * shared _gameData pointer, so dropping that pointer ends them. Awake has to run before the start,
 * or the time scale counts as 1.
 */
#include "crops/ItemObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/ItemObjectData.h"
#include "core/PriceText.h"
#include "core/TimeController.h"
#include "crops/ItemSoftbody.h"
#include "crops/MoneyParticleController.h"
#include "crops/ObjectStorage.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "platform/tweens.h"
#include "upgrades/UpgradeEffects.h"

namespace gf {

namespace {
constexpr const char* kBlend = Material::kBlend;
constexpr const char* kOutlineColor = Material::kOutlineColor;
constexpr const char* kOutlineWidth = Material::kOutlineWidth;
// Finite, so the pulse ends by itself: at the default duration of 1 and time scale 1, 600 sweeps
// last ten minutes.
constexpr int kOutlineSweeps = 600;
constexpr float kOutlinePulseSteps = 16;
}  // namespace

void ItemObject::Awake() {
    _timeController = TimeController::Request();
}

void ItemObject::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                           float timeElapsed) {
    GameController* game = GameController::Instance();
    // Set before IsOwnSavedEntry needs it. The crop keeps this record even if the game later moves
    // to another, which is why ExtrasOfOwnRecord compares the two.
    _gameData = game ? game->SharedGameData() : nullptr;

    float timeScale = _timeController ? _timeController->TimeScale() : 1.0f;
    _earning = earning;
    _startCell = startCell;
    // A crop brought back from the record is handed the growing time it saved, which is game
    // seconds already; scaling it again would stretch it at every restart at any speed but 1.
    // Such a crop finds its own entry under its start cell; a fresh planting never does, since
    // the cell was empty.
    _growingTime = IsOwnSavedEntry(startCell, growingTime) ? growingTime : timeScale * growingTime;
    _timeElapsed = timeElapsed;

    if (_meshHolder) {
        if (auto* renderer = _meshHolder->GetComponent<SkinnedMeshRenderer>()) {
            // Slot 0 takes the blend from raw to done and slot 3 the outline, so the order of the
            // mesh's materials matters.
            _materialTop = renderer->GetMaterial(0);
            _materialOutline = renderer->GetMaterial(3);
        }
        _itemSoftbody = _meshHolder->GetComponent<ItemSoftbody>();
    }
    if (!_materialTop || !_materialOutline)
        Log::Error("Crop " + gameObject().name + " needs a mesh holder with four materials");

    // Must come before CreateSequence, which starts the pulse itself for a crop restored ready;
    // the other way round this would kill that pulse.
    StopOutlineAnimation();
    if (_materialOutline) _materialOutline->SetColor(kOutlineColor, _outlineColor);
    _growSequence = CreateSequence(_growingTime, timeElapsed);
    StartGrowing(timeElapsed == 0);
}

// A match needs the same kind and exactly the same growing time, which holds for a value handed
// back unchanged. A time of 30 planted at speed 2 is saved as 60; on restore 60 matches and stays
// 60 instead of becoming 120. It has to run before the first save overwrites the entry.
bool ItemObject::IsOwnSavedEntry(Coord startCell, float growingTime) const {
    if (!_gameData || !_gameData->ItemObjects) return false;
    const auto* entry = _gameData->ItemObjects->Find(startCell);
    return entry && *entry && (*entry)->ItemType == GetItemType() &&
           (*entry)->GrowingTime == growingTime;
}

Sequence ItemObject::CreateSequence(float growingTime, float timeElapsed) {
    Sequence sequence = Tweens::CreateSequence();
    if (timeElapsed < growingTime) {
        // With 45 of 60 seconds elapsed, 15 remain and the blend starts at weight 0.75. The min
        // caps the duration at the full growing time should the elapsed time be negative.
        float duration = std::min(growingTime - timeElapsed, growingTime);
        float startWeight = GetBlendStartWeight(duration, growingTime);
        Tween tween = CreateTween(_materialTop, duration, startWeight);
        tween.OnComplete([this] { StopGrowing(); });
        sequence.Append(tween);
    } else {
        CompleteBlend(_materialTop);
        // No tween is appended in this branch, so StopGrowing will not run; the status and the
        // pulse are set here instead.
        _status = ItemStatus::ReadyForHarvest;
        PlayOutlineAnimation();
        SaveObjectData();
    }
    // The blend writes into the mesh holder's materials: it ends with the crop.
    sequence.SetTarget(life());
    return sequence;
}

Tween ItemObject::CreateTween(MaterialRef material, float duration, float startWeight) {
    // Linear easing keeps the weight equal to the share of time grown, which GetBlendStartWeight
    // relies on when a crop resumes midway.
    return Tweens::Float(startWeight, 1, duration,
                         [material](float value) { SetTextureBlend(material, value); })
        .SetEase(Ease::Linear);
}

float ItemObject::GetBlendStartWeight(float remainingTime, float duration) {
    return 1 - remainingTime / duration;
}

void ItemObject::SetTextureBlend(const MaterialRef& material, float value) {
    if (material) material->SetFloat(kBlend, value);
}

void ItemObject::CompleteBlend(const MaterialRef& material) {
    SetTextureBlend(material, 1);
}

void ItemObject::StartGrowing(bool playAnimations) {
    // CreateSequence may already have marked the crop ready. Setting it back to Growing would
    // leave it there for good, because its sequence is empty and has no completion to call.
    if (_status != ItemStatus::ReadyForHarvest) _status = ItemStatus::Growing;
    _growSequence.Play();
    if (playAnimations) {
        if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->dirt, 0, 1);
        if (auto* haptics = HapticFeedbackController::Instance()) haptics->VibrateLight();
    }
    SaveObjectData();
}

// The count feeds the saved entry and does not decide ripeness; that comes from the growth tween's
// completion.
void ItemObject::Update() {
    if (_status != ItemStatus::Growing) return;
    _timeElapsed += scene().deltaTime();
    SaveObjectData();
}

void ItemObject::StopGrowing() {
    _status = ItemStatus::ReadyForHarvest;
    // Cooked while the player watched (a crop restored ready is already done: no bell).
    if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->ready, 0, 0.8f);
    PlayOutlineAnimation();
    SaveObjectData();
}

void ItemObject::PlayOutlineAnimation() {
    if (!_outline) return;
    _outlineTween.Kill();
    float timeScale = _timeController ? _timeController->TimeScale() : 1.0f;
    // Copied so the lambda needs no pointer to the crop. The tween is bound to the mesh holder
    // when there is one, since Collect destroys that before the crop.
    MaterialRef material = _materialOutline;
    _outlineTween = Tweens::Float(_outlineMin, _outlineMax, _outlineAnimationDuration * timeScale,
                                  [material](float width) {
                                      if (material) material->SetFloat(kOutlineWidth, width);
                                  })
                        .SetEase(Ease::InOutSine)
                        .SetLoops(kOutlineSweeps, LoopType::Yoyo)
                        // A ripe field pulses for minutes: a phone left on it draws the pulse
                        // at a third of the full frame rate, which the eye hardly tells apart.
                        .SetStepsShown(kOutlinePulseSteps)
                        .SetTarget(_meshHolder ? _meshHolder->life() : life());
}

void ItemObject::StopOutlineAnimation() {
    _outlineTween.Kill();
    if (_materialOutline) _materialOutline->SetFloat(kOutlineWidth, 0);
}

void ItemObject::SaveObjectData() {
    if (!_gameData) return;
    if (!_gameData->ItemObjects)
        _gameData->ItemObjects =
            std::make_shared<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>();
    // Keyed by start cell, so each save replaces the crop's previous entry. Because the cell list
    // is shared, cells added later by AddUsedCells also appear in an entry already saved.
    _gameData->ItemObjects->Set(
        _startCell, std::make_shared<ItemObjectData>(_usedCells, GetItemType(), _growingTime,
                                                     _earning, _timeElapsed));
}

void ItemObject::AddUsedCells(Coord coord) {
    if (!_usedCells->Contains(coord)) _usedCells->Add(coord);
}

void ItemObject::SetBonus() {
    // A bought full-plot bonus stands in for the kind's own.
    SetBonus(UpgradeEffects::FullPlotMultiplier(_bonusMultiplier));
}

void ItemObject::SetBonus(float multiplier) {
    _currentMultiplier = multiplier;
    if (GameExtras* extras = ExtrasOfOwnRecord())
        extras->KeepCropBonus(_gameData->level, _startCell, multiplier);
}

// The extras belong to the record the game holds now. If that is no longer this crop's record the
// result is null, so the crop cannot alter a bonus kept under the same level and cell in another
// game.
GameExtras* ItemObject::ExtrasOfOwnRecord() const {
    GameController* game = GameController::Instance();
    return game && _gameData && game->GetGameData() == _gameData.get() ? &game->Extras() : nullptr;
}

void ItemObject::LetGoOfRecord() {
    // Killing the growth sequence means StopGrowing is not called later. Update may still count
    // time, but without _gameData its save returns at once.
    KillTweens();
    _gameData.reset();
}

void ItemObject::Fall() {
    if (_itemSoftbody) _itemSoftbody->Fall();
}

void ItemObject::Harvest() {
    Collect();
}

int ItemObject::HarvestAmount() const {
    return HarvestAmountFor(_currentMultiplier, _earning);
}

int ItemObject::HarvestAmountFor(float multiplier, int earning) {
    // Formed in 32-bit float on purpose: that is what the saved economy was balanced with.
    float product = multiplier * static_cast<float>(earning);
    // Rounds any fraction up: 1.5 × 5 is 7.5 and pays 8. The float product matters at the edge:
    // 1.1f × 10 rounds to exactly 11, while the same product in double lies just above 11 and
    // would pay 12.
    float amount = std::ceil(product);
    // Tested first because NaN fails both comparisons below and would reach the cast. Converting
    // NaN or an out-of-range float to int is undefined, hence the limits; 2147483648 is the first
    // value past the largest int.
    if (std::isnan(amount)) return 0;
    if (amount >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (amount <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

void ItemObject::Collect() {
    // The object outlives its harvest by the animation time, so this test also stops a second
    // harvest from paying again.
    if (_status != ItemStatus::ReadyForHarvest) return;

    ObjectStorage* storage = ObjectStorage::Instance();
    if (storage && _meshHolder) {
        storage->PlayParticle(storage->harvestParticle,
                              _meshHolder->transform().position() + Vector3{0, 2, 0},
                              Vector3{0, 0, 0});
    }
    PlayEarningTextAnimation();
    if (auto* haptics = HapticFeedbackController::Instance()) haptics->VibrateMedium();
    _status = ItemStatus::AlreadyHarvested;

    int amount = HarvestAmount();
    if (auto* burst = MoneyParticleController::Instance())
        burst->BurstMoneyOnObject(transform(), amount);
    if (GameController* game = GameController::Instance())
        game->onHarvested.Invoke(GetItemType().FullName(), amount);
    // The entry goes now although the object lives on; it is not written back, since Update saves
    // only while the status is Growing.
    if (_gameData && _gameData->ItemObjects) _gameData->ItemObjects->Remove(_startCell);
    if (GameExtras* extras = ExtrasOfOwnRecord())
        extras->ForgetCropBonus(_gameData->level, _startCell);
    if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->pop, 0, 1);

    // Stopped before the mesh holder goes, as the pulse writes into its material.
    _outlineTween.Kill();
    if (_meshHolder) scene().Destroy(_meshHolder.get());
    // The mesh vanishes at once, but the crop stays for the animation's duration to give the
    // earning text time to show.
    scene().Destroy(&gameObject(), _harvestAnimationDuration);
}

void ItemObject::PlayEarningTextAnimation() {
    if (!_earningText) return;
    Text* label = _earningText.get();
    label->color = _currentMultiplier > 1 ? _earningTextBonusColor : Color::White();
    label->text = PriceText::GetText(HarvestAmount());

    float timeScale = _timeController ? _timeController->TimeScale() : 1.0f;
    // At duration 1 and time scale 1 the text holds its colour for 0.5, then fades over the
    // remaining 0.5 while the move spans the whole 1.
    Tweens::Fade(*label, 0, _harvestAnimationDuration * 0.5f)
        .SetEase(Ease::InQuint)
        .SetDelay(_harvestAnimationDuration * 0.5f * timeScale);
    Transform& t = label->transform();
    Tweens::Move(t, t.position() + Vector3{0, 1, 1}, _harvestAnimationDuration * timeScale);
}

void ItemObject::KillTweens() {
    _growSequence.Kill();
    _outlineTween.Kill();
}

void ItemObject::OnDestroy() {
    // The growth tween's completion captures this crop, so it must not outlive it.
    KillTweens();
}

}  // namespace gf

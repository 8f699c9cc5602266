// MoneyParticleController: a harvest's earning as a burst of money icons that scatter from the
// crop and fly to the money counter; the earning is credited when the first icon arrives. It
// is the only way a harvest pays.
//
// Before changing it: a burst not yet credited holds money that is already gone from the
// field (the crop left the record at its harvest). Every such burst is credited before the
// game controller writes the record and when this controller goes, and a burst credited that
// way credits nothing when its icons arrive; otherwise closing the game mid-flight loses it.
//
// A frame sends at most `mostIconsPerFrame` icons: a harvest of a whole field at once would
// otherwise make thousands of them in one frame. A harvest past that adds its earning to the
// frame's last burst, whose icons carry the sum; the money paid is the same.
#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class GameController;

class MoneyParticleController : public Singleton<MoneyParticleController> {
  public:
    static constexpr const char* kTypeName = "MoneyParticleController";

    // Authored.
    TemplateRef moneyTemplate;
    Ref<Canvas> canvas;
    Ref<RectTransform> moneyHolderTransform;
    Ref<RectTransform> moneyHolderParent;
    int burstCount = 5;
    int mostIconsPerFrame = 36;
    float minDesiredLength = 0;
    float maxDesiredLength = 0;
    float speedMin = 4;
    float speedMax = 10;
    float scaleMin = 0.2f;
    float scaleMax = 0.5f;

    void BurstMoneyOnObject(Transform& objectTransform, int moneyToGetCount);
    // Development command "BURST": a burst of 52 at this controller.
    void BurstTest();
    // Credits every burst whose first icon has not arrived yet (the save points call it).
    void CreditPendingBursts();
    // Bursts made and not yet credited.
    int PendingBurstCount() const;

    void Start() override;
    void OnDestroy() override;

  private:
    struct Burst {
        int amount = 0;
        bool credited = false;
    };

    Vector3 GetRandomDirection();
    void BounceMoneyHolder();
    void Fly(GameObject* icon, std::shared_ptr<Burst> burst);
    void Arrive(GameObject* icon, const std::shared_ptr<Burst>& burst);
    void Credit(Burst& burst);
    void ForgetCredited();

    Ref<GameController> _gameController;
    std::vector<std::shared_ptr<Burst>> _pending;
    // The icons sent in frame _iconFrame, and the last burst sent then.
    long long _iconFrame = -1;
    int _iconsThisFrame = 0;
    std::weak_ptr<Burst> _lastBurstThisFrame;
    std::uint64_t _saveToken = 0;
};

}  // namespace gf

/*
 * Gives each earning one shared Burst record that its icons' tween callbacks carry along:
 * BurstMoneyOnObject scatters the icons, Fly sends each on to the counter, and Arrive ends it. The
 * record also waits in _pending until it is paid, so a save point or the controller's end can pay
 * it early. Both routes meet in Credit, whose flag lets a burst pay only once.
 */
#include "crops/MoneyParticleController.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "feedback/SoundController.h"
#include "flow/UIController.h"
#include "platform/camera.h"
#include "platform/tweens.h"

namespace gf {

namespace {
constexpr float kFlightSeconds = 1;
constexpr float kBounceSeconds = 0.025f;
constexpr int kTestBurstAmount = 52;

// Where a world point shows on the screen, in canvas pixels.
Vector3 ScreenPointOf(Vector3 world) {
    // With no camera the world point is used as it stands, so the burst still flies and pays.
    if (Camera* camera = Camera::main()) return camera->WorldToScreenPoint(world);
    Log::Error("MoneyParticleController: there is no main camera to place the money icons");
    return world;
}
}  // namespace

void MoneyParticleController::Start() {
    _gameController = GameController::Request();
    if (_gameController)
        _saveToken =
            _gameController->onBeforeSave.AddListener(life(), [this] { CreditPendingBursts(); });
}

void MoneyParticleController::OnDestroy() {
    CreditPendingBursts();
    if (_gameController) _gameController->onBeforeSave.RemoveListener(_saveToken);
}

void MoneyParticleController::BurstMoneyOnObject(Transform& objectTransform, int moneyToGetCount) {
    if (burstCount <= 0) return;  // no icon, so nothing would ever arrive to pay it
    if (!moneyTemplate) {
        Log::Error("MoneyParticleController has no money icon template");
        return;
    }
    if (_iconFrame != scene().frameCount()) {
        _iconFrame = scene().frameCount();
        _iconsThisFrame = 0;
        _lastBurstThisFrame.reset();
    }
    // Past the frame's icons the earning rides with the frame's last burst, still in flight
    // (one already credited by a save point cannot take more: it gets icons of its own).
    if (_iconsThisFrame + burstCount > mostIconsPerFrame) {
        // With 5 icons a burst and a limit of 36, seven bursts send 35; the eighth would make 40,
        // so its amount joins the seventh's. A frame's first burst finds no earlier one to join
        // and gets its icons whatever the limit.
        if (auto last = _lastBurstThisFrame.lock(); last && !last->credited) {
            last->amount += moneyToGetCount;
            return;
        }
    }
    auto burst = std::make_shared<Burst>();
    burst->amount = moneyToGetCount;
    _pending.push_back(burst);
    _lastBurstThisFrame = burst;
    _iconsThisFrame += burstCount;

    // Icons may outlive this controller (they live under the canvas); then they only fly.
    Ref<MoneyParticleController> self(this);
    Transform* parent = canvas ? &canvas->transform() : nullptr;
    for (int i = 0; i < burstCount; ++i) {
        Vector3 direction = GetRandomDirection();
        Vector3 start = ScreenPointOf(objectTransform.position());
        GameObject* icon = scene().Instantiate(*moneyTemplate, parent);
        icon->transform().SetLocalScale(Vector3::One() * Random::Range(scaleMin, scaleMax));
        icon->transform().SetPosition(start);
        float speed = Random::Range(speedMin, speedMax);
        Tweens::Move(icon->transform(), start + direction, speed)
            .SetSpeedBased()
            .OnComplete([self, icon, burst] {
                if (self)
                    self->Fly(icon, burst);
                else
                    Destroy(icon);
            });
    }
}

void MoneyParticleController::Fly(GameObject* icon, std::shared_ptr<Burst> burst) {
    Tweens::Scale(icon->transform(), Vector3{0.25f, 0.25f, 0.25f}, kFlightSeconds);
    // The target is read once, at take-off. With no holder the icon stays where it is, yet still
    // arrives a second later and pays.
    Vector3 target = moneyHolderTransform ? moneyHolderTransform->transform().position()
                                          : icon->transform().position();
    Ref<MoneyParticleController> self(this);
    Tweens::Move(icon->transform(), target, kFlightSeconds).OnComplete([self, icon, burst] {
        if (self)
            self->Arrive(icon, burst);
        else
            Destroy(icon);
    });
}

void MoneyParticleController::Arrive(GameObject* icon, const std::shared_ptr<Burst>& burst) {
    BounceMoneyHolder();
    // Of five icons carrying 40, the first adds 40 and the other four only bounce the counter.
    if (!burst->credited) {
        Credit(*burst);
        ForgetCredited();
    }
    scene().Destroy(icon);
}

void MoneyParticleController::Credit(Burst& burst) {
    if (burst.credited) return;
    // Set before AddMoney runs its listeners, so a call that comes back here for the same burst
    // returns at the check above instead of paying twice.
    burst.credited = true;
    if (_gameController) _gameController->AddMoney(burst.amount);
    if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->coins, 0, 1);
}

void MoneyParticleController::CreditPendingBursts() {
    // Crediting raises the money event, whose listeners may start new bursts: walk a copy.
    std::vector<std::shared_ptr<Burst>> pending;
    pending.swap(_pending);
    for (auto& burst : pending) Credit(*burst);
    ForgetCredited();
}

void MoneyParticleController::ForgetCredited() {
    std::erase_if(_pending, [](const std::shared_ptr<Burst>& b) { return b->credited; });
}

int MoneyParticleController::PendingBurstCount() const {
    // Arrive credits before it forgets, so a listener asking in between can meet paid bursts in
    // the list; they are left out.
    return static_cast<int>(std::count_if(_pending.begin(), _pending.end(),
                                          [](const auto& b) { return !b->credited; }));
}

void MoneyParticleController::BurstTest() {
    // The 52 is money, not icons: the burst shows burstCount icons and its amount is really added.
    BurstMoneyOnObject(transform(), kTestBurstAmount);
}

Vector3 MoneyParticleController::GetRandomDirection() {
    float x = Random::Range(-1.0f, 1.0f);
    float y = Random::Range(-1.0f, 1.0f);
    Vector3 direction{x, y, 0};
    float length = std::sqrt(x * x + y * y);
    // A pick of (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8), then is stretched to a random
    // length. A pick at the very centre has no direction and stays zero, which avoids dividing by
    // almost nothing.
    direction = length > 0.00001f ? direction / length : Vector3::Zero();
    return direction * Random::Range(minDesiredLength, maxDesiredLength);
}

void MoneyParticleController::BounceMoneyHolder() {
    if (!moneyHolderParent) return;
    GameObject* holder = &moneyHolderParent->gameObject();
    // Each half takes 0.025 seconds, so the money text is refreshed about 0.05 seconds after the
    // icon lands.
    Tweens::Scale(holder->transform(), Vector3{1.1f, 1.1f, 1.1f}, kBounceSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, holder] {
            Tweens::Scale(holder->transform(), Vector3::One(), kBounceSeconds)
                .SetEase(Ease::Linear)
                .OnComplete([holder] {
                    holder->transform().SetLocalScale(Vector3::One());
                    if (auto* ui = UIController::Instance()) ui->SetMoneyText();
                });
        });
}

}  // namespace gf

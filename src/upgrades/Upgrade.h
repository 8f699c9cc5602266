// Upgrade<T>: one row of the upgrade menu, bought tier by tier with money.
//
// The row keeps no copy of its tier index: every read goes to GameData.UpgradeData under the
// upgrade's full type name, so two rows of the same class share one index and a new record
// starts every upgrade over. Index 0 is owned from the start; index i is reached by the i-th
// purchase for Tiers[i].Price. A stored index at or past the table's end counts as complete.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/PriceText.h"
#include "core/Usable.h"
#include "feedback/SoundController.h"
#include "flow/LevelController.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/type.h"
#include "upgrades/UpgradeController.h"
#include "upgrades/UpgradeTier.h"
#include "upgrades/UpgradeUI.h"

namespace gf {

// A tier value above 1 as the whole percent it adds ("1.25" adds 25); 0 or less for none.
inline int PercentAboveOne(float value) {
    return static_cast<int>(std::lround((value - 1.0f) * 100.0f));
}

template <class T>
class Upgrade : public Usable {
  public:
    std::vector<UpgradeTier<T>> Tiers;  // authored; at least two tiers make sense
    // Authored: the name an earlier build saved this row's tiers under, or empty. An index
    // found there is this row's from then on, so nothing bought under the old name is lost.
    std::string formerName;

    // Defined for indices up to MaxTierIndex; past the table it gives the last tier, and an
    // empty table a zero tier.
    const UpgradeTier<T>& CurrentTier() {
        static const UpgradeTier<T> kNone{};
        if (Tiers.empty()) return kNone;
        int index = std::min(CurrentTierIndex(), MaxTierIndex());
        return Tiers[static_cast<std::size_t>(std::max(index, 0))];
    }
    // Creates the record's entry with 0 when it has none.
    int CurrentTierIndex() { return GetTierIndex(); }
    int MaxTierIndex() const { return static_cast<int>(Tiers.size()) - 1; }
    // Whether the next tier is there and within the money, as of the row's last refresh.
    bool IsUsable() const override { return _usable; }

    void Start() override {
        _gameController = GameController::Request();
        if (GameController* gc = _gameController.get())
            gc->onMoneyChanged.AddListener(life(), [this] { SetUI(); });
        _upgradeController = UpgradeController::Request();
        if (UpgradeController* uc = _upgradeController.get())
            uc->OnUpgrade.AddListener(life(), [this] { SetUI(); });
        _upgradeUI = GetComponent<UpgradeUI>();
        if (UpgradeUI* ui = _upgradeUI.get()) {
            ui->AddListenerToBuyButton([this] { IncreaseTierIndex(); });
            if (Button* buy = ui->BuyButton())
                buy->onRefused.AddListener(life(), [this] { onRefused.Invoke(); });
        }
        _levelController = LevelController::Request();
        if (LevelController* lc = _levelController.get())
            lc->onLevelLoaded.AddListener(life(), [this] { InitializeUpgrade(); });
        SetBraces();
        SetUI();
    }

  protected:
    // What a tier's value does for the player, in a few words ("Cooks 25% faster"); a row
    // without it leaves its effect label alone.
    using Describe = std::string (*)(const T& value);

    explicit Upgrade(Type upgradeType, Describe describe = nullptr)
        : _upgradeName(upgradeType.FullName()), _upgradeType(upgradeType), _describe(describe) {}

  private:
    void InitializeUpgrade() {
        if (UpgradeController* uc = _upgradeController.get())
            uc->RaiseUpgradeInitializatonEvent(&gameObject(), _upgradeType);
    }

    int GetTierIndex() {
        // Asked before set-up (a listener of another row), the controller is found directly.
        GameController* gc = _gameController ? _gameController.get() : GameController::Instance();
        GameData* data = gc ? gc->GetGameData() : nullptr;
        if (!data) return 0;
        // A file may hold no dictionary at all; the row then starts one.
        if (!data->UpgradeData)
            data->UpgradeData = std::make_shared<NetDictionary<std::string, int32_t>>();
        if (!formerName.empty()) TakeOverFormerTiers(*data->UpgradeData);
        int32_t* stored = data->UpgradeData->Find(_upgradeName);
        if (!stored) {
            data->UpgradeData->Set(_upgradeName, 0);
            return 0;
        }
        // A negative index can only come from a damaged file; it would index before the table.
        if (*stored < 0) *stored = 0;
        return *stored;
    }

    void TakeOverFormerTiers(NetDictionary<std::string, int32_t>& saved) {
        const int32_t* former = saved.Find(formerName);
        if (!former) return;
        const int32_t index = std::max<int32_t>(*former, 0);
        saved.Remove(formerName);
        int32_t* own = saved.Find(_upgradeName);
        if (!own)
            saved.Set(_upgradeName, index);
        else
            *own = std::max(*own, index);
        Log::Info("The tiers bought as " + formerName + " carry over to " + _upgradeName);
    }

    void IncreaseTierIndex() {
        if (!IsUpgradeAvailable()) return;
        int32_t* stored = _gameController->GetGameData()->UpgradeData->Find(_upgradeName);
        ++*stored;
        // SpendMoney raises the money event, so every row already refreshes with the new index.
        _gameController->SpendMoney(CurrentTier().Price);
        if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->buy, 0, 1);
        if (UpgradeController* uc = _upgradeController.get())
            uc->RaiseUpgradeEvent(&gameObject(), _upgradeType);
        _gameController->SaveAfterPurchase();
    }

    bool IsUpgradeAvailable() {
        if (IsMaxTierIndex()) return false;
        GameData* data = _gameController ? _gameController->GetGameData() : nullptr;
        if (!data) return false;
        return data->money >= Tiers[static_cast<std::size_t>(CurrentTierIndex() + 1)].Price;
    }

    bool IsMaxTierIndex() { return CurrentTierIndex() >= MaxTierIndex(); }

    void SetUI() {
        SetMoneyText();
        SetBuyText();
        SetFillBar();
        SetBuyButton();
        SetEffectText();
    }

    // What the owned tier gives, and what the next one would.
    void SetEffectText() {
        Text* text = _upgradeUI ? _upgradeUI->EffectText() : nullptr;
        if (!text || !_describe || Tiers.empty()) return;
        std::string now = "Now: " + _describe(CurrentTier().Value);
        text->text =
            IsMaxTierIndex()
                ? now
                : now + "\nNext: " +
                      _describe(Tiers[static_cast<std::size_t>(CurrentTierIndex() + 1)].Value);
    }

    void SetMoneyText() {
        Text* text = _upgradeUI ? _upgradeUI->MoneyText() : nullptr;
        if (!text) return;
        // The same money text as the counter and the cards, so prices compare at a glance.
        text->text = IsMaxTierIndex()
                         ? std::string()
                         : PriceText::GetText(static_cast<int>(
                               Tiers[static_cast<std::size_t>(CurrentTierIndex() + 1)].Price));
    }

    void SetBuyText() {
        Text* text = _upgradeUI ? _upgradeUI->BuyText() : nullptr;
        if (!text) return;
        text->text = IsMaxTierIndex() ? "MAX" : IsUpgradeAvailable() ? "BUY" : "NEED";
    }

    void SetFillBar() {
        Image* bar = _upgradeUI ? _upgradeUI->FillBar() : nullptr;
        if (!bar) return;
        // A table of one tier (or an index past a shortened table) reads as a full bar.
        int max = MaxTierIndex();
        float fill =
            max > 0 ? static_cast<float>(CurrentTierIndex()) / static_cast<float>(max) : 1.0f;
        bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    }

    void SetBuyButton() {
        const bool usable = !IsMaxTierIndex() && IsUpgradeAvailable();
        if (usable != _usable) {
            _usable = usable;
            onUsableChanged.Invoke();
        }
        Button* button = _upgradeUI ? _upgradeUI->BuyButton() : nullptr;
        if (!button) return;
        button->interactable = _usable;
    }

    // Marks cut the bar into one segment per purchase, measured from the bar's left end.
    void SetBraces() {
        Image* bar = _upgradeUI ? _upgradeUI->FillBar() : nullptr;
        const TemplateRef& brace = _upgradeUI ? _upgradeUI->Brace() : TemplateRef();
        if (!bar || !brace) return;
        auto* barRect = bar->GetComponent<RectTransform>();
        if (!barRect) return;
        float width = barRect->size().x;
        float step = width / static_cast<float>(MaxTierIndex());
        for (int i = 1; i < MaxTierIndex(); ++i) {
            GameObject* mark = scene().Instantiate(*brace, &barRect->transform());
            if (auto* rect = mark->GetComponent<RectTransform>())
                rect->SetAnchoredPosition(
                    {step * static_cast<float>(i), rect->anchoredPosition().y});
        }
    }

    Ref<GameController> _gameController;
    Ref<LevelController> _levelController;
    Ref<UpgradeController> _upgradeController;
    Ref<UpgradeUI> _upgradeUI;
    std::string _upgradeName;
    Type _upgradeType;
    Describe _describe = nullptr;
    bool _usable = false;
};

// An upgrade whose rows say what its tiers give: Self names itself (kTypeName, the name its
// tiers are saved under) and describes a tier's value with a static Describe.
template <class Self, class T = float>
class DescribedUpgrade : public Upgrade<T> {
  protected:
    DescribedUpgrade() : Upgrade<T>(Type::Of<Self>(), &Self::Describe) {}
};

}  // namespace gf

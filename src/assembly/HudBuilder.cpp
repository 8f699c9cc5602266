#include "assembly/HudBuilder.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <tuple>

#include "assembly/CropTemplates.h"
#include "assembly/OrderFarms.h"
#include "assembly/OrientedLayout.h"
#include "assembly/Widgets.h"
#include "content/ComponentSettings.h"
#include "core/GameController.h"
#include "core/GameData.h"
#include "core/PriceText.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/MoneyParticleController.h"
#include "feedback/RefusalFeedback.h"
#include "flow/DailyOrders.h"
#include "flow/Franchise.h"
#include "flow/Onboarding.h"
#include "flow/Star.h"
#include "flow/StarController.h"
#include "flow/UIButtonController.h"
#include "flow/UIController.h"
#include "hud/AffordableBadge.h"
#include "hud/CatalogueList.h"
#include "hud/DailyOrdersPanel.h"
#include "hud/DimmedLook.h"
#include "hud/FranchisePanel.h"
#include "hud/MenuTabs.h"
#include "hud/MoneyRollUp.h"
#include "hud/MutedIcon.h"
#include "hud/SelectedCard.h"
#include "hud/SlowCutHint.h"
#include "hud/TimedHint.h"
#include "hud/WelcomeBackCard.h"
#include "look/CutIcon.h"
#include "upgrades/CookingSpeedUpgrade.h"
#include "upgrades/DecorationOffer.h"
#include "upgrades/ExampleUpgrade.h"
#include "upgrades/UpgradeController.h"
#include "upgrades/UpgradeEffects.h"
#include "upgrades/UpgradeKinds.h"
#include "upgrades/UpgradeUI.h"
#include "upgrades/Yard.h"

namespace gf {

namespace {

constexpr Color kPanel{0.16f, 0.11f, 0.09f, 0.86f};
// Panels that stand over the field are opaque: the grid's lines must not show through them.
constexpr Color kPanelSolid{0.16f, 0.11f, 0.09f, 1};
constexpr Color kCream{1.0f, 0.95f, 0.85f, 1};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};

// The catalogue's viewport leaves room above and below an entry for the selected entry's
// larger scale and for the new-cut marker over its top edge, which the viewport's mask
// would otherwise cut.
// Three whole cards fit beside the tongs on the narrowest screen (14 + 3 x 124 = 386 of 390);
// the gap takes the selected card, which grows to its right.
constexpr float kEntryWidth = 110, kEntryHeight = 150, kEntryGap = 14, kCatalogueHeight = 200;
constexpr float kCatalogueBar = kCatalogueHeight + 34;
// The card in hand stands this much above the row; grown by its scale it still keeps inside
// the viewport (100 + 1.12 x 78 + 8 < 200).
constexpr float kSelectedLift = 8;
// The hint at a scrolling edge: a fade over the cards there and an arrow.
constexpr float kEdgeHint = 44;
// The top bar: the money counter on the left, the switches and the upgrade button on the
// right, 72 pixels tall with a margin of 16.
constexpr float kTopBar = 96;
// Where the field may be framed: below the top bar and the hint under it, above the
// catalogue and the hint over it (portrait); between the top bar and the catalogue
// (landscape, where the hints move into the top bar).
constexpr float kFieldTopPortrait = 166, kFieldBottomPortrait = kCatalogueBar + 64;
constexpr float kFieldTopLandscape = kTopBar, kFieldBottomLandscape = 4;
// Turned, the orders button stands under the top bar at the left (100 + 64 from the top).
constexpr float kTagTopLandscape = 166;
// Turned, the catalogue stands as a column at the right, under the top bar: a row of cards at
// its top that scrolls sideways, the tongs below it.
constexpr float kColumnWidth = 300;

RectLayout BetweenBands(float top, float bottom, float right = 0) {
    return {{0, 0},
            {1, 1},
            {0.5f, 0.5f},
            {-8 - right, -(top + bottom)},
            {-right * 0.5f, (bottom - top) * 0.5f}};
}

void Orient(GameObject& widget, const RectLayout& portrait, const RectLayout& landscape,
            float portraitFont = 0, float landscapeFont = 0) {
    auto* layout = widget.AddComponent<OrientedLayout>();
    layout->portrait = portrait;
    layout->landscape = landscape;
    layout->portraitFontSize = portraitFont;
    layout->landscapeFontSize = landscapeFont;
    layout->Apply();
}

// One catalogue entry: the kind's picture, its footprint, growing time and price.
void BuildEntry(Transform& strip, int index, const CropContent& crop, const GridContent& grid,
                const TemplateRef& tmpl, ItemController& controller,
                const ComponentSettings& settings, GameScene& game) {
    RectLayout rect{{0, 0.5f},
                    {0, 0.5f},
                    {0, 0.5f},
                    {kEntryWidth, kEntryHeight},
                    {kEntryGap + static_cast<float>(index) * (kEntryWidth + kEntryGap), 0}};
    Button* button = MakeButton(crop.name, strip, rect, "EntryLocked", Color::White());
    GameObject& entry = button->gameObject();
    auto* item = entry.AddComponent<Item>();
    // A tap on a cut the money does not reach is answered.
    entry.AddComponent<RefusalFeedback>()->usable = item;
    item->_itemController = &controller;
    item->ItemObjectTemplate = tmpl;
    item->_size = crop.size;
    item->_growingTime = crop.growingTime;
    item->_price = crop.price;
    item->_earning = crop.earning;
    item->_unlockedBackground = "EntryUnlocked";
    item->_lockedBackground = "EntryLocked";
    item->_scaleAnimationAmount = settings.Float("scaleAnimationAmount");
    item->_scaleAnimationDuration = settings.Float("scaleAnimationDuration");
    game.entries.emplace_back(item);

    // The card in hand wears an outline a little outside its edge and stands out of the row.
    Image* outline =
        MakeImage("Outline", entry.transform(),
                  RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {6, 6}, {0, 0}}, "CardOutline", kGold);
    outline->raycastTarget = false;
    outline->gameObject().SetActive(false);
    auto* mark = entry.AddComponent<SelectedCard>();
    mark->item = item;
    mark->marker = &outline->gameObject();
    mark->lift = kSelectedLift;

    Image* picture =
        MakeImage("Picture", entry.transform(), RectLayout::At({0.5f, 0.55f}, {84, 70}),
                  "Crop" + crop.name, Color::White());
    // The cut as the grill shows it, drawn from its mesh; the sprite where that cannot be.
    picture->icon =
        CutIcon::Make(crop.look.mesh, crop.look.raw, crop.look.cooked, CropBodySize(crop, grid));
    picture->raycastTarget = false;
    item->_sizeText = MakeText("Size", entry.transform(), RectLayout::At({0, 1}, {44, 30}, {6, -4}),
                               "", 20, kCream);
    item->_growingTimeText = MakeText("GrowingTime", entry.transform(),
                                      RectLayout::At({1, 1}, {54, 30}, {-6, -4}), "", 20, kCream);
    item->_priceText = MakeText("Price", entry.transform(),
                                RectLayout::At({0.5f, 0}, {100, 34}, {0, 6}), "", 26, kGold);
    // A tab on the card's top edge, above the footprint and time: clear of the picture and the
    // labels, in the room the viewport keeps over the row. A card wears it only until it is
    // first tapped, so it never rides on the grown, lifted card in hand.
    Image* marker = MakeImage("New", entry.transform(),
                              RectLayout{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {64, 22}, {0, -3}},
                              "ButtonRed", Color{0.86f, 0.26f, 0.18f, 1});
    marker->raycastTarget = false;
    MakeText("Label", marker->transform(), RectLayout::Fill(), "NEW!", 17, kCream);
    marker->gameObject().SetActive(false);
    item->_newItemTextObject = &marker->gameObject();

    // Too dear (or still locked): the picture and the labels go dim with the background.
    auto* look = entry.AddComponent<DimmedLook>();
    for (Graphic* g : {static_cast<Graphic*>(picture), static_cast<Graphic*>(item->_sizeText.get()),
                       static_cast<Graphic*>(item->_growingTimeText.get()),
                       static_cast<Graphic*>(item->_priceText.get())})
        look->Add(g);
    look->usable = item;
}

void BuildCatalogue(Transform& canvas, const GameContent& content,
                    const std::vector<TemplateRef>& cropTemplates, GameScene& game) {
    ComponentSettings settings(content, "Item");
    Image* bar = MakeImage("CatalogueBar", canvas, RectLayout::Fill(), "Panel", kPanel);
    Orient(bar->gameObject(), RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {0, kCatalogueBar}, {0, 0}},
           RectLayout{{1, 0}, {1, 1}, {1, 0.5f}, {kColumnWidth, -kTopBar}, {0, -kTopBar * 0.5f}});
    auto* controller = bar->gameObject().AddComponent<ItemController>();
    controller->_alternativeEconomy = content.alternativeEconomy;

    // The viewport leaves room on the right for the harvest tool.
    GameObject* viewport = MakeRect("Catalogue", bar->transform(), RectLayout::Fill());
    Orient(*viewport, RectLayout{{0, 0}, {1, 0}, {0, 0}, {-150, kCatalogueHeight}, {0, 20}},
           RectLayout{{0, 1}, {1, 1}, {0, 0}, {0, kCatalogueHeight}, {0, -4 - kCatalogueHeight}});
    viewport->AddComponent<RectMask>();  // entries scrolled out of it are neither seen nor hit
    float contentWidth =
        kEntryGap + static_cast<float>(content.crops.size()) * (kEntryWidth + kEntryGap);
    GameObject* strip = MakeRect("Entries", viewport->transform(),
                                 RectLayout{{0, 0}, {0, 1}, {0, 0.5f}, {contentWidth, 0}, {0, 0}});
    for (std::size_t i = 0; i < content.crops.size(); ++i)
        BuildEntry(strip->transform(), static_cast<int>(i), content.crops[i], content.grid,
                   cropTemplates[i], *controller, settings, game);
    // Over the strip's ends, inside its mask; a tap goes through them to the card beneath.
    Image* moreBefore =
        MakeImage("MoreLeft", viewport->transform(),
                  RectLayout::At({0, 0.5f}, {kEdgeHint, kEntryHeight + 24}), "MoreLeft", kCream);
    Image* moreAfter =
        MakeImage("MoreRight", viewport->transform(),
                  RectLayout::At({1, 0.5f}, {kEdgeHint, kEntryHeight + 24}), "MoreRight", kCream);
    for (Image* edge : {moreBefore, moreAfter}) {
        edge->raycastTarget = false;
        edge->SetEnabled(false);
    }

    GameObject* scroll = MakeRect("CatalogueScrollbar", bar->transform(), RectLayout::Fill());
    Orient(*scroll, RectLayout{{0, 0}, {1, 0}, {0, 0}, {-150, 10}, {0, 8}},
           RectLayout{{0, 1}, {1, 1}, {0, 1}, {0, 10}, {0, -kCatalogueHeight - 6}});
    auto* scrollbar = scroll->AddComponent<Scrollbar>();
    scrollbar->SetValue(1);
    controller->_scrollbar = scrollbar;
    auto* list = viewport->AddComponent<CatalogueList>();
    list->viewport = viewport->GetComponent<RectTransform>();
    list->content = strip->GetComponent<RectTransform>();
    list->scrollbar = scrollbar;
    list->firstLeft = kEntryGap;
    list->entryPitch = kEntryWidth + kEntryGap;
    list->entryWidth = kEntryWidth;
    list->entryCount = static_cast<int>(content.crops.size());
    list->moreBefore = moreBefore;
    list->moreAfter = moreAfter;

    // The ring and the label stand beside the tool, not under it: the ring has its own scale
    // tween, which a child would get on top of the tool's, and the label is not to grow.
    const RectLayout toolPlace{{1, 0}, {1, 0}, {0.5f, 0.5f}, {110, 110}, {-80, 134}};
    const RectLayout toolTurned{{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {110, 110}, {0, 112}};
    Button* tool =
        MakeButton("HarvestTool", bar->transform(), toolPlace, "HarvestTool", Color::White());
    Image* ring =
        MakeImage("HarvestToolRing", bar->transform(), toolPlace, "HarvestRing", Color::White());
    ring->raycastTarget = false;
    Orient(tool->gameObject(), toolPlace, toolTurned);
    Orient(ring->gameObject(), toolPlace, toolTurned);
    Text* toolLabel = MakeText("HarvestToolLabel", bar->transform(),
                               RectLayout{{1, 0}, {1, 0}, {0.5f, 0.5f}, {130, 26}, {-80, 44}},
                               "TONGS", 20, kCream);
    Orient(toolLabel->gameObject(), RectLayout{{1, 0}, {1, 0}, {0.5f, 0.5f}, {130, 26}, {-80, 44}},
           RectLayout{{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {130, 26}, {0, 20}});
    ComponentSettings toolSettings(content, "Harvester");
    auto* harvester = tool->gameObject().AddComponent<Harvester>();
    harvester->_itemController = controller;
    harvester->_scaleAnimationAmount = toolSettings.Float("scaleAnimationAmount");
    harvester->_scaleAnimationDuration = toolSettings.Float("scaleAnimationDuration");
    harvester->outline = ring;
    harvester->label = toolLabel;
    controller->_harvester = harvester;
    game.catalogue = controller;
    game.harvester = harvester;
}

// Whether the content has an example row of its own.
bool HasExampleRow(const GameContent& content) {
    for (const UpgradeContent& u : content.upgrades)
        if (u.type == ExampleUpgrade::kTypeName) return true;
    return false;
}

// The row's upgrade, of the class the content names. The reader lets only the table's names
// through: anything else here is the game's fault, never a row of some other kind.
Upgrade<float>* AddUpgrade(GameObject& row, const std::string& type) {
    const UpgradeKind* kind = FindUpgradeKind(type);
    if (!kind) throw std::logic_error("no upgrade kind " + type);
    return kind->add(row);
}

// Builds the menu, with the backdrop that dims the screen while it is open; `buys` gets the
// rows' buy buttons (pressable while their next tier can be bought).
// The yard's page of the upgrade menu: a card a decoration, two a row, each with its buy button.
void BuildYardPage(Transform& page, GameScene& game, std::vector<Ref<DecorationOffer>>& offers) {
    const Yard* yard = game.yard.get();
    if (!yard) return;
    for (std::size_t i = 0; i < yard->decorations.size(); ++i) {
        const Yard::Decoration& d = yard->decorations[i];
        const float column = static_cast<float>(i % 2), line = static_cast<float>(i / 2);
        Image* card = MakeImage(
            "Decoration " + d.name, page,
            RectLayout::At({0, 1}, {228, 104}, {16 + 240 * column, -76.0f - 110.0f * line}),
            "Panel", Color{0.27f, 0.19f, 0.15f, 1});
        card->raycastTarget = false;
        MakeText("Name", card->transform(), RectLayout::At({0, 1}, {212, 32}, {10, -4}), d.title,
                 22, kCream)
            ->alignment = TextAlign::Left;
        auto* offer = card->gameObject().AddComponent<DecorationOffer>();
        offer->yard = game.yard;
        offer->index = i;
        offer->ownedText = MakeText("Owned", card->transform(),
                                    RectLayout::At({0, 0}, {112, 52}, {10, 8}), "", 16, kGold);
        offer->ownedText->alignment = TextAlign::Left;
        std::string name = d.name;
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(name[0]));
        Button* buy =
            MakeButton("Buy" + name, card->transform(), RectLayout::At({1, 0}, {100, 62}, {-6, 6}),
                       "ButtonGreen", Color{0.3f, 0.75f, 0.3f, 1});
        offer->buyButton = buy;
        offer->buyText = MakeText("BuyText", buy->transform(),
                                  RectLayout::At({0.5f, 0.7f}, {92, 26}), "BUY", 20);
        offer->priceText = MakeText("Price", buy->transform(),
                                    RectLayout::At({0.5f, 0.26f}, {92, 22}), "", 17, kGold);
        // Out of reach or owned, the button is drawn out of use, and a tap on it is answered.
        auto* look = buy->gameObject().AddComponent<DimmedLook>();
        look->Add(buy->GetComponent<Image>());
        look->Add(offer->buyText.get());
        look->Add(offer->priceText.get());
        look->usable = offer;
        buy->gameObject().AddComponent<RefusalFeedback>()->usable = offer;
        offers.emplace_back(offer);
    }
}

void BuildUpgradeMenu(Transform& canvas, const GameContent& content, GameScene& game,
                      std::vector<Ref<Button>>& buys, std::vector<Ref<Upgrade<float>>>& rows,
                      std::vector<Ref<DecorationOffer>>& offers, Ref<MenuTabs>& tabsOut) {
    ComponentSettings settings(content, "UpgradeController");
    auto* upgrades = game.controllers->AddComponent<UpgradeController>();
    game.upgrades = upgrades;
    game.controllers->AddComponent<UpgradeEffects>();
    const std::size_t lines =
        std::max(content.upgrades.size(), (content.decorations.size() + 1) / 2);
    float height = 90.0f + 110.0f * static_cast<float>(lines);
    // While the menu is open the rest of the screen is dimmed, and a tap on it closes the menu.
    Image* backdrop =
        MakeImage("UpgradeBackdrop", canvas, RectLayout::Fill(), "", Color{0, 0, 0, 0.45f});
    auto* dismiss = backdrop->gameObject().AddComponent<Button>();
    backdrop->gameObject().SetActive(false);
    // Closed, the panel waits above the top edge; open, it hangs below the top bar.
    Image* panel = MakeImage("UpgradeMenu", canvas,
                             RectLayout{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {500, height}, {0, 0}},
                             "Panel", kPanelSolid);
    auto* menu = panel->GetComponent<RectTransform>();
    upgrades->_upgradeMenu = menu;
    upgrades->_closePosition = 10;
    upgrades->_openPosition = -(height + kTopBar + 4);
    upgrades->_animationSpeed = settings.Float("animationSpeed");
    menu->SetAnchoredPosition({0, upgrades->_closePosition});
    // Two pages under two tabs: the upgrades, and the yard's decorations.
    GameObject* upgradePage = MakeRect("UpgradePage", panel->transform(), RectLayout::Fill());
    GameObject* yardPage = MakeRect("YardPage", panel->transform(), RectLayout::Fill());
    auto* tabs = panel->gameObject().AddComponent<MenuTabs>();
    tabs->chosenColor = Color{0.86f, 0.62f, 0.16f, 1};
    tabs->otherColor = Color{0.34f, 0.25f, 0.2f, 1};
    const std::tuple<const char*, const char*, float, float, GameObject*> tabRows[] = {
        {"UpgradesTab", "UPGRADES", 16, 190, upgradePage}, {"YardTab", "YARD", 216, 130, yardPage}};
    for (const auto& [name, label, x, width, page] : tabRows) {
        Button* tab =
            MakeButton(name, panel->transform(), RectLayout::At({0, 1}, {width, 64}, {x, -6}),
                       "Panel", tabs->otherColor, label, 28);
        tabs->tabs.push_back({tab, page});
    }
    tabsOut = tabs;
    BuildYardPage(yardPage->transform(), game, offers);
    Button* close =
        MakeButton("CloseUpgrades", panel->transform(), RectLayout::At({1, 1}, {64, 64}, {-8, -8}),
                   "ButtonRed", Color{0.85f, 0.3f, 0.25f, 1}, "X", 30);
    upgrades->_backdrop = &backdrop->gameObject();
    for (Button* closes : {close, dismiss})
        closes->onClick.AddListener([upgrades] { upgrades->CloseUpgradeMenu(); });

    TemplateRef brace = MakeTemplate("Brace", [](GameObject& mark) {
        mark.AddComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {4, 20},
                                                {0, 0});
        mark.AddComponent<Image>()->color = kCream;
    });
    for (std::size_t i = 0; i < content.upgrades.size(); ++i) {
        const UpgradeContent& u = content.upgrades[i];
        GameObject* row = MakeRect(
            u.type, upgradePage->transform(),
            RectLayout::At({0.5f, 1}, {440, 96}, {0, -70.0f - 110.0f * static_cast<float>(i)}));
        Upgrade<float>* upgrade = AddUpgrade(*row, u.type);
        rows.emplace_back(upgrade);
        // The cooking-speed row was once the one example row ("Hotter Grill" too); a save from
        // then keeps its tiers there, unless this content has an example row of its own.
        if (u.type == CookingSpeedUpgrade::kTypeName && !HasExampleRow(content))
            upgrade->formerName = ExampleUpgrade::kTypeName;
        for (const auto& tier : u.tiers) upgrade->Tiers.push_back({tier.price, tier.value});
        auto* ui = row->AddComponent<UpgradeUI>();
        MakeText("Name", row->transform(), RectLayout::At({0, 1}, {260, 36}, {0, 0}), u.title, 26,
                 kCream)
            ->alignment = TextAlign::Left;
        Image* track = MakeImage("Bar", row->transform(), RectLayout::At({0, 0}, {260, 14}, {0, 4}),
                                 "BarTrack", Color{0.3f, 0.22f, 0.18f, 1});
        track->raycastTarget = false;
        Image* fill = MakeImage("Fill", track->transform(), RectLayout::Fill(), "BarFill", kGold);
        fill->type = ImageType::Filled;
        fill->raycastTarget = false;
        Button* buy = MakeButton("Buy" + u.type, row->transform(),
                                 RectLayout::At({1, 0.5f}, {150, 80}, {0, 0}), "ButtonGreen",
                                 Color{0.3f, 0.75f, 0.3f, 1});
        Text* buyText = MakeText("BuyText", buy->transform(),
                                 RectLayout::At({0.5f, 0.65f}, {140, 40}), "BUY", 28);
        Text* price = MakeText("Price", buy->transform(), RectLayout::At({0.5f, 0.22f}, {140, 30}),
                               "", 22, kGold);
        ui->SetWidgets(buyText, price, buy, fill, brace);
        buys.emplace_back(buy);
        // "NEED" and "MAX" are drawn out of use, and a tap on them is answered.
        auto* look = buy->gameObject().AddComponent<DimmedLook>();
        look->Add(buy->GetComponent<Image>());
        look->Add(buyText);
        look->Add(price);
        look->usable = upgrade;
        buy->gameObject().AddComponent<RefusalFeedback>()->usable = upgrade;
        Text* effect = MakeText("Effect", row->transform(),
                                RectLayout::At({0, 1}, {270, 44}, {0, -32}), "", 17, kGold);
        effect->alignment = TextAlign::Left;
        ui->SetEffectText(effect);
    }
    // A new franchise waits for nothing left to buy: every row at its last tier.
    if (Franchise* franchise = game.franchise.get()) {
        franchise->tiersLeft = [rows] {
            int left = 0;
            for (const Ref<Upgrade<float>>& row : rows)
                if (row) left += std::max(0, row->MaxTierIndex() - row->CurrentTierIndex());
            return left;
        };
        Ref<Franchise> offer = franchise;
        upgrades->OnUpgrade.AddListener(upgrades->life(), [offer] {
            if (offer) offer->onChanged.Invoke();
        });
    }
}

// Three stars over the win screen, filled one by one.
void BuildStars(Transform& screen, GameObject& controllers) {
    auto* stars = controllers.AddComponent<StarController>();
    stars->_animationDuration = 0.4f;
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = MakeRect(
            "Star " + std::to_string(i + 1), screen,
            RectLayout::At({0.5f, 0.5f}, {110, 110}, {static_cast<float>(i - 1) * 130.0f, 85}));
        auto* star = slot->AddComponent<Star>();
        Image* outline =
            MakeImage("Outline", slot->transform(), RectLayout::Fill(), "StarOutline", kCream);
        Image* fill = MakeImage("Fill", slot->transform(), RectLayout::Fill(), "StarFill", kGold);
        fill->gameObject().SetActive(false);
        star->_outline = &outline->gameObject();
        star->_fill = &fill->gameObject();
        stars->_stars.emplace_back(star);
    }
}

// A card over a dimmed screen, for the panels of a player's day: the backdrop (a tap on it is
// the dismiss button's), the card centred on it and its title. Shown and hidden as one.
struct DimmedCard {
    GameObject* backdrop;
    Button* dismiss;
    Image* card;
};

DimmedCard MakeDimmedCard(const std::string& name, Transform& parent, Vector2 size,
                          const std::string& title, float titleSize) {
    Image* backdrop =
        MakeImage(name + "Backdrop", parent, RectLayout::Fill(), "", Color{0, 0, 0, 0.55f});
    auto* dismiss = backdrop->gameObject().AddComponent<Button>();
    Image* card = MakeImage(name + "Card", backdrop->transform(),
                            RectLayout::At({0.5f, 0.5f}, size), "Panel", kPanelSolid);
    MakeText("Title", card->transform(), RectLayout::At({0.5f, 1}, {size.x - 40, 50}, {0, -16}),
             title, titleSize, kGold);
    return {&backdrop->gameObject(), dismiss, card};
}

// The first session's parting tip, a banner where the full-plot hint stands.
GameObject* BuildSlowCutHint(Transform& hud, const GameContent& content) {
    GameObject* holder = MakeRect("SlowCutTip", hud, RectLayout::Fill());
    auto* tip = holder->AddComponent<SlowCutHint>();
    for (const LevelContent* level : LevelsInPlayOrder(content)) {
        SlowCutHint::Cut cut;
        for (const std::string& name : level->crops)
            if (const CropContent* crop = content.FindCrop(name); crop && crop->slow)
                cut = {crop->name, static_cast<float>(crop->growingTime)};
        tip->cuts.push_back(cut);
    }
    Image* banner =
        MakeImage("SlowCutBanner", holder->transform(), RectLayout::Fill(), "Panel", kPanelSolid);
    Orient(banner->gameObject(), RectLayout::At({0.5f, 1}, {500, 56}, {0, -kTopBar - 2}),
           RectLayout::At({0.5f, 1}, {440, 80}, {0, -8}));
    tip->text = MakeText("Text", banner->transform(),
                         RectLayout{{0, 0}, {1, 1}, {0, 0.5f}, {-118, -4}, {10, 0}}, "", 18, kGold);
    Button* gotIt = MakeButton("CloseSlowCutTip", banner->transform(),
                               RectLayout::At({1, 0.5f}, {96, 64}, {-6, 0}), "ButtonGreen",
                               Color{0.3f, 0.75f, 0.3f, 1}, "GOT IT", 19);
    Ref<SlowCutHint> self = tip;
    gotIt->onClick.AddListener([self] {
        if (self) self->Close();
    });
    banner->gameObject().SetActive(false);
    tip->banner = &banner->gameObject();
    return &banner->gameObject();
}

// The franchise's offer: a button in the band under the top bar (beside the field when turned)
// once the endless farm is bought up, and its card with the bonus before the player confirms.
void BuildFranchise(Transform& hud, Transform& screen, GameScene& game) {
    GameObject* holder = MakeRect("Franchise", screen, RectLayout::Fill());
    auto* panel = holder->AddComponent<FranchisePanel>();
    panel->franchise = game.franchise;
    Button* open = MakeButton("FranchiseButton", hud, RectLayout::Fill(), "ButtonGreen",
                              Color{0.3f, 0.75f, 0.3f, 1}, "NEW FRANCHISE", 22);
    Orient(open->gameObject(), RectLayout::At({0.5f, 1}, {240, 64}, {40, -98}),
           RectLayout::At({0, 1}, {220, 64}, {16, -176}));
    panel->button = &open->gameObject();
    // Bought up with tiers left, a note in the button's place says how many.
    Image* note = MakeImage("FranchiseWait", hud, RectLayout::Fill(), "Panel", kPanelSolid);
    note->raycastTarget = false;
    Orient(note->gameObject(), RectLayout::At({0.5f, 1}, {240, 64}, {40, -98}),
           RectLayout::At({0, 1}, {220, 64}, {16, -176}));
    panel->waitText = MakeText("Text", note->transform(), RectLayout::Fill(), "", 20, kGold);
    note->gameObject().SetActive(false);
    panel->waitNote = &note->gameObject();

    const DimmedCard shown = MakeDimmedCard("Franchise", screen, {460, 380}, "NEW FRANCHISE", 34);
    Button* dismiss = shown.dismiss;
    Image* card = shown.card;
    panel->card = shown.backdrop;
    panel->offerText = MakeText("Offer", card->transform(),
                                RectLayout::At({0.5f, 1}, {440, 170}, {0, -76}), "", 21, kCream);
    Button* confirm = MakeButton("OpenFranchise", card->transform(),
                                 RectLayout::At({0.5f, 0}, {200, 72}, {-108, 20}), "ButtonGreen",
                                 Color{0.3f, 0.75f, 0.3f, 1}, "OPEN IT", 28);
    Button* later =
        MakeButton("NotYet", card->transform(), RectLayout::At({0.5f, 0}, {200, 72}, {108, 20}),
                   "ButtonRed", Color{0.85f, 0.3f, 0.25f, 1}, "NOT YET", 28);
    Ref<FranchisePanel> self = panel;
    open->onClick.AddListener([self] {
        if (self) self->Open();
    });
    confirm->onClick.AddListener([self] {
        if (self) self->Confirm();
    });
    for (Button* b : {later, dismiss})
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

// The card after time away: over a dimmed screen, a tap on the button or beside the card closes it.
void BuildWelcomeBack(Transform& screen) {
    // The holder stays active to answer for the card, which comes and goes.
    GameObject* holder = MakeRect("WelcomeBack", screen, RectLayout::Fill());
    auto* card = holder->AddComponent<WelcomeBackCard>();
    const DimmedCard shown =
        MakeDimmedCard("WelcomeBack", holder->transform(), {440, 340}, "WELCOME BACK!", 38);
    Button* dismiss = shown.dismiss;
    Image* panel = shown.card;
    card->card = shown.backdrop;
    card->awayText = MakeText("Away", panel->transform(),
                              RectLayout::At({0.5f, 1}, {400, 34}, {0, -74}), "", 24, kCream);
    card->cookedText = MakeText("Cooked", panel->transform(),
                                RectLayout::At({0.5f, 1}, {400, 120}, {0, -112}), "", 22, kCream);
    Button* close = MakeButton("CloseWelcomeBack", panel->transform(),
                               RectLayout::At({0.5f, 0}, {240, 72}, {0, 18}), "ButtonGreen",
                               Color{0.3f, 0.75f, 0.3f, 1}, "GRILL ON", 30);
    Ref<WelcomeBackCard> self = card;
    for (Button* b : {dismiss, close})
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

// The day's orders: a button under the counter (beside the field when turned) and a card over
// a dimmed screen with a row an order. The button gives way to `yieldTo` while that shows.
void BuildOrders(Transform& hud, Transform& screen, GameScene& game,
                 std::vector<Ref<GameObject>> yieldTo) {
    GameObject* holder = MakeRect("DailyOrders", screen, RectLayout::Fill());
    auto* panel = holder->AddComponent<DailyOrdersPanel>();
    panel->orders = game.orders;
    panel->yieldTo = std::move(yieldTo);
    if (game.topUpHint) panel->toast = game.topUpHint->GetComponent<TimedHint>();

    Button* open = MakeButton("OrdersButton", hud, RectLayout::Fill(), "ButtonGreen",
                              Color{0.3f, 0.75f, 0.3f, 1});
    Orient(open->gameObject(), RectLayout::At({0, 1}, {92, 64}, {16, -98}),
           RectLayout::At({0, 1}, {100, 64}, {16, -100}));
    panel->button = &open->gameObject();
    panel->buttonLabel = MakeText("Label", open->transform(), RectLayout::Fill(), "ORDERS", 17);

    const DimmedCard shown = MakeDimmedCard("Orders", screen, {480, 440}, "TODAY'S ORDERS", 32);
    Button* dismiss = shown.dismiss;
    Image* card = shown.card;
    panel->card = shown.backdrop;
    Button* close =
        MakeButton("CloseOrders", card->transform(), RectLayout::At({1, 1}, {62, 62}, {-4, -4}),
                   "ButtonRed", Color{0.85f, 0.3f, 0.25f, 1}, "X", 30);
    panel->streakText = MakeText("Streak", card->transform(),
                                 RectLayout::At({0.5f, 1}, {440, 28}, {0, -68}), "", 19, kCream);
    for (int i = 0; i < DailyOrder::kMostOrders; ++i) {
        GameObject* row = MakeRect(
            "Order " + std::to_string(i + 1), card->transform(),
            RectLayout::At({0.5f, 1}, {440, 84}, {0, -106.0f - 90.0f * static_cast<float>(i)}));
        DailyOrdersPanel::Row r;
        r.task =
            MakeText("Task", row->transform(), RectLayout::At({0, 1}, {300, 34}), "", 24, kCream);
        r.task->alignment = TextAlign::Left;
        r.reward =
            MakeText("Reward", row->transform(), RectLayout::At({1, 1}, {130, 34}), "", 24, kGold);
        r.reward->alignment = TextAlign::Right;
        Image* track =
            MakeImage("Bar", row->transform(), RectLayout::At({0, 0}, {300, 16}, {0, 12}),
                      "BarTrack", Color{0.3f, 0.22f, 0.18f, 1});
        track->raycastTarget = false;
        r.fill = MakeImage("Fill", track->transform(), RectLayout::Fill(), "BarFill", kGold);
        r.fill->type = ImageType::Filled;
        r.fill->raycastTarget = false;
        r.progress = MakeText("Progress", row->transform(),
                              RectLayout::At({1, 0}, {130, 30}, {0, 6}), "", 19, kCream);
        r.progress->alignment = TextAlign::Right;
        panel->rows.push_back(r);
    }
    panel->nextText = MakeText("Next", card->transform(),
                               RectLayout::At({0.5f, 0}, {440, 30}, {0, 18}), "", 19, kCream);
    Ref<DailyOrdersPanel> self = panel;
    open->onClick.AddListener([self] {
        if (self) self->Open();
    });
    for (Button* b : {close, dismiss})
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

}  // namespace

GameObject* BuildHud(Transform& parent, const GameContent& content,
                     const std::vector<TemplateRef>& cropTemplates, GameScene& game) {
    GameObject* controllers = game.controllers.get();
    GameObject* root = CreateGameObject("Canvas", &parent);
    root->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    auto* canvas = root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<UIController>();
    ui->fadeOnComplete = ComponentSettings(content, "UIController").Bool("fadeOnComplete");
    ui->tutorialType = TutorialType::Swirl;
    Transform& screen = root->transform();

    // --- while playing ---
    GameObject* hud = MakeRect("InGameUI", screen, RectLayout::Fill());
    ui->inGameUIObjects = hud;
    Image* counter = MakeImage("MoneyCounter", hud->transform(),
                               RectLayout::At({0, 1}, {250, 72}, {16, -16}), "Panel", kPanel);
    Image* coin = MakeImage("Coin", counter->transform(),
                            RectLayout::At({0, 0.5f}, {56, 56}, {10, 0}), "Coin", kGold);
    // The amount keeps 12 pixels clear of the coin (10 + 56 + 12 = 78 from the left) and 10
    // of the panel's right edge, however long it grows. Over it, small, the farm being played.
    ui->moneyText = MakeText("Money", counter->transform(),
                             RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-88, -24}, {34, -10}},
                             PriceText::GetText(15), 32, kCream);
    game.farmName =
        MakeText("FarmName", counter->transform(),
                 RectLayout{{0, 1}, {1, 1}, {0.5f, 1}, {-88, 22}, {34, -5}}, "", 18, kGold);
    game.money = ui->moneyText;
    counter->gameObject().AddComponent<MoneyRollUp>()->counter = ui->moneyText;
    // Under the counter: what the field gives a player who ran out of money.
    Text* help = MakeText("TopUpHint", hud->transform(),
                          RectLayout::At({0, 1}, {230, 30}, {16, -90}), "", 20, kGold);
    help->outline = Color{0.16f, 0.09f, 0.05f, 0.9f};
    help->SetEnabled(false);
    help->gameObject().AddComponent<TimedHint>();
    game.topUpHint = help;

    Button* sound =
        MakeButton("SoundToggle", hud->transform(), RectLayout::At({1, 1}, {72, 72}, {-184, -16}),
                   "IconSound", Color::White());
    ui->_soundImage = sound->GetComponent<Image>();
    sound->onClick.AddListener([ui] { ui->ToggleSound(); });
    Button* haptic =
        MakeButton("HapticToggle", hud->transform(), RectLayout::At({1, 1}, {72, 72}, {-100, -16}),
                   "IconHaptic", Color::White());
    ui->hapticImage = haptic->GetComponent<Image>();
    for (auto [button, sprite, shown] :
         {std::tuple{sound, "IconSound", &ui->onSoundIconShown},
          std::tuple{haptic, "IconHaptic", &ui->onHapticIconShown}}) {
        auto* slash = button->gameObject().AddComponent<MutedIcon>();
        slash->icon = button->GetComponent<Image>();
        slash->on = sprite;
        slash->off = std::string(sprite) + "Off";
        Ref<MutedIcon> icon = slash;
        shown->AddListener(slash->life(), [icon](bool on) {
            if (icon) icon->Show(on);
        });
    }
    haptic->onClick.AddListener([ui] { ui->ToggleHaptic(); });

    BuildCatalogue(hud->transform(), content, cropTemplates, game);

    // The field is framed into what the bars and hints leave of the screen.
    GameObject* fieldFrame = MakeRect("FieldFrame", hud->transform(), RectLayout::Fill());
    game.fieldFrame = fieldFrame->GetComponent<RectTransform>();
    Orient(*fieldFrame, BetweenBands(kFieldTopPortrait, kFieldBottomPortrait),
           BetweenBands(kFieldTopLandscape, kFieldBottomLandscape, kColumnWidth));
    // A price tag is kept clear of the orders button too, which stands in the field's frame
    // when the screen is turned.
    GameObject* tagFrame = MakeRect("TagFrame", hud->transform(), RectLayout::Fill());
    game.tagFrame = tagFrame->GetComponent<RectTransform>();
    Orient(*tagFrame, BetweenBands(kFieldTopPortrait, kFieldBottomPortrait),
           BetweenBands(kTagTopLandscape, kFieldBottomLandscape, kColumnWidth));

    // The farm's name over the top of the field as the farm arrives (each farm's field shows it),
    // on a plate, so it reads as a banner over the cells of a farm shown close. The label stands
    // beside the plate, not in it: the plate comes and goes with the label's timer.
    const RectLayout bannerPlace = RectLayout::At({0.5f, 1}, {420, 64}, {0, -6});
    Image* plate = MakeImage("FarmBannerPlate", fieldFrame->transform(), bannerPlace, "Panel",
                             Color{0.16f, 0.11f, 0.09f, 0.9f});
    plate->raycastTarget = false;
    plate->gameObject().SetActive(false);
    Text* banner = MakeText("FarmBanner", fieldFrame->transform(), bannerPlace, "", 38, kGold);
    banner->outline = Color{0.16f, 0.09f, 0.05f, 0.95f};
    banner->SetEnabled(false);
    auto* bannerTime = banner->gameObject().AddComponent<TimedHint>();
    bannerTime->seconds = 3;
    bannerTime->backing = &plate->gameObject();
    game.farmBanner = bannerTime;

    // The bonus hint, shown once a plot is full for the first time: a banner in the band under
    // the top bar (in the top bar when turned), so the field stays free to plant and harvest.
    Image* hint =
        MakeImage("BonusHint", hud->transform(), RectLayout::Fill(), "Panel", kPanelSolid);
    Orient(hint->gameObject(), RectLayout::At({0.5f, 1}, {500, 66}, {0, -kTopBar - 2}),
           RectLayout::At({0.5f, 1}, {440, 80}, {0, -8}));
    MakeText("Text", hint->transform(), RectLayout{{0, 0}, {1, 1}, {0, 0.5f}, {-118, -4}, {10, 0}},
             "Full plot! Every cut on it\nnow earns a bonus.", 19, kGold);
    Button* gotIt = MakeButton("CloseBonusHint", hint->transform(),
                               RectLayout::At({1, 0.5f}, {104, 62}, {-2, 0}), "ButtonGreen",
                               Color{0.3f, 0.75f, 0.3f, 1}, "GOT IT", 19);
    gotIt->onClick.AddListener([ui] { ui->SetBonusTutorial(false); });
    hint->gameObject().SetActive(false);
    ui->_bonusTutorial = &hint->gameObject();

    GameObject* tutorials = MakeRect("Tutorials", hud->transform(), RectLayout::Fill());
    ui->tutorialParent = tutorials;
    // Upright, the hints stand in bands of their own above and below the field; turned, in
    // the top bar between the counter and the buttons.
    Text* swirl = MakeText("Swirl", tutorials->transform(), RectLayout::Fill(),
                           Onboarding::kHints[0], 24, kCream);
    Orient(swirl->gameObject(), RectLayout::At({0.5f, 0}, {500, 50}, {0, kCatalogueBar + 8}),
           RectLayout::At({0.5f, 1}, {440, 34}, {0, -58}));
    ui->tutorials.push_back({TutorialType::Swirl, &swirl->gameObject()});
    Text* tap = MakeText("TapToPlay", hud->transform(), RectLayout::Fill(), "Tap to start grilling",
                         34, kGold);
    // Outlined like the farm's banner: it reads over the yard's props as over the lawn.
    tap->outline = Color{0.16f, 0.09f, 0.05f, 0.95f};
    swirl->outline = Color{0.16f, 0.09f, 0.05f, 0.8f};
    Orient(tap->gameObject(), RectLayout::At({0.5f, 1}, {500, 50}, {0, -kTopBar - 4}),
           RectLayout::At({0.5f, 1}, {440, 40}, {0, -14}), 34, 30);
    ui->tapToPlay = &tap->gameObject();
    // The hints above follow the player's first steps and end with them.
    auto* onboarding = root->AddComponent<Onboarding>();
    onboarding->_hintText = swirl;
    onboarding->_hintParent = tutorials;
    onboarding->_tapToPlay = &tap->gameObject();
    onboarding->_yieldTo = &hint->gameObject();
    onboarding->_itemController = game.catalogue;
    for (const UpgradeContent& u : content.upgrades)
        if (onboarding->firstUpgradePrice == 0 || u.tiers[1].price < onboarding->firstUpgradePrice)
            onboarding->firstUpgradePrice = u.tiers[1].price;

    // Before the upgrade menu, whose backdrop dims it with the rest of the screen.
    GameObject* tip = BuildSlowCutHint(hud->transform(), content);
    BuildOrders(hud->transform(), screen, game, {&hint->gameObject(), tip});
    BuildFranchise(hud->transform(), screen, game);

    // --- the upgrade menu and its button ---
    Button* openUpgrades =
        MakeButton("UpgradesButton", hud->transform(), RectLayout::At({1, 1}, {72, 72}, {-16, -16}),
                   "IconUpgrade", Color::White());
    std::vector<Ref<Button>> buys;
    std::vector<Ref<Upgrade<float>>> rows;
    std::vector<Ref<DecorationOffer>> offers;
    Ref<MenuTabs> tabs;
    BuildUpgradeMenu(hud->transform(), content, game, buys, rows, offers, tabs);
    // A dot on the button while a tier can be bought.
    Image* dot =
        MakeImage("UpgradesBadge", openUpgrades->transform(),
                  RectLayout::At({1, 1}, {26, 26}, {6, 6}), "Badge", Color{0.9f, 0.25f, 0.18f, 1});
    dot->raycastTarget = false;
    dot->gameObject().SetActive(false);
    auto* badge = openUpgrades->gameObject().AddComponent<AffordableBadge>();
    badge->badge = &dot->gameObject();
    // Once every tier is bought, the dot points to the yard.
    badge->affordable = [buys, rows, offers] {
        for (const Ref<Button>& buy : buys)
            if (buy && buy->interactable) return true;
        for (const Ref<Upgrade<float>>& row : rows)
            if (row && row->CurrentTierIndex() < row->MaxTierIndex()) return false;
        for (const Ref<DecorationOffer>& offer : offers)
            if (offer && offer->IsUsable()) return true;
        return false;
    };
    Ref<Onboarding> hints = onboarding;
    // The menu opens on the upgrades; the yard is a tab away.
    openUpgrades->onClick.AddListener([upgrades = game.upgrades, hints, tabs] {
        if (tabs) tabs->Show(0);
        if (hints) hints->UpgradesOpened();
        if (upgrades) upgrades->OpenUpgradeMenu();
    });

    BuildWelcomeBack(screen);

    // --- level end ---
    GameObject* end = MakeRect("LevelEndUI", screen, RectLayout::Fill());
    ui->levelEndUIObjects = end;
    // One column about the screen's middle, 490 pixels from the farm's name to the button, so
    // it fits a phone turned sideways (540) without its rows running into each other.
    Image* win = MakeImage("WinScreen", end->transform(), RectLayout::Fill(), "", kPanel);
    const auto row = [](float y, Vector2 size) {
        return RectLayout::At({0.5f, 0.5f}, size, {0, y});
    };
    game.finishedFarm =
        MakeText("FinishedFarm", win->transform(), row(235, {480, 40}), "", 30, kCream);
    MakeText("Title", win->transform(), row(180, {480, 64}), "WELL DONE!", 48, kGold);
    BuildStars(win->transform(), *controllers);
    game.finishTime = MakeText("FinishTime", win->transform(), row(-5, {480, 40}), "", 28, kCream);
    game.earnedHere = MakeText("EarnedHere", win->transform(), row(-45, {480, 36}), "", 26, kGold);
    game.nextFarm = MakeText("NextFarm", win->transform(), row(-105, {520, 64}), "", 22, kCream);
    Button* next = MakeButton("ContinueButton", win->transform(), row(-190, {260, 90}),
                              "ButtonGreen", Color{0.3f, 0.75f, 0.3f, 1}, "CONTINUE", 34);
    Image* lose = MakeImage("LoseScreen", end->transform(), RectLayout::Fill(), "", kPanel);
    MakeText("Title", lose->transform(), RectLayout::At({0.5f, 0.7f}, {480, 80}), "BURNT!", 52,
             Color{0.95f, 0.4f, 0.3f, 1});
    Button* again =
        MakeButton("RestartButton", lose->transform(), RectLayout::At({0.5f, 0.3f}, {260, 90}),
                   "ButtonRed", Color{0.85f, 0.3f, 0.25f, 1}, "TRY AGAIN", 34);
    ui->winScreen = &win->gameObject();
    ui->loseScreen = &lose->gameObject();
    end->SetActive(false);
    auto* buttons = controllers->AddComponent<UIButtonController>();
    buttons->continueButton = next;
    buttons->restartButton = again;

    Image* fade = MakeImage("Fade", screen, RectLayout::Fill(), "", Color{0, 0, 0, 0});
    fade->raycastTarget = false;
    ui->levelEndFadeImage = fade;

    // --- the money burst flies from the crop to the counter's coin ---
    ComponentSettings burst(content, "MoneyParticleController");
    auto* money = root->AddComponent<MoneyParticleController>();
    game.moneyBurst = money;
    money->canvas = canvas;
    money->moneyHolderTransform = coin->GetComponent<RectTransform>();
    money->moneyHolderParent = counter->GetComponent<RectTransform>();
    money->moneyTemplate = MakeTemplate("MoneyIcon", [](GameObject& icon) {
        icon.AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {56, 56}, {0, 0});
        auto* image = icon.AddComponent<Image>();
        image->sprite = "Coin";
        image->color = kGold;
        image->raycastTarget = false;
    });
    money->burstCount = burst.Int("burstCount");
    money->mostIconsPerFrame = burst.Int("mostIconsPerFrame");
    money->minDesiredLength = burst.Float("minDesiredLength");
    money->maxDesiredLength = burst.Float("maxDesiredLength");
    money->speedMin = burst.Float("speedMin");
    money->speedMax = burst.Float("speedMax");
    money->scaleMin = burst.Float("scaleMin");
    money->scaleMax = burst.Float("scaleMax");

    return root;
}

}  // namespace gf

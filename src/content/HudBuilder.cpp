/*
 * Builds the whole on-screen interface in code, as a tree of widgets under one Canvas object, and
 * wires it to the components that run it. BuildHud makes the root and works down the screens,
 * handing the larger parts to BuildCatalogue, BuildUpgradeMenu and BuildStars. Sizes and colours
 * are written here, while crops, upgrades and animation settings come from GameContent. GameScene
 * is the shared state: its controllers, haptics and input are read, and the new catalogue,
 * entries, harvester, upgrades and money widgets are stored back into it for others to use. Order
 * matters where a listener copies a pointer out of GameScene, since it keeps the value of that
 * moment.
 */
#include "content/HudBuilder.h"

#include "content/CatalogueList.h"
#include "content/ComponentSettings.h"
#include "content/Widgets.h"
#include "core/PriceText.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/MoneyParticleController.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/InputController.h"
#include "flow/Star.h"
#include "flow/StarController.h"
#include "flow/UIButtonController.h"
#include "flow/UIController.h"
#include "upgrades/CookingSpeedUpgrade.h"
#include "upgrades/EarningsUpgrade.h"
#include "upgrades/ExampleUpgrade.h"
#include "upgrades/FullPlotBonusUpgrade.h"
#include "upgrades/UpgradeController.h"
#include "upgrades/UpgradeEffects.h"
#include "upgrades/UpgradeUI.h"

namespace gf {

namespace {

// The panels' brown has an alpha of 0.86, so a little of the scene shows through behind the text.
constexpr Color kPanel{0.16f, 0.11f, 0.09f, 0.86f};
constexpr Color kCream{1.0f, 0.95f, 0.85f, 1};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};

// An entry and its gap make a step of 132. Entries are 150 tall, which leaves 9 above and below
// them in the 168 of the catalogue's height.
constexpr float kEntryWidth = 124, kEntryGap = 8, kCatalogueHeight = 168;

// One catalogue entry: the kind's picture, its footprint, growing time and price.
void BuildEntry(Transform& strip, int index, const CropContent& crop, const TemplateRef& tmpl,
                ItemController& controller, const ComponentSettings& settings, GameScene& game) {
    // Anchored to the strip's left edge with the pivot on the entry's own left edge, so x is where
    // the entry begins: index 0 starts at 8, index 2 at 8 + 2 * 132 = 272 and ends at 396.
    RectLayout rect{{0, 0.5f},
                    {0, 0.5f},
                    {0, 0.5f},
                    {kEntryWidth, 150},
                    {kEntryGap + index * (kEntryWidth + kEntryGap), 0}};
    // The button starts on the same sprite that Item gets below as its locked background, so an
    // entry looks locked until something changes it.
    Button* button = MakeButton(crop.name, strip, rect, "EntryLocked", Color::White());
    GameObject& entry = button->gameObject();
    auto* item = entry.AddComponent<Item>();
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
    // Appended in the order BuildCatalogue walks the crops, so the entries added here follow
    // catalogue order.
    game.entries.emplace_back(item);

    // The sprite name is put together from the crop's name: "Patty" asks for "CropPatty", so a
    // crop renamed in the content needs its picture renamed as well. The picture takes no
    // raycasts, which leaves presses on it to the entry's button.
    MakeImage("Picture", entry.transform(), RectLayout::At({0.5f, 0.55f}, {84, 70}),
              "Crop" + crop.name, Color::White())
        ->raycastTarget = false;
    item->_sizeText = MakeText("Size", entry.transform(), RectLayout::At({0, 1}, {60, 30}, {6, -4}),
                               "", 20, kCream);
    item->_growingTimeText = MakeText("GrowingTime", entry.transform(),
                                      RectLayout::At({1, 1}, {64, 30}, {-6, -4}), "", 20, kCream);
    item->_priceText = MakeText("Price", entry.transform(),
                                RectLayout::At({0.5f, 0}, {110, 34}, {0, 6}), "", 26, kGold);
    Text* marker = MakeText("New", entry.transform(), RectLayout::At({0.5f, 1}, {80, 30}, {0, 22}),
                            "NEW!", 24, kGold);
    // The badge starts hidden, and Item holds its object so that it can be switched on later.
    marker->gameObject().SetActive(false);
    item->_newItemTextObject = &marker->gameObject();
}

// Lays out the bar at the bottom of the screen: a clipped viewport with the strip of entries
// inside it, a scrollbar below and the harvest tool at the right. cropTemplates must run parallel
// to content.crops, at least as long and in the same order, because the loop pairs them by index
// without a check.
void BuildCatalogue(Transform& canvas, const GameContent& content,
                    const std::vector<TemplateRef>& cropTemplates, GameScene& game) {
    ComponentSettings settings(content, "Item");
    // The bar is 168 + 60 = 228 tall. The viewport sits 24 above its bottom and so reaches 192,
    // leaving 36 free on top; the scrollbar takes the band from 8 to 18 underneath. Changing one
    // of these heights means checking the others.
    Image* bar = MakeImage(
        "CatalogueBar", canvas,
        RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {0, kCatalogueHeight + 60}, {0, 0}}, "Panel", kPanel);
    auto* controller = bar->gameObject().AddComponent<ItemController>();
    controller->_alternativeEconomy = content.alternativeEconomy;

    // The viewport leaves room on the right for the harvest tool.
    GameObject* viewport =
        MakeRect("Catalogue", bar->transform(),
                 RectLayout{{0, 0}, {1, 0}, {0, 0}, {-130, kCatalogueHeight}, {0, 24}});
    viewport->AddComponent<RectMask>();  // entries scrolled out of it are neither seen nor hit
    // The leading gap plus one step per crop, so the last entry has a gap after it too. With 5
    // crops the strip is 8 + 5 * 132 = 668 wide and the last entry ends at 660. With no crops it
    // is just the 8 of the gap.
    float contentWidth =
        kEntryGap + static_cast<float>(content.crops.size()) * (kEntryWidth + kEntryGap);
    GameObject* strip = MakeRect("Entries", viewport->transform(),
                                 RectLayout{{0, 0}, {0, 1}, {0, 0.5f}, {contentWidth, 0}, {0, 0}});
    for (std::size_t i = 0; i < content.crops.size(); ++i)
        BuildEntry(strip->transform(), static_cast<int>(i), content.crops[i], cropTemplates[i],
                   *controller, settings, game);

    // Held back by the same 130 on the right as the viewport, so the two line up; change both
    // together.
    GameObject* scroll = MakeRect("CatalogueScrollbar", bar->transform(),
                                  RectLayout{{0, 0}, {1, 0}, {0, 0}, {-130, 10}, {0, 8}});
    auto* scrollbar = scroll->AddComponent<Scrollbar>();
    scrollbar->SetValue(1);
    // The controller and the CatalogueList share this one scrollbar, so a change to how either
    // uses it affects the other.
    controller->_scrollbar = scrollbar;
    auto* list = viewport->AddComponent<CatalogueList>();
    list->viewport = viewport->GetComponent<RectTransform>();
    list->content = strip->GetComponent<RectTransform>();
    list->scrollbar = scrollbar;

    // The tool is a child of the bar and not of the strip, so it neither scrolls with the entries
    // nor is clipped by the viewport's mask.
    Button* tool =
        MakeButton("HarvestTool", bar->transform(), RectLayout::At({1, 0}, {110, 110}, {-10, 50}),
                   "HarvestTool", Color::White());
    Image* ring =
        MakeImage("Outline", tool->transform(), RectLayout::Fill(), "HarvestRing", Color::White());
    // The ring covers the whole button; without raycasts it leaves the press to the button beneath
    // it.
    ring->raycastTarget = false;
    MakeText("Label", tool->transform(), RectLayout::At({0.5f, 0}, {110, 30}, {0, -26}), "TONGS",
             20, kCream);
    ComponentSettings toolSettings(content, "Harvester");
    auto* harvester = tool->gameObject().AddComponent<Harvester>();
    harvester->_itemController = controller;
    harvester->_scaleAnimationAmount = toolSettings.Float("scaleAnimationAmount");
    harvester->_scaleAnimationDuration = toolSettings.Float("scaleAnimationDuration");
    harvester->outline = ring;
    // The link goes both ways: the harvester was given the controller above, and the controller
    // gets the harvester here, once it exists.
    controller->_harvester = harvester;
    game.catalogue = controller;
    game.harvester = harvester;
}

// The row's upgrade, of the class the content names (the reader lets only those through).
Upgrade<float>* AddUpgrade(GameObject& row, const std::string& type) {
    // Compares the name with each class's kTypeName, and whatever matches none of the three
    // becomes an ExampleUpgrade. A new upgrade class therefore needs its own line here, or its row
    // would silently get the wrong component.
    if (type == CookingSpeedUpgrade::kTypeName) return row.AddComponent<CookingSpeedUpgrade>();
    if (type == EarningsUpgrade::kTypeName) return row.AddComponent<EarningsUpgrade>();
    if (type == FullPlotBonusUpgrade::kTypeName) return row.AddComponent<FullPlotBonusUpgrade>();
    return row.AddComponent<ExampleUpgrade>();
}

// Puts the upgrade controller and its effects on the shared controllers object, then builds the
// sliding panel with one row per upgrade in the content's order. It sets game.upgrades, which
// BuildHud needs for the button that opens the menu.
void BuildUpgradeMenu(Transform& canvas, const GameContent& content, GameScene& game) {
    ComponentSettings settings(content, "UpgradeController");
    auto* upgrades = game.controllers->AddComponent<UpgradeController>();
    game.upgrades = upgrades;
    game.controllers->AddComponent<UpgradeEffects>();
    // 120 for the title and margins plus 110 a row, so three upgrades give 450. The open position
    // and the row offsets below rest on the same 110 step.
    float height = 120.0f + 110.0f * static_cast<float>(content.upgrades.size());
    // Closed, the panel waits above the top edge; open, it hangs below the top bar.
    Image* panel =
        MakeImage("UpgradeMenu", canvas,
                  RectLayout{{0, 1}, {1, 1}, {0.5f, 0}, {-40, height}, {0, 0}}, "Panel", kPanel);
    auto* menu = panel->GetComponent<RectTransform>();
    upgrades->_upgradeMenu = menu;
    // The panel hangs from the screen's top edge by its own bottom edge, so these positions say
    // where its bottom is. Closed, that is 10 above the screen. Open, with a height of 450, it is
    // 560 below the top edge, which puts the panel's top at 110.
    upgrades->_closePosition = 10;
    upgrades->_openPosition = -(height + 110);
    upgrades->_animationSpeed = settings.Float("animationSpeed");
    // Placed at the closed position straight away, so the menu is out of sight before the
    // controller first moves it.
    menu->SetAnchoredPosition({0, upgrades->_closePosition});
    MakeText("Title", panel->transform(), RectLayout::At({0.5f, 1}, {300, 50}, {0, -14}),
             "UPGRADES", 34, kGold);
    Button* close = MakeButton("CloseUpgrades", panel->transform(),
                               RectLayout::At({1, 1}, {56, 56}, {-10, -10}), "ButtonRed",
                               Color{0.85f, 0.3f, 0.25f, 1}, "X", 30);
    close->onClick.AddListener([upgrades] { upgrades->CloseUpgradeMenu(); });

    // One template, made before the loop and handed to the UpgradeUI of each row. The mark is
    // anchored to the left middle of its parent with a centred pivot, so its x is the distance of
    // its centre from the left edge.
    TemplateRef brace = MakeTemplate("Brace", [](GameObject& mark) {
        mark.AddComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {4, 20},
                                                {0, 0});
        mark.AddComponent<Image>()->color = kCream;
    });
    for (std::size_t i = 0; i < content.upgrades.size(); ++i) {
        const UpgradeContent& u = content.upgrades[i];
        // Rows are 96 tall and step down by 110, which leaves 14 between them: row 0 sits at -80,
        // row 1 at -190, row 2 at -300. The row object is named after the upgrade's type.
        GameObject* row = MakeRect(
            u.type, panel->transform(),
            RectLayout::At({0.5f, 1}, {440, 96}, {0, -80.0f - 110.0f * static_cast<float>(i)}));
        Upgrade<float>* upgrade = AddUpgrade(*row, u.type);
        // Tiers keep the order of the content, so their index here is the same as in the file.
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
        Text* effect = MakeText("Effect", row->transform(),
                                RectLayout::At({0, 1}, {270, 44}, {0, -32}), "", 17, kGold);
        effect->alignment = TextAlign::Left;
        ui->SetEffectText(effect);
    }
}

// Three stars over the win screen, filled one by one.
void BuildStars(Transform& screen, GameObject& controllers) {
    // The controller goes on the shared controllers object while the star widgets go under the win
    // screen, so the two are tied together only by the _stars list.
    auto* stars = controllers.AddComponent<StarController>();
    stars->_animationDuration = 0.4f;
    for (int i = 0; i < 3; ++i) {
        // Offsets of -130, 0 and 130 centre the row on the middle star; at 110 wide, the stars
        // have 20 between them. They are added to _stars from left to right.
        GameObject* slot =
            MakeRect("Star " + std::to_string(i + 1), screen,
                     RectLayout::At({0.5f, 0.62f}, {110, 110}, {(i - 1) * 130.0f, 0}));
        auto* star = slot->AddComponent<Star>();
        Image* outline =
            MakeImage("Outline", slot->transform(), RectLayout::Fill(), "StarOutline", kCream);
        Image* fill = MakeImage("Fill", slot->transform(), RectLayout::Fill(), "StarFill", kGold);
        // A star begins as an outline alone; Star gets both objects so that the fill can be shown
        // when it is earned.
        fill->gameObject().SetActive(false);
        star->_outline = &outline->gameObject();
        star->_fill = &fill->gameObject();
        stars->_stars.emplace_back(star);
    }
}

}  // namespace

// Returns the Canvas object, created under parent. game.controllers must already hold an object,
// as it is used without a check, whereas haptics and input may be null and are tested. Both must
// be set before this call if they are to be wired up, because they are read here once.
GameObject* BuildHud(Transform& parent, const GameContent& content,
                     const std::vector<TemplateRef>& cropTemplates, GameScene& game) {
    GameObject* controllers = game.controllers.get();
    GameObject* root = CreateGameObject("Canvas", &parent);
    root->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    auto* canvas = root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<UIController>();
    ui->fadeOnComplete = ComponentSettings(content, "UIController").Bool("fadeOnComplete");
    // Matches the one entry put into ui->tutorials further down; another type would need an entry
    // of its own there.
    ui->tutorialType = TutorialType::Swirl;
    Transform& screen = root->transform();

    // --- while playing ---
    GameObject* hud = MakeRect("InGameUI", screen, RectLayout::Fill());
    // The counter, the toggles, the catalogue, the hints and the upgrade menu all hang under this
    // object, so switching it off hides them together. The level-end screens and the fade are its
    // siblings and are not affected.
    ui->inGameUIObjects = hud;
    Image* counter = MakeImage("MoneyCounter", hud->transform(),
                               RectLayout::At({0.5f, 1}, {230, 72}, {0, -20}), "Panel", kPanel);
    Image* coin = MakeImage("Coin", counter->transform(),
                            RectLayout::At({0, 0.5f}, {56, 56}, {10, 0}), "Coin", kGold);
    // Stretched over the counter but 70 narrower and shifted right by 30, to keep clear of the
    // coin: in a counter 230 wide the text runs from 65 to 225. The amount of 15 is a literal
    // shown at the start, not one read from the content.
    ui->moneyText = MakeText("Money", counter->transform(),
                             RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-70, 0}, {30, 0}},
                             PriceText::GetText(15), 36, kCream);
    game.money = ui->moneyText;

    Button* sound =
        MakeButton("SoundToggle", hud->transform(), RectLayout::At({0, 1}, {72, 72}, {16, -20}),
                   "IconSound", Color::White());
    ui->_soundImage = sound->GetComponent<Image>();
    sound->onClick.AddListener([ui] { ui->ToggleSound(); });
    Button* haptic =
        MakeButton("HapticToggle", hud->transform(), RectLayout::At({0, 1}, {72, 72}, {100, -20}),
                   "IconHaptic", Color::White());
    ui->hapticImage = haptic->GetComponent<Image>();
    // The screens paint the haptic icon from the state the press is about to leave, so they go
    // first and the switch flips after: the icon then shows the new state, like the sound icon.
    haptic->onClick.AddListener([ui, haptics = game.haptics] {
        ui->MuteHaptic();
        if (haptics) haptics->MuteHaptic();
    });

    BuildCatalogue(hud->transform(), content, cropTemplates, game);

    // The bonus hint, shown once a plot is full for the first time.
    Image* hint = MakeImage("BonusHint", hud->transform(),
                            RectLayout::At({0.5f, 0.5f}, {440, 180}, {0, 140}), "Panel", kPanel);
    MakeText("Text", hint->transform(), RectLayout::At({0.5f, 0.65f}, {420, 90}),
             "Full plot! Every cut on it\nnow earns a bonus.", 28, kGold);
    Button* gotIt = MakeButton("CloseBonusHint", hint->transform(),
                               RectLayout::At({0.5f, 0}, {160, 56}, {0, 14}), "ButtonGreen",
                               Color{0.3f, 0.75f, 0.3f, 1}, "GOT IT", 24);
    gotIt->onClick.AddListener([ui] { ui->SetBonusTutorial(false); });
    // Built hidden. The button above closes it through UIController, which also holds the object
    // to show it.
    hint->gameObject().SetActive(false);
    ui->_bonusTutorial = &hint->gameObject();

    GameObject* tutorials = MakeRect("Tutorials", hud->transform(), RectLayout::Fill());
    ui->tutorialParent = tutorials;
    Text* swirl =
        MakeText("Swirl", tutorials->transform(), RectLayout::At({0.5f, 0}, {500, 80}, {0, 250}),
                 "Pick a cut, then drag across the grill", 28, kCream);
    ui->tutorials.push_back({TutorialType::Swirl, &swirl->gameObject()});
    // A child of the HUD and not of the Tutorials object, so hiding the tutorials leaves this
    // prompt alone.
    Text* tap =
        MakeText("TapToPlay", hud->transform(), RectLayout::At({0.5f, 0.5f}, {500, 60}, {0, -60}),
                 "Tap to start grilling", 34, kGold);
    ui->tapToPlay = &tap->gameObject();

    // --- the upgrade menu and its button ---
    Button* openUpgrades =
        MakeButton("UpgradesButton", hud->transform(), RectLayout::At({1, 1}, {72, 72}, {-16, -20}),
                   "IconUpgrade", Color::White());
    // Must run before the listener below is added: the lambda copies game.upgrades, which this
    // call sets. In the other order it would keep the earlier value, and if that were null the
    // button would do nothing.
    BuildUpgradeMenu(hud->transform(), content, game);
    openUpgrades->onClick.AddListener([upgrades = game.upgrades] {
        if (upgrades) upgrades->OpenUpgradeMenu();
    });

    // --- level end ---
    GameObject* end = MakeRect("LevelEndUI", screen, RectLayout::Fill());
    ui->levelEndUIObjects = end;
    Image* win = MakeImage("WinScreen", end->transform(), RectLayout::Fill(), "", kPanel);
    MakeText("Title", win->transform(), RectLayout::At({0.5f, 0.78f}, {480, 80}), "WELL DONE!", 52,
             kGold);
    BuildStars(win->transform(), *controllers);
    Button* next =
        MakeButton("ContinueButton", win->transform(), RectLayout::At({0.5f, 0.3f}, {260, 90}),
                   "ButtonGreen", Color{0.3f, 0.75f, 0.3f, 1}, "CONTINUE", 34);
    Image* lose = MakeImage("LoseScreen", end->transform(), RectLayout::Fill(), "", kPanel);
    MakeText("Title", lose->transform(), RectLayout::At({0.5f, 0.7f}, {480, 80}), "BURNT!", 52,
             Color{0.95f, 0.4f, 0.3f, 1});
    Button* again =
        MakeButton("RestartButton", lose->transform(), RectLayout::At({0.5f, 0.3f}, {260, 90}),
                   "ButtonRed", Color{0.85f, 0.3f, 0.25f, 1}, "TRY AGAIN", 34);
    ui->winScreen = &win->gameObject();
    ui->loseScreen = &lose->gameObject();
    // Only the common parent is switched off here. The win and lose screens under it stay active
    // themselves and both fill the screen, so whoever shows the level end has to turn off the one
    // that does not apply.
    end->SetActive(false);
    auto* buttons = controllers->AddComponent<UIButtonController>();
    // These two buttons get no listener here; they are handed to UIButtonController instead.
    buttons->continueButton = next;
    buttons->restartButton = again;

    Image* fade = MakeImage("Fade", screen, RectLayout::Fill(), "", Color{0, 0, 0, 0});
    // The fade covers the whole screen and starts fully transparent; taking raycasts, it could
    // catch touches meant for the buttons while nothing of it is seen.
    fade->raycastTarget = false;
    ui->levelEndFadeImage = fade;

    // --- the money burst flies from the crop to the counter's coin ---
    ComponentSettings burst(content, "MoneyParticleController");
    auto* money = root->AddComponent<MoneyParticleController>();
    game.moneyBurst = money;
    money->canvas = canvas;
    money->moneyHolderTransform = coin->GetComponent<RectTransform>();
    money->moneyHolderParent = counter->GetComponent<RectTransform>();
    // The flying icon has the size, sprite and colour of the counter's coin, so a change to one
    // should be made to both. It takes no raycasts, so a burst does not get in the way of touches.
    money->moneyTemplate = MakeTemplate("MoneyIcon", [](GameObject& icon) {
        icon.AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {56, 56}, {0, 0});
        auto* image = icon.AddComponent<Image>();
        image->sprite = "Coin";
        image->color = kGold;
        image->raycastTarget = false;
    });
    money->burstCount = burst.Int("burstCount");
    money->minDesiredLength = burst.Float("minDesiredLength");
    money->maxDesiredLength = burst.Float("maxDesiredLength");
    money->speedMin = burst.Float("speedMin");
    money->speedMax = burst.Float("speedMax");
    money->scaleMin = burst.Float("scaleMin");
    money->scaleMax = burst.Float("scaleMax");

    // Nothing in the game takes the tap-to-play prompt away: the first touch does.
    if (InputController* input = game.input.get()) {
        Ref<GameObject> prompt = &tap->gameObject();
        // The input controller is not part of this canvas, so a touch may come when the prompt no
        // longer exists; hence the Ref and the test on each call. The listener is not removed
        // after the first touch, so a prompt shown again later would go at the next one. Without
        // an input controller, nothing here hides it.
        input->onTouchStarted.AddListener([prompt](Vector3) {
            if (prompt) prompt->SetActive(false);
        });
    }
    return root;
}

}  // namespace gf

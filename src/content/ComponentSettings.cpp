#include "content/ComponentSettings.h"

#include <stdexcept>
#include <string_view>

#include "content/GameContent.h"

namespace gf {

namespace {

enum class Kind { Bool, Int, Float, Colour };

struct Rule {
    std::string_view component;
    std::string_view key;
    Kind kind;
    double fallback;  // for Bool, Int and Float
    double min;
    double max;
    Color colour{};  // for Colour
};

// Durations are seconds of an animation or a delay: a minute is already far more than any
// of them should take. The time scale and the frame rate set how much work a real second
// costs; the burst count how many icons one harvest makes.
constexpr double kLongest = 60;

constexpr Rule kRules[] = {
    {"GameController", "autoSave", Kind::Bool, 1, 0, 1},
    {"GameController", "autoStart", Kind::Bool, 1, 0, 1},
    {"GameController", "clearDataForOldVersions", Kind::Bool, 0, 0, 1},
    {"TimeController", "timeScale", Kind::Float, 1, 0.1, 10},
    {"FPSController", "targetFPS", Kind::Int, 60, 1, 240},
    {"HapticFeedbackController", "minimumDurationBetweenHaptics", Kind::Float, 0.05, 0, kLongest},
    {"SoundController", "muteInDebug", Kind::Bool, 1, 0, 1},
    {"CameraController", "blendTime", Kind::Float, 1.2, 0, kLongest},
    // A finger's 44 pixels with a little to spare: a farm that cannot show every cell that big
    // is shown closer, around its plots in play.
    {"FieldLens", "smallestCellPixels", Kind::Float, 48, 0, 1000},
    {"FieldLens", "largestExtraZoom", Kind::Float, 2.5, 1, 10},
    {"FieldLens", "wheelStep", Kind::Float, 1.1, 1, 4},
    {"MapCell", "unlockedColor", Kind::Colour, 0, 0, 0, Color{0.2f, 0.2f, 0.22f, 1}},
    {"MapCell", "lockedColor", Kind::Colour, 0, 0, 0, Color{0.55f, 0.55f, 0.5f, 1}},
    {"MapCell", "errorAnimationDuration", Kind::Float, 0.5, 0, kLongest},
    {"ItemObject", "outlineAnimationDuration", Kind::Float, 0.8, 0, kLongest},
    {"ItemObject", "outlineMin", Kind::Float, 0, 0, 50},
    {"ItemObject", "outlineMax", Kind::Float, 6, 0, 50},
    {"ItemObject", "harvestAnimationDuration", Kind::Float, 0.8, 0, kLongest},
    {"ItemObject", "dropHeight", Kind::Float, 2.5, 0, 50},
    {"ItemObject", "sleepingDelay", Kind::Float, 1.5, 0, kLongest},
    {"Item", "scaleAnimationAmount", Kind::Float, 1.12, 0, 10},
    {"Item", "scaleAnimationDuration", Kind::Float, 0.15, 0, kLongest},
    {"Harvester", "scaleAnimationAmount", Kind::Float, 1.15, 0, 10},
    {"Harvester", "scaleAnimationDuration", Kind::Float, 0.15, 0, kLongest},
    {"UpgradeController", "animationSpeed", Kind::Float, 2400, 1, 100000},
    {"UIController", "fadeOnComplete", Kind::Bool, 1, 0, 1},
    {"MoneyParticleController", "burstCount", Kind::Int, 6, 1, 100},
    {"MoneyParticleController", "minDesiredLength", Kind::Float, 40, 0, 10000},
    {"MoneyParticleController", "maxDesiredLength", Kind::Float, 120, 0, 10000},
    {"MoneyParticleController", "speedMin", Kind::Float, 300, 1, 100000},
    {"MoneyParticleController", "speedMax", Kind::Float, 600, 1, 100000},
    {"MoneyParticleController", "scaleMin", Kind::Float, 0.6, 0, 10},
    {"MoneyParticleController", "scaleMax", Kind::Float, 1, 0, 10},
};

const Rule* Find(std::string_view component, std::string_view key) {
    for (const Rule& rule : kRules)
        if (rule.component == component && rule.key == key) return &rule;
    return nullptr;
}

const Rule& Expect(const std::string& component, const std::string& key, Kind kind) {
    const Rule* rule = Find(component, key);
    // A builder asking for a setting the table lacks is a fault of the game, not of the file.
    if (!rule || rule->kind != kind)
        throw std::logic_error("no setting " + component + "." + key + " of that kind");
    return *rule;
}

void CheckValue(const JsonField& value, const Rule& rule) {
    switch (rule.kind) {
        case Kind::Bool:
            value.Bool();
            break;
        case Kind::Int:
            value.Int(static_cast<std::int64_t>(rule.min), static_cast<std::int64_t>(rule.max));
            break;
        case Kind::Float:
            value.Float(rule.min, rule.max);
            break;
        case Kind::Colour:
            value.ColorValue();
            break;
    }
}

}  // namespace

void ComponentSettings::Check(const JsonField& settings) {
    if (!settings.raw().is_object()) settings.Fail("must be an object");
    for (const auto& [component, values] : settings.raw().items()) {
        JsonField field = settings[component];
        if (!values.is_object()) field.Fail("must be an object");
        for (const auto& [key, value] : values.items()) {
            (void)value;
            if (const Rule* rule = Find(component, key)) CheckValue(field[key], *rule);
        }
    }
}

ComponentSettings::ComponentSettings(const GameContent& content, std::string component)
    : values_(content.Settings(component)), file_(content.file), component_(std::move(component)) {}

JsonField ComponentSettings::Field() const {
    return JsonField(values_, file_, "settings." + component_);
}

bool ComponentSettings::Bool(const std::string& key) const {
    const Rule& rule = Expect(component_, key, Kind::Bool);
    auto given = Field().Optional(key);
    return given ? given->Bool() : rule.fallback != 0;
}

std::int32_t ComponentSettings::Int(const std::string& key) const {
    const Rule& rule = Expect(component_, key, Kind::Int);
    auto given = Field().Optional(key);
    return given ? given->Int(static_cast<std::int64_t>(rule.min),
                              static_cast<std::int64_t>(rule.max))
                 : static_cast<std::int32_t>(rule.fallback);
}

float ComponentSettings::Float(const std::string& key) const {
    const Rule& rule = Expect(component_, key, Kind::Float);
    auto given = Field().Optional(key);
    return given ? given->Float(rule.min, rule.max) : static_cast<float>(rule.fallback);
}

Color ComponentSettings::ColorValue(const std::string& key) const {
    const Rule& rule = Expect(component_, key, Kind::Colour);
    auto given = Field().Optional(key);
    return given ? given->ColorValue() : rule.colour;
}

}  // namespace gf

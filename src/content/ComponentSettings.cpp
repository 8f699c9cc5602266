/*
 * Holds the component settings to one rule table, both when the file is checked and when a builder
 * reads a value. Check walks the file's section and throws at the first fault it meets. A
 * ComponentSettings object then serves one component: each typed getter finds its rule through
 * Expect, asks the file's values for the key, and falls back to the rule's default when the file
 * gives none.
 */
#include "content/ComponentSettings.h"

#include <stdexcept>
#include <string_view>

#include "content/GameContent.h"
#include "content/SettingRules.h"

namespace gf {

namespace {

using Kind = SettingKind;
using Rule = SettingRule;
constexpr const auto& kRules = kSettingRules;

// Settings that are the two ends of one range.
struct RangePair {
    std::string_view component, least, most;
};
// Each name here needs a row of a number kind in the rule table, since Check uses the row's
// default without testing that it was found.
constexpr RangePair kRangePairs[] = {
    {"ItemObject", "outlineMin", "outlineMax"},
    {"MoneyParticleController", "minDesiredLength", "maxDesiredLength"},
    {"MoneyParticleController", "speedMin", "speedMax"},
    {"MoneyParticleController", "scaleMin", "scaleMax"},
};

const Rule* Find(std::string_view component, std::string_view key) {
    for (const Rule& rule : kRules)
        if (rule.component == component && rule.key == key) return &rule;
    return nullptr;
}

// The kind must match exactly: asking for a Float where the table says Int throws too, with no
// conversion.
const Rule& Expect(const std::string& component, const std::string& key, Kind kind) {
    const Rule* rule = Find(component, key);
    // A builder asking for a setting the table lacks is a fault of the game, not of the file.
    if (!rule || rule->kind != kind)
        throw std::logic_error("no setting " + component + "." + key + " of that kind");
    return *rule;
}

// The values read are dropped; the typed readers are called for the errors they raise on a wrong
// type or range.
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
        // Looked up apart from the keys, so an unknown component is refused even when its object
        // is empty and the loop over keys would find nothing.
        bool known = false;
        for (const Rule& rule : kRules) known = known || rule.component == component;
        // A misspelt name would leave the setting at its default without a word.
        if (!known) field.Fail("is no component with settings");
        for (const auto& [key, value] : values.items()) {
            (void)value;
            const Rule* rule = Find(component, key);
            if (!rule) field[key].Fail("is no setting of " + component);
            CheckValue(field[key], *rule);
        }
        // The two ends of a range: a least above its most would pick from nothing.
        for (const RangePair& pair : kRangePairs) {
            if (pair.component != component) continue;
            // Named captures: clang does not let a lambda name a structured binding itself.
            auto valueOf = [&given = values, &name = component](std::string_view key) {
                // An end the file leaves out counts at its default, so one given end is still
                // tested: a speedMin of 5 against a default speedMax of 3 would be refused. Given
                // ends have passed CheckValue by now, so they are numbers.
                auto it = given.find(std::string(key));
                return it != given.end() ? it->get<double>() : Find(name, key)->fallback;
            };
            // Equal ends pass: the range is then a single value.
            if (valueOf(pair.least) <= valueOf(pair.most)) continue;
            const std::string at = values.contains(std::string(pair.least))
                                       ? std::string(pair.least)
                                       : std::string(pair.most);
            field[at].Fail(std::string(pair.least) + " must not be above " +
                           std::string(pair.most));
        }
    }
}

// The values are copied, so this object does not need the content to outlive it. The members are
// initialised in the order they are declared, which lets values_ use the component's name before
// component_ moves it away; keep values_ declared first.
ComponentSettings::ComponentSettings(const GameContent& content, std::string component)
    : values_(content.Settings(component)), file_(content.file), component_(std::move(component)) {}

JsonField ComponentSettings::Field() const {
    return JsonField(values_, file_, "settings." + component_);
}

// Expect runs before the file is asked, so a misspelt key throws even when the file gives no
// value. The default is kept as a number, where anything but 0 means true.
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

// The bounds apply to a given value only; the table's default is returned as it stands.
float ComponentSettings::Float(const std::string& key) const {
    const Rule& rule = Expect(component_, key, Kind::Float);
    auto given = Field().Optional(key);
    return given ? given->Float(rule.min, rule.max) : static_cast<float>(rule.fallback);
}

// Colours have a default of their own in the rule, apart from the numeric fallback.
Color ComponentSettings::ColorValue(const std::string& key) const {
    const Rule& rule = Expect(component_, key, Kind::Colour);
    auto given = Field().Optional(key);
    return given ? given->ColorValue() : rule.colour;
}

}  // namespace gf

// The settings the authors may give the components under "settings" in content/game.json: one
// row per setting with its kind, its default and the range the game can live with. The reader
// checks the file against these rows, the builders read their values back through them, and the
// tests walk them; a component's setting is named nowhere else.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace gf {

enum class SettingKind { Bool, Int, Float, Colour };

struct SettingRule {
    std::string_view component;
    std::string_view key;
    SettingKind kind;
    double fallback;  // for Bool, Int and Float
    double min;
    double max;
    Color colour{};  // for Colour
};

// Durations are seconds of an animation or a delay: a minute is already far more than any
// of them should take. The time scale and the frame rate set how much work a real second
// costs; the burst count how many icons one harvest makes.
inline constexpr double kLongestSetting = 60;

inline constexpr SettingRule kSettingRules[] = {
    {"GameController", "autoSave", SettingKind::Bool, 1, 0, 1},
    {"GameController", "autoStart", SettingKind::Bool, 1, 0, 1},
    {"GameController", "clearDataForOldVersions", SettingKind::Bool, 0, 0, 1},
    {"TimeController", "timeScale", SettingKind::Float, 1, 0.1, 10},
    {"FPSController", "targetFPS", SettingKind::Int, 60, 1, 240},
    {"HapticFeedbackController", "minimumDurationBetweenHaptics", SettingKind::Float, 0.05, 0,
     kLongestSetting},
    {"SoundController", "muteInDebug", SettingKind::Bool, 1, 0, 1},
    {"GrillSounds", "sizzleVolume", SettingKind::Float, 0.3, 0, 1},
    {"GrillSounds", "ambienceVolume", SettingKind::Float, 0.1, 0, 1},
    {"GrillSounds", "fullSizzleCells", SettingKind::Int, 9, 1, 4096},
    {"CameraController", "blendTime", SettingKind::Float, 1.2, 0, kLongestSetting},
    // A finger's 44 pixels with a little to spare: a farm that cannot show every cell that big
    // is shown closer, around its plots in play.
    {"FieldLens", "smallestCellPixels", SettingKind::Float, 48, 0, 1000},
    {"FieldLens", "largestExtraZoom", SettingKind::Float, 2.5, 1, 10},
    {"FieldLens", "wheelStep", SettingKind::Float, 1.1, 1, 4},
    // Degrees over the horizon: a screen wider than the field tilts the view down to this.
    {"FieldLens", "flattestPitch", SettingKind::Float, 42, 0, 90},
    // World units: a big farm's default view shows this much of its yard past the grill's edge.
    {"FieldLens", "yardMargin", SettingKind::Float, 3, 0, 20},
    {"MapCell", "unlockedColor", SettingKind::Colour, 0, 0, 0, Color{0.2f, 0.2f, 0.22f, 1}},
    {"MapCell", "lockedColor", SettingKind::Colour, 0, 0, 0, Color{0.55f, 0.55f, 0.5f, 1}},
    {"MapCell", "errorAnimationDuration", SettingKind::Float, 0.5, 0, kLongestSetting},
    {"ItemObject", "outlineAnimationDuration", SettingKind::Float, 0.8, 0, kLongestSetting},
    {"ItemObject", "outlineMin", SettingKind::Float, 0, 0, 50},
    {"ItemObject", "outlineMax", SettingKind::Float, 6, 0, 50},
    {"ItemObject", "harvestAnimationDuration", SettingKind::Float, 0.8, 0, kLongestSetting},
    {"ItemObject", "dropHeight", SettingKind::Float, 2.5, 0, 50},
    {"ItemObject", "sleepingDelay", SettingKind::Float, 1.5, 0, kLongestSetting},
    {"Item", "scaleAnimationAmount", SettingKind::Float, 1.12, 0, 10},
    {"Item", "scaleAnimationDuration", SettingKind::Float, 0.15, 0, kLongestSetting},
    {"Harvester", "scaleAnimationAmount", SettingKind::Float, 1.15, 0, 10},
    {"Harvester", "scaleAnimationDuration", SettingKind::Float, 0.15, 0, kLongestSetting},
    {"UpgradeController", "animationSpeed", SettingKind::Float, 2400, 1, 100000},
    {"UIController", "fadeOnComplete", SettingKind::Bool, 1, 0, 1},
    {"MoneyParticleController", "burstCount", SettingKind::Int, 6, 1, 100},
    {"MoneyParticleController", "mostIconsPerFrame", SettingKind::Int, 36, 1, 10000},
    {"MoneyParticleController", "minDesiredLength", SettingKind::Float, 40, 0, 10000},
    {"MoneyParticleController", "maxDesiredLength", SettingKind::Float, 120, 0, 10000},
    {"MoneyParticleController", "speedMin", SettingKind::Float, 300, 1, 100000},
    {"MoneyParticleController", "speedMax", SettingKind::Float, 600, 1, 100000},
    {"MoneyParticleController", "scaleMin", SettingKind::Float, 0.6, 0, 10},
    {"MoneyParticleController", "scaleMax", SettingKind::Float, 1, 0, 10},
};

}  // namespace gf

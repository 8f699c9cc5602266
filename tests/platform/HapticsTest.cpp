#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/haptics.h"

namespace gf {
namespace {

// Every planting and harvest vibrates: the default backend keeps none of it, and a test's
// recording keeps only the latest calls, so neither grows with play.
TEST(HapticsTest, NullBackendsKeepNothingByDefaultAndOnlyTheLatestWhenRecording) {
    Scene scene;
    const std::size_t calls = NullHapticsBackend::kRecorded + 50;
    auto previous = Haptics::SetBackend(nullptr);
    auto* fallback = dynamic_cast<NullHapticsBackend*>(&Haptics::Backend());
    ASSERT_NE(fallback, nullptr);
    for (std::size_t i = 0; i < calls; ++i) Haptics::PlayPreset(HapticPreset::LightImpact);
    EXPECT_TRUE(fallback->calls().empty());
    Haptics::SetBackend(previous);

    ScopedNullHaptics haptics;
    for (std::size_t i = 0; i < calls; ++i) {
        Haptics::PlayConstant(0.5f, 0.5f, static_cast<float>(i));
        if (i + 1 < calls) Haptics::PlayPreset(HapticPreset::Selection);
    }
    Haptics::Stop();
    ASSERT_EQ(haptics->calls().size(), NullHapticsBackend::kRecorded);
    EXPECT_EQ(haptics->calls().back().kind, HapticCallKind::Stop);
    const HapticCall& lastConstant = haptics->calls()[haptics->calls().size() - 2];
    EXPECT_EQ(lastConstant.duration, static_cast<float>(calls - 1));
    // Kept from the end: the stop, the last vibration, then presets and vibrations in turn.
    EXPECT_EQ(haptics->Count(HapticCallKind::Constant), haptics->Count(HapticCallKind::Preset) + 1);
}

}  // namespace
}  // namespace gf

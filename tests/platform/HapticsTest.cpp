#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/platform.h"

namespace gf {
namespace {

// Every planting and harvest vibrates: the default backend keeps none of it, and a test's
// recording keeps only the latest calls, so neither grows with play.
TEST(HapticsTest, NullBackendsKeepNothingByDefaultAndOnlyTheLatestWhenRecording) {
    Scene scene;  // on the platform's own null backends
    const std::size_t calls = NullHapticsBackend::kRecorded + 50;
    auto* fallback = dynamic_cast<NullHapticsBackend*>(scene.platform().haptics.get());
    ASSERT_NE(fallback, nullptr);
    for (std::size_t i = 0; i < calls; ++i)
        Haptics::PlayPreset(*fallback, HapticPreset::LightImpact);
    EXPECT_TRUE(fallback->calls().empty());

    auto haptics = std::make_shared<NullHapticsBackend>(NullHapticsBackend::kRecorded);
    for (std::size_t i = 0; i < calls; ++i) {
        Haptics::PlayConstant(*haptics, 0.5f, 0.5f, static_cast<float>(i));
        if (i + 1 < calls) Haptics::PlayPreset(*haptics, HapticPreset::Selection);
    }
    Haptics::Stop(*haptics);
    ASSERT_EQ(haptics->calls().size(), NullHapticsBackend::kRecorded);
    EXPECT_EQ(haptics->calls().back().kind, HapticCallKind::Stop);
    const HapticCall& lastConstant = haptics->calls()[haptics->calls().size() - 2];
    EXPECT_EQ(lastConstant.duration, static_cast<float>(calls - 1));
    // Kept from the end: the stop, the last vibration, then presets and vibrations in turn.
    EXPECT_EQ(haptics->Count(HapticCallKind::Constant), haptics->Count(HapticCallKind::Preset) + 1);
}

}  // namespace
}  // namespace gf

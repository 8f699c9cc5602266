/*
 * Checks two ways of writing a float as text, Plain and Printf, which must give identical results.
 * A table fixes the exact text for chosen values, and a sweep compares the two over many
 * magnitudes and reads the text back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/FloatText.h"

namespace gf {
namespace {

struct FloatCase {
    float value;
    const char* text;
};

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

// The shortest round-tripping digits in fixed form, whichever way they are found.
TEST_P(FloatTextTest, WritesTheFewestDigitsThatReadBackWithoutAnExponent) {
    const FloatCase& c = GetParam();
    // Comparing text instead of numbers lets NaN and negative zero be checked like the rest.
    EXPECT_EQ(FloatText::Plain(c.value), c.text);
    EXPECT_EQ(FloatText::Printf(c.value), c.text);
}

// The literal 16777217 has no float of its own and becomes 16777216 before the call. The float
// nearest 1e20 is written out with its exact digits, not padded with zeros.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatTextTest,
    ::testing::Values(FloatCase{0.0f, "0"}, FloatCase{-0.0f, "-0"}, FloatCase{15.0f, "15"},
                      FloatCase{0.1f, "0.1"}, FloatCase{0.3f, "0.3"}, FloatCase{1.005f, "1.005"},
                      FloatCase{-2.5f, "-2.5"}, FloatCase{123.456f, "123.456"},
                      FloatCase{1e-5f, "0.00001"}, FloatCase{-1.5e-7f, "-0.00000015"},
                      FloatCase{16777216.0f, "16777216"}, FloatCase{16777217.0f, "16777216"},
                      FloatCase{1e10f, "10000000000"}, FloatCase{1e20f, "100000002004087734272"},
                      FloatCase{1234567.9f, "1234567.9"}, FloatCase{0.000123f, "0.000123"},
                      FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                      FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

// A sweep over many magnitudes and mantissas: the printf way agrees with to_chars everywhere,
// and what it writes reads back as the same float.
TEST(FloatTextSweepTest, PrintfAgreesWithToCharsAcrossTheRange) {
    for (int exponent = -20; exponent <= 20; ++exponent) {
        for (int step = 1; step < 400; step += 7) {
            // Dividing by 37 mostly gives long fractions instead of round decimals, though step
            // 148 gives exactly 4. The results stay well inside the range of a float.
            const float value = static_cast<float>(step / 37.0 * std::pow(10.0, exponent));
            // The neighbouring float towards zero must get a text that tells it apart from the
            // value itself.
            for (float v : {value, -value, std::nextafter(value, 0.0f)}) {
                const std::string text = FloatText::Printf(v);
                ASSERT_EQ(text, FloatText::Plain(v)) << "for " << v;
                ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
                ASSERT_EQ(text.find('e'), std::string::npos) << text;
            }
        }
    }
}

}  // namespace
}  // namespace gf

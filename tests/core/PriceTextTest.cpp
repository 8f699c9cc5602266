#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "core/PriceText.h"

namespace gf {
namespace {

struct PriceCase {
    float price;
    const char* text;
};

const PriceCase kPrices[] = {
    {15, "$15"},        {0, "$0"},          {999, "$999"},          {1000, "$1k"},
    {1500, "$1.5k"},    {1010, "$1.01k"},   {1005, "$1.01k"},  // a tie goes away from zero
    {1004, "$1k"},                           // 1.004 rounds down and drops its zeros and the point
    {12345, "$12.35k"}, {999999, "$1000k"},  // thresholds compare the unrounded value
    {1000000, "$1M"},   {2500000, "$2.5M"}, {1000000000, "$1000M"}, {-20, "$-20"},
    {-5000, "$-5000"},  // negatives never take a short form
    {12.5f, "$12.5"},
};

TEST(PriceTextTest, FormatsTheTable) {
    for (const auto& c : kPrices) EXPECT_EQ(PriceText::GetText(c.price), c.text) << c.price;
}

TEST(PriceTextTest, IntAndFloatAgreeOnWholeNumbers) {
    for (int price : {0, 15, 999, 1000, 1005, 12345, 999999, 1000000, 16777216, -7})
        EXPECT_EQ(PriceText::GetText(price), PriceText::GetText(static_cast<float>(price)))
            << price;
    // Beyond 2^24 the int goes through float and loses its low digits first.
    EXPECT_EQ(PriceText::GetText(16777217), PriceText::GetText(16777216.0f));
}

// A culture that writes a comma: the price text must not follow it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(PriceTextTest, DecimalSeparatorIsAPointWhateverTheLocale) {
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::string k = PriceText::GetText(1500);
    std::string m = PriceText::GetText(2500000.0f);
    std::string plain = PriceText::GetText(12.5f);
    std::locale::global(previous);
    EXPECT_EQ(k, "$1.5k");
    EXPECT_EQ(m, "$2.5M");
    EXPECT_EQ(plain, "$12.5");
}

}  // namespace
}  // namespace gf

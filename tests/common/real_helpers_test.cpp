/*
 * Checks the numeric and text helpers of vor: half-to-even rounding and truncation with overflow
 * errors, millimetre text to tenths, the texts of reals and lengths, dimension round-up,
 * square-metre areas, padding and integer clamping. Each test runs a table of cases through the
 * helpers and names the failing input in the message. One test sets
 * vor::gShared.settings.showDecimals, which the one-argument calls of RealToText and
 * FormatRealText follow.
 */
#include "vorplan/common/real_helpers.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <limits>

#include "vorplan/common/conversions.h"
#include "vorplan/common/errors.h"
#include "vorplan/common/globals.h"

namespace {

TEST(RealHelpers, RoundIsHalfToEvenAndTruncTowardZero)
{
    struct Case {
        double x;
        long long round, trunc;
    };
    // Half-way values go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and Trunc drops
    // the fraction toward zero (-1.7 to -1). 1e15 + 0.5 is exactly representable as a double, so
    // the last case is a real tie far from zero.
    const Case cases[] = {{2.5, 2, 2},  {3.5, 4, 3},   {-2.5, -2, -2}, {0.5, 0, 0},
                          {1.49, 1, 1}, {-1.7, -2, -1}, {0.0, 0, 0},    {1e15 + 0.5, 1000000000000000, 1000000000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(vor::Round(c.x), c.round) << c.x;
        EXPECT_EQ(vor::Trunc(c.x), c.trunc) << c.x;
    }
    // NaN and values beyond the range of long long throw OverflowError instead of returning a
    // number.
    EXPECT_THROW(vor::Round(std::numeric_limits<double>::quiet_NaN()), vor::OverflowError);
    EXPECT_THROW(vor::Trunc(1e300), vor::OverflowError);
}

TEST(RealHelpers, MillimetreTextToTenthsOnTheDecimalValue)
{
    struct Case {
        const char* text;
        long long rounded, truncated;
    };
    // The texts use a comma or a point as the decimal sign. The double for 0.15 lies a little
    // below the decimal, yet rounding gives 2 (1.5 tenths, half to even) and truncation gives 1.
    // The same holds for 0.35, which gives 4 and 3. Also, 0.25 gives 2 (2.5 to even) and 0.05
    // gives 0.
    const Case cases[] = {
        {"0,35", 4, 3}, {"0.25", 2, 2}, {"0.75", 8, 7}, {"0,7", 7, 7},   {"3,2", 32, 32},
        {"12,5", 125, 125}, {"0.05", 0, 0}, {"0.15", 2, 1}, {"-0.35", -4, -3}, {"1.26", 13, 12},
        {"2440", 24400, 24400},
    };
    for (const Case& c : cases) {
        const double mm = vor::StrToRealComma(c.text);
        EXPECT_EQ(vor::MillimetresToTenths(mm), c.rounded) << c.text;
        EXPECT_EQ(vor::MillimetresToTenthsTrunc(mm), c.truncated) << c.text;
    }
}

TEST(RealHelpers, Constants)
{
    // The scale between millimetres and the tenths that lengths are counted in.
    EXPECT_EQ(vor::UnitsPerMillimetre(), 10);
    EXPECT_EQ(vor::GetHundred(), 100.0);
}

TEST(RealHelpers, TextsOfRealsAndLengths)
{
    // The whole-number text follows the same half-to-even rule as Round, and -0.4 gives "0" with
    // no minus sign.
    EXPECT_EQ(vor::RealToRoundedText(2.5), "2");
    EXPECT_EQ(vor::RealToRoundedText(3.5), "4");
    EXPECT_EQ(vor::RealToRoundedText(-2.5), "-2");
    EXPECT_EQ(vor::RealToRoundedText(-0.4), "0");

    struct Case {
        double x;
        bool showDecimals;
        const char* format;   // FormatRealText
        const char* length;   // RealToText
    };
    // For RealToText, x is in tenths of a millimetre. The expectations match rounding half to even
    // to whole tenths first: 12.5 gives 12 and shows "1.2", and 125.5 gives 126 and shows "12.6".
    // Whole millimetres drop ".0" unless showDecimals is set. A value under one millimetre keeps
    // its decimal and loses the leading zero, and zero itself gives ".0".
    const Case cases[] = {
        {12.0, false, "12", "1.2"},     {12.0, true, "12.0", "1.2"},  {12.5, false, "12.5", "1.2"},
        {-0.1, false, "-0.1", ".0"},     {125, true, "125.0", "12.5"}, {120, false, "120", "12"},
        {120, true, "120.0", "12.0"},   {5, false, "5", ".5"},        {7, true, "7.0", ".7"},
        {0, false, "0", ".0"},          {0, true, "0.0", ".0"},       {-5, true, "-5.0", "-.5"},
        {10, false, "10", "1"},         {-120, false, "-120", "-12"}, {125.5, true, "125.5", "12.6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vor::FormatRealText(c.x, c.showDecimals), c.format) << c.x << " " << c.showDecimals;
        EXPECT_EQ(vor::RealToText(c.x, c.showDecimals), c.length) << c.x << " " << c.showDecimals;
    }
}

// Report columns, labels and the calculation's messages all show lengths this way.
TEST(RealHelpers, TenthsAsMillimetresShowsADecimalOnlyWhenThereIsOne)
{
    // The minimum long long has no positive counterpart, yet its text must still show the exact
    // magnitude with a minus sign.
    const std::pair<long long, const char*> cases[] = {
        {125, "12.5"},     {120, "12"},
        {0, "0"},          {5, "0.5"},
        {-5, "-0.5"},      {-120, "-12"},
        {27555, "2755.5"}, {std::numeric_limits<long long>::min(), "-922337203685477580.8"},
    };
    for (const auto& [tenths, text] : cases)
        EXPECT_EQ(vor::TenthsAsMillimetres(tenths), text) << tenths;
}

TEST(RealHelpers, SharedDecimalSettingIsUsed)
{
    // The one-argument calls read this global setting. The test ends with it set to true.
    vor::gShared.settings.showDecimals = false;
    EXPECT_EQ(vor::RealToText(120), "12");
    EXPECT_EQ(vor::FormatRealText(12.0), "12");
    vor::gShared.settings.showDecimals = true;
    EXPECT_EQ(vor::RealToText(120), "12.0");
}

TEST(RealHelpers, RoundUpDimensionBothTypes)
{
    struct Case {
        long long length, typeOne, typeTwo;  // before the final x 100
    };
    // Type one (true) keeps multiples of 100 and raises any other value to the next multiple of 50
    // above it, so 1250 becomes 1300 and 50 becomes 100. Type two only raises to a multiple of 50,
    // so it keeps 1250 and 50. Both results come out multiplied by 100.
    const Case cases[] = {
        {1200, 1200, 1200}, {1234, 1250, 1250}, {1250, 1300, 1250}, {1270, 1300, 1300},
        {0, 0, 0},          {1, 50, 50},        {50, 100, 50},      {99, 100, 100},
        {100, 100, 100},    {149, 150, 150},    {150, 200, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vor::RoundUpDimension(c.length, true), c.typeOne * 100) << c.length;
        EXPECT_EQ(vor::RoundUpDimension(c.length, false), c.typeTwo * 100) << c.length;
    }
}

TEST(RealHelpers, Areas)
{
    // Both types round 1234 up to 1250 and 567 up to 600, so 2 x 1250 x 600 mm² = 1.5 m².
    EXPECT_DOUBLE_EQ(vor::RoundedAreaM2(2, 1234, 567, true), 1.5);
    EXPECT_DOUBLE_EQ(vor::RoundedAreaM2(2, 1234, 567, false), 1.5);
    EXPECT_DOUBLE_EQ(vor::AreaM2(3, 1000, 500), 1.5);
    // Type one lifts 1250 to 1300, giving 1.3 m². Type two keeps 1250, giving 1.25 m².
    EXPECT_DOUBLE_EQ(vor::RoundedAreaM2(1, 1250, 1000, true), 1.3);
    EXPECT_DOUBLE_EQ(vor::RoundedAreaM2(1, 1250, 1000, false), 1.25);
}

// 1 x 2750 x 1850 x 0.000001 was 5.08749999..., shown "5.087"; the area is
// the exact 5.0875 and shows "5.088".
TEST(RealHelpers, AreasAreTheNearestDoubleToTheExactDecimalValue)
{
    struct Case {
        long long q, w, h;
        double exact;
        const char* shown;
    };
    const Case cases[] = {
        {1, 2750, 1850, 5.0875, "5.088"},
        {3, 1000, 500, 1.5, "1.500"},
        {7, 333, 333, 0.776223, "0.776"},
        {2, 0, 1850, 0.0, "0.000"},
    };
    for (const Case& c : cases) {
        // This uses EXPECT_EQ, not a tolerance, so the area must be the double nearest the exact
        // decimal product. For example, 7 x 333 x 333 = 776223 mm² must give 0.776223.
        const double area = vor::AreaM2(c.q, c.w, c.h);
        EXPECT_EQ(area, c.exact) << c.w << " x " << c.h;
        EXPECT_EQ(vor::FormatFixed(area, 3), c.shown) << c.w << " x " << c.h;
    }
    // Rounded to 2750 x 1850 (type 2) and 2800 x 1850 (type 1).
    EXPECT_EQ(vor::RoundedAreaM2(1, 2750, 1830, false), 5.0875);
    EXPECT_EQ(vor::RoundedAreaM2(1, 2750, 1830, true), 5.18);
    // 3 x 1250 x 600 mm², after 1234 and 567 are rounded up.
    EXPECT_EQ(vor::RoundedAreaM2(3, 1234, 567, false), 2.25);
    // Too big for 64-bit integers: still a finite, close value.
    EXPECT_NEAR(vor::AreaM2(4000000000LL, 4000000000LL, 4000000000LL), 6.4e22, 1e10);
}

TEST(RealHelpers, LeftPadAndClampByte)
{
    EXPECT_EQ(vor::LeftPad("7", "0", 3), "007");
    EXPECT_EQ(vor::LeftPad("1234", "0", 3), "1234");
    EXPECT_EQ(vor::LeftPad("7", "", 3), "7");  // an empty pad must not loop
    // The pad is added whole until the text reaches the width, so it can overshoot: "7" padded
    // with "ab" to 4 becomes "abab7" (1, then 3, then 5 characters).
    EXPECT_EQ(vor::LeftPad("7", "ab", 4), "abab7");
    EXPECT_EQ(vor::LeftPad("é", " ", 2), " é");  // characters, not bytes
    // Values are clamped into 0..255.
    EXPECT_EQ(vor::ClampByte(-1), 0);
    EXPECT_EQ(vor::ClampByte(128), 128);
    EXPECT_EQ(vor::ClampByte(256), 255);
}

TEST(RealHelpers, Int32RangeCheckAndClampMeetAtTheBounds)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    // Each case checks FitsInt32 and ClampToInt32 at each 32-bit bound, one past it and at the
    // 64-bit extremes. Whenever the range check fails, the clamp must land on the nearer bound.
    const struct {
        std::int64_t value;
        bool fits;
        std::int32_t clamped;
    } cases[] = {
        {0, true, 0},
        {kMax, true, std::numeric_limits<std::int32_t>::max()},
        {kMax + 1, false, std::numeric_limits<std::int32_t>::max()},
        {kMin, true, std::numeric_limits<std::int32_t>::min()},
        {kMin - 1, false, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<std::int64_t>::max(), false, std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<std::int64_t>::min(), false, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vor::FitsInt32(c.value), c.fits) << c.value;
        EXPECT_EQ(vor::ClampToInt32(c.value), c.clamped) << c.value;
    }
}

}  // namespace

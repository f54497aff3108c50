/*
 * Exercises the conversion helpers: integer and real formatting, text-to-number parsing, in-place
 * text edits, field splitting and two small drawing helpers. Most tests walk a table of cases and
 * stream the failing input into the message so a broken row names itself. The split-field fixture
 * fills every output slot with nonzero values before each split, so stale data shows. Two tests
 * write to gShared and put it back afterward so that later tests see the starting values.
 */
#include "vorplan/common/conversions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "vorplan/common/errors.h"
#include "vorplan/common/globals.h"

namespace {

using vor::SplitFieldArrays;

// ---- Integer to text -------------------------------------------------------

TEST(ConversionIntToText, ZeroPaddingAndCutting)
{
    // A function pointer in each row lets one table cover all four zero-padded variants, and name
    // labels the failing one.
    struct Case {
        const char* name;
        std::string (*fn)(long long);
        long long n;
        const char* expected;
    };
    // The sign counts as one of the padded characters: IntToStrZero3(-5) pads the two characters
    // "-5" to three, giving "0-5". The Cut variants keep the leading characters of a longer text,
    // so LLONG_MIN becomes "-9223".
    const Case cases[] = {
        {"Z3", vor::IntToStrZero3, 7, "007"},
        {"Z3", vor::IntToStrZero3, 0, "000"},
        {"Z3", vor::IntToStrZero3, 1234, "1234"},
        {"Z3", vor::IntToStrZero3, -5, "0-5"},
        {"Z3", vor::IntToStrZero3, -123, "-123"},
        {"Z5", vor::IntToStrZero5, 12, "00012"},
        {"Z5", vor::IntToStrZero5, 123456, "123456"},
        {"Z5", vor::IntToStrZero5, -5, "000-5"},
        {"Z4C", vor::IntToStrZero4Cut, 7, "0007"},
        {"Z4C", vor::IntToStrZero4Cut, 12345, "1234"},
        {"Z5C", vor::IntToStrZero5Cut, 7, "00007"},
        {"Z5C", vor::IntToStrZero5Cut, 123456, "12345"},  // the first 5, not the last
        {"Z5C", vor::IntToStrZero5Cut, -123456, "-1234"},
        {"Z5C", vor::IntToStrZero5Cut, LLONG_MIN, "-9223"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.n), c.expected) << c.name << " " << c.n;
}

TEST(ConversionIntToText, TwoDigitTextOfStampFields)
{
    // Clock fields give 0..59 and four-digit years; a file dated before year
    // 0 gives a negative year, which keeps its sign.
    const std::pair<long long, const char*> cases[] = {
        {0, "00"},    {7, "07"},     {10, "10"},   {59, "59"},   {99, "99"},  {100, "00"},
        {1999, "99"}, {2009, "09"},  {2026, "26"}, {-5, "-5"},   {-15, "-15"}, {-2005, "-5"},
    };
    // Only the last two digits of a non-negative value are kept: 2026 gives "26" and 100 gives
    // "00". A negative value keeps its minus sign in front of its remaining digits: -2005 gives
    // "-5".
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(vor::TwoDigitText(n), expected) << n;
}

TEST(ConversionIntToText, PlainDecimalText)
{
    EXPECT_EQ(vor::IntText(0), "0");
    EXPECT_EQ(vor::IntText(1234567), "1234567");  // never grouped
    // LLONG_MIN has no positive counterpart in long long, so this row covers the full 19-digit
    // magnitude.
    EXPECT_EQ(vor::IntText(LLONG_MIN), "-9223372036854775808");
}

TEST(ConversionIntToText, PadNeverCuts)
{
    struct Case {
        long long n;
        int width;
        const char* expected;
    };
    // A positive width pads blanks on the right and a negative width pads them on the left. A
    // width of zero adds nothing, and a text longer than the width comes back whole.
    const Case cases[] = {
        {12, 5, "12   "},   {12, -5, "   12"}, {12, 0, "12"},   {12345, 3, "12345"},
        {12345, -3, "12345"}, {-7, 3, "-7 "},  {-7, -3, " -7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::IntToStrPad(c.n, c.width), c.expected) << c.n << " width " << c.width;
    // A zero width with LLONG_MIN checks that the 20-character extreme passes through untouched.
    EXPECT_EQ(vor::IntToStrPad(LLONG_MIN, 0), "-9223372036854775808");
}

// ---- Fixed-point formatting ------------------------------------------------

struct FixedCase {
    // The FixedCase rows are shared by both FormatFixed table tests below.
    double x;
    int decimals;
    const char* expected;
};

// The tie rule: the exact binary value of x is rounded half away from zero.
// A decimal text that looks like a tie is usually not one in binary: 2.675 is
// stored as 2.67499999..., so it gives 2.67, while 0.125 is exact and gives 0.13.
TEST(ConversionFormatFixed, RoundsTheExactBinaryValueHalfAwayFromZero)
{
    // 0.375 is exact in binary, so it is a true tie and goes up to 0.38. 0.35 is stored just below
    // its tie, so it goes down to 0.3.
    const FixedCase cases[] = {
        {0.125, 2, "0.13"},   // exact tie, away from zero (not to even)
        {-0.125, 2, "-0.13"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},   // below the tie in binary
        {1.005, 2, "1.00"},   // below the tie in binary
        {0.35, 1, "0.3"},     // 0.34999...
        {0.25, 1, "0.3"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {2.5, 0, "3"},        // half to even would give 2
        {-2.5, 0, "-3"},
        {1.0000000000000002, 15, "1.000000000000000"},
        {1.0000000000000002, 16, "1.0000000000000002"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(vor::FormatFixed(c.x, c.decimals), c.expected) << c.x << " / " << c.decimals;
}

TEST(ConversionFormatFixed, CarriesSignsAndSpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // NaN and both infinities format as zero with the requested decimals. -0.005 is stored
    // slightly beyond the tie in magnitude, so it becomes -0.01. With 55 decimals, 0.1 prints its
    // complete exact binary value, and asking for 58 adds zeros. A negative decimals count rounds
    // as if it were zero.
    const FixedCase cases[] = {
        {9.999, 2, "10.00"},
        {99.5, 0, "100"},
        {-999.9996, 3, "-1000.000"},
        {0.9996, 3, "1.000"},
        {0, 2, "0.00"},
        {12, 0, "12"},
        {12, 3, "12.000"},
        {-0.0, 2, "0.00"},        // no sign on zero
        {-0.004, 2, "0.00"},      // rounds to zero: no sign
        {-0.005, 2, "-0.01"},
        {-tiny, 4, "0.0000"},
        {nan, 2, "0.00"},
        {inf, 2, "0.00"},
        {-inf, 0, "0"},
        {1.5, -3, "2"},           // negative decimals read as none
        {0.1, 20, "0.10000000000000000555"},
        {0.1, 55, "0.1000000000000000055511151231257827021181583404541015625"},
        {0.1, 58, "0.1000000000000000055511151231257827021181583404541015625000"},
        {1234567.891, 2, "1234567.89"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(vor::FormatFixed(c.x, c.decimals), c.expected) << c.x << " / " << c.decimals;
}

TEST(ConversionFormatFixed, ExtremeMagnitudesAreExact)
{
    const std::string big = vor::FormatFixed(std::numeric_limits<double>::max(), 2);
    // DBL_MAX has 309 integer digits, and with ".00" appended the text is 312 characters long.
    EXPECT_EQ(big.size(), 309u + 3u);
    EXPECT_EQ(big.substr(0, 17), "17976931348623157");
    EXPECT_EQ(big.substr(big.size() - 3), ".00");

    // 2^-1074 has exactly 1074 decimals and ends in 5: a true tie one place earlier.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::string all = vor::FormatFixed(tiny, 1074);
    // The expected length of 1076 is "0." followed by 1074 decimals.
    ASSERT_EQ(all.size(), 1076u);
    EXPECT_EQ(all.back(), '5');
    EXPECT_EQ(all.substr(1074), "25");
    // At 1073 places the dropped digit is the final 5, an exact tie. Rounding away from zero turns
    // the preceding 2 into 3.
    EXPECT_EQ(vor::FormatFixed(tiny, 1073), all.substr(0, 1074) + "3");
    // The smallest denormal rounds to zero at two places, and no sign appears.
    EXPECT_EQ(vor::FormatFixed(tiny, 2), "0.00");
}

// Away from ties, rounding the exact value must agree with to_chars, which
// rounds the exact value too. Random doubles are practically never exact ties.
TEST(ConversionFormatFixed, AgreesWithToCharsAwayFromTies)
{
    // A fixed seed makes every run check the same 20000 values.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> value(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        // Dividing by 2^(i % 20) spreads the magnitudes down to about 1e7 / 2^19 and brings more
        // fraction bits into play. The decimals cycle through 0 to 6.
        const double x = value(random) / static_cast<double>(1 << (i % 20));
        const int decimals = i % 7;
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
        std::string expected(buf, res.ptr);
        // to_chars keeps the minus on a negative value that rounds to zero, such as "-0.00", while
        // FormatFixed drops it. The expectation therefore strips the sign when only '-', '0' and
        // '.' remain.
        if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
            expected.erase(0, 1);
        ASSERT_EQ(vor::FormatFixed(x, decimals), expected) << x << " / " << decimals;
    }
}

// ---- Real to text ----------------------------------------------------------

TEST(ConversionRealToText, FixedDecimalsAndPadding)
{
    // 2.25 is exact in binary, so it is a true tie and rounds away from zero to 2.3.
    EXPECT_EQ(vor::RealToStr1(2.25), "2.3");
    EXPECT_EQ(vor::RealToStr1(-0.04), "0.0");
    EXPECT_EQ(vor::RealToStr2(1234.5), "1234.50");
    EXPECT_EQ(vor::RealToStr2(0.125), "0.13");
    EXPECT_EQ(vor::RealToStr4(1.00005), "1.0001");  // 1.0000500000000001 in binary
    EXPECT_EQ(vor::RealToStr4(-3), "-3.0000");

    struct Case {
        int width;
        double x;
        const char* expected;
    };
    // RealToStr2Pad takes the width first and follows the same sign rule for width as IntToStrPad.
    // A width of 2 never cuts 123.46.
    const Case cases[] = {
        {8, 1.5, "1.50    "}, {-8, 1.5, "    1.50"}, {0, 1.5, "1.50"}, {2, 123.456, "123.46"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::RealToStr2Pad(c.width, c.x), c.expected) << c.x << " width " << c.width;
}

TEST(ConversionRealToText, TrimNeverCutsTheIntegerPart)
{
    struct Case {
        bool trim;
        double x;
        const char* expected;
    };
    // With trim, these rows keep at most ten characters unless the integer part alone is longer,
    // and then drop trailing zeros and a bare point. For example, 1.0/3.0 gives "0.33333333", and
    // 1e15 keeps all 16 digits. Without trim, the result is the plain two-decimal text.
    const Case cases[] = {
        {false, 3, "3.00"},
        {true, 3, "3"},
        {true, 2.5, "2.5"},
        {true, 100, "100"},
        {true, 10, "10"},
        {true, 0.125, "0.125"},
        {true, -1.5, "-1.5"},
        {true, 0.1, "0.1"},
        {true, 1.0 / 3.0, "0.33333333"},
        {true, 1234567.891, "1234567.89"},
        {true, 123456789.5, "123456789"},   // ten characters cut before the decimals
        {true, 1000000000, "1000000000"},  // cutting to 10 and stripping zeros gave "1"
        {true, -123456780, "-123456780"},  // and here "-12345678"
        {true, 1e15, "1000000000000000"},
        {true, 0, "0"},
        {true, -1e-10, "0"},               // the cut leaves no digit but zeros: no sign
        {false, 1000000000, "1000000000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::RealToStrTrim(c.trim, c.x), c.expected) << c.x << " trim " << c.trim;
}

TEST(ConversionRealToText, BrazilianMarksGroupEveryThreeDigits)
{
    struct Case {
        int width;
        double x;
        const char* expected;
    };
    // Groups are marked with '.' every three digits and the decimals follow ','. Rounding to two
    // places happens before grouping, so 999.995 becomes 1000.00 and then "1.000,00". Width
    // follows the pad rule, and the sign counts toward it: "-1.234,50" is nine characters, so -12
    // adds three blanks.
    const Case cases[] = {
        {0, 1234567.891, "1.234.567,89"},
        {0, -123.4, "-123,40"},
        {0, 12, "12,00"},
        {0, -123.45, "-123,45"},
        {0, -1234.5, "-1.234,50"},
        {0, 0, "0,00"},
        {0, 999.995, "1.000,00"},              // the carry opens a group (999.995 is above the tie)
        {0, 1234567890, "1.234.567.890,00"},   // the two-mark limit gave "1234.567.890,00"
        {0, -123456789012.0, "-123.456.789.012,00"},
        {12, 1234.5, "1.234,50    "},
        {-12, 1234.5, "    1.234,50"},
        {-12, -1234.5, "   -1.234,50"},
        {3, 1234.5, "1.234,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::RealToStrBr(c.width, c.x), c.expected) << c.x << " width " << c.width;
}

TEST(ConversionRealToText, AreaInSquareMetres)
{
    struct Case {
        double area;
        int precision;
        const char* expected;
    };
    // Precision 1 divides by 1e8, so 1234567 gives 0.01234567 and prints as "0.0123". Precision 2
    // divides by 1e10. Any other precision divides by 1e6, so 2.5e6 gives 2.5. The result always
    // has four decimals.
    const Case cases[] = {
        {1e8, 1, "1.0000"},         // tenths of a millimetre squared
        {1234567, 1, "0.0123"},
        {5000000, 1, "0.0500"},
        {1e10, 2, "1.0000"},        // hundredths squared
        {2.5e6, 0, "2.5000"},       // any other value: square millimetres
        {2.5e6, 3, "2.5000"},
        {-3e8, 1, "-3.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::AreaToM2Text(c.area, c.precision), c.expected) << c.area << " / " << c.precision;

    // The one-argument form reads gShared.dimensionPrecision. EXPECT does not stop the test, so
    // the saved value is always put back. With precision 2, 1e8 / 1e10 prints as "0.0100".
    const int saved = vor::gShared.dimensionPrecision;
    vor::gShared.dimensionPrecision = 1;
    EXPECT_EQ(vor::AreaToM2Text(1e8), "1.0000");
    vor::gShared.dimensionPrecision = 2;
    EXPECT_EQ(vor::AreaToM2Text(1e8), "0.0100");
    vor::gShared.dimensionPrecision = saved;
}

TEST(ConversionRealToText, SmallWords)
{
    EXPECT_EQ(vor::BoolToSimNao(true), "Sim");
    EXPECT_EQ(vor::BoolToSimNao(false), "N\xC3\xA3o");
    // 0 maps to a blank and 1 maps to '+'. Every other value tried, whether negative or larger,
    // maps to '?'.
    EXPECT_EQ(vor::SignChar(0), " ");
    EXPECT_EQ(vor::SignChar(1), "+");
    EXPECT_EQ(vor::SignChar(-1), "?");
    EXPECT_EQ(vor::SignChar(2), "?");
}

// ---- Text to number --------------------------------------------------------

TEST(ConversionTextToNumber, IntegerStopsAtTheFirstMisfit)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Blank characters (' ' only) are removed first. What follows may be one sign, then digits up
    // to the first character that is not a digit. A '$' starts hexadecimal, and eight hex digits
    // wrap into the int's two's-complement range, so "$FFFFFFFF" gives -1. No digits, or two
    // signs, give 0. Leading zeros do not count toward overflow.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {" 1 2 ", 12},
        {"12a", 12},
        {"1,5", 1},
        {"1.000", 1},
        {"-7", -7},
        {"+5", 5},
        {" - 4 2", -42},
        {"-", 0},
        {"+", 0},
        {"--5", 0},
        {"+-5", 0},
        {"5-", 5},
        {"1e3", 1},
        {"\t5", 0},  // only the blank is removed
        {"0000000000000000000012", 12},
        // Hexadecimal.
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"$", 0},
        {"$G", 0},
        {"$1G", 1},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"-$80000000", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"000000000002147483647x", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::StrToIntDef0(c.text), c.expected) << "'" << c.text << "'";
}

// "4000000000" in PRJ.SEQ once read as order 400000000: a value that does not
// fit is no number at all, never its leading digits.
TEST(ConversionTextToNumber, IntegerThatDoesNotFitReadsZeroNotItsLeadingDigits)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Decimal values outside the int range read as 0 whole, with or without trailing junk or
    // embedded blanks. So do the nine-hex-digit texts here.
    const Case cases[] = {
        {"4000000000", 0},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999", 0},
        {"99999999999x", 0},
        {" 4 000 000 000 ", 0},
        {"$123456789", 0},
        {"$100000000", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::StrToIntDef0(c.text), c.expected) << "'" << c.text << "'";
}

// The characters next to each range in ASCII are the likely slips.
TEST(ConversionTextToNumber, DigitAndHexDigitRanges)
{
    // The first 16 characters map to their index. 'A' to 'F' sit at positions 16 to 21 and map to
    // index minus 6, which is 10 to 15.
    const std::string_view digits = "0123456789abcdefABCDEF";
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(vor::HexValue(digits[i]), i < 16 ? static_cast<int>(i) : static_cast<int>(i) - 6)
            << digits[i];
    // These are the characters just outside '0'-'9', 'A'-'F' and 'a'-'f', plus a blank, 'x' and
    // two bytes above 127. All of them give -1.
    for (char c : std::string_view("/:@G`g x\x80\xff"))
        EXPECT_EQ(vor::HexValue(c), -1) << static_cast<int>(c);
    EXPECT_TRUE(vor::IsDigit('0') && vor::IsDigit('9'));
    // A byte above 127 is not a digit, so chars that may be negative are handled.
    EXPECT_FALSE(vor::IsDigit('/') || vor::IsDigit(':') || vor::IsDigit('a') ||
                 vor::IsDigit('\xb2'));
}

TEST(ConversionTextToNumber, RealReadsTheLongestDecimalPrefix)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks are dropped and the first comma acts as the decimal point. The longest decimal prefix
    // is then read, with an optional sign, point and exponent; an exponent only counts when digits
    // follow it. Words such as inf and nan, hex forms and values outside the double range,
    // including underflow like 1e-400, all read as 0.
    const Case cases[] = {
        {"", 0},
        {"2,5", 2.5},
        {" 2 , 5 ", 2.5},
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"0.1", 0.1},         // the decimal value as read
        {"0,35", 0.35},
        {"1 000,5", 1000.5},
        {"2,5x", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"-7", -7},
        {"+5", 5},
        {"-,5", -0.5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"+1,5e+2", 150},
        {"2e", 2},            // an exponent needs digits
        {"2e+", 2},
        {"2ex", 2},
        {"1,5,3", 1.5},       // only the first comma is a point
        {"1.5,3", 1.5},
        {"1.5.3", 1.5},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        // No numbers.
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"e5", 0},
        {".e5", 0},
        {"inf", 0},
        {"-inf", 0},
        {"infinity", 0},
        {"nan", 0},
        {"NAN", 0},
        {"0x1p3", 0},         // reads "0" and stops at the x
        {"0x10", 0},
        {"1e400", 0},         // out of range
        {"-1e400", 0},
        {"1e-400", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::StrToRealComma(c.text), c.expected) << "'" << c.text << "'";

    // "-0" reads as a zero without its sign bit set.
    EXPECT_FALSE(std::signbit(vor::StrToRealComma("-0")));
    // 301 decimal digits read as the same double as the literal 1e300.
    EXPECT_EQ(vor::StrToRealComma("1" + std::string(300, '0')), 1e300);
    // A 1 at the 401st decimal place is below the smallest denormal, which is out of range, so the
    // result is 0.
    EXPECT_EQ(vor::StrToRealComma("0," + std::string(400, '0') + "1"), 0.0);
}

// ---- Text cleaning ---------------------------------------------------------

TEST(ConversionTextCleaning, InPlaceEdits)
{
    struct Case {
        const char* name;
        void (*fn)(std::string&);
        const char* text;
        const char* expected;
    };
    // UpperCaseText changes only ASCII a-z. CutAtLastTilde keeps the text before the last tilde
    // found after the first character, and gives an empty string when there is none.
    // PadNumberField removes blanks and right-aligns the result in seven characters. A text of six
    // or more characters still gets one leading blank, as "1234567" does.
    const Case cases[] = {
        {"RemoveBlanks", vor::RemoveBlanks, " a b  c ", "abc"},
        {"TrimBlanks", vor::TrimBlanks, "  a b  ", "a b"},
        {"TrimBlanks", vor::TrimBlanks, "   ", ""},
        {"TrimBlanks", vor::TrimBlanks, "", ""},
        {"BlankToUnderscore", vor::BlankToUnderscore, " a b ", "_a_b_"},
        {"UnderscoreToBlank", vor::UnderscoreToBlank, "_a_b_", " a b "},
        {"TildeToBlank", vor::TildeToBlank, "a~b~", "a b "},
        {"CutAtLastTilde", vor::CutAtLastTilde, "a~b~c", "a~b"},
        {"CutAtLastTilde", vor::CutAtLastTilde, "abc", ""},
        {"CutAtLastTilde", vor::CutAtLastTilde, "~abc", ""},  // the first character does not count
        {"CutAtLastTilde", vor::CutAtLastTilde, "~", ""},
        {"CutAtLastTilde", vor::CutAtLastTilde, "~~", "~"},
        {"CutAtLastTilde", vor::CutAtLastTilde, "a~", "a"},
        {"CutAtLastTilde", vor::CutAtLastTilde, "\xC3\xA7~x", "\xC3\xA7"},
        {"CutAtSemicolon", vor::CutAtSemicolon, "a;b;c", "a"},
        {"CutAtSemicolon", vor::CutAtSemicolon, "abc", "abc"},
        {"CutAtSemicolon", vor::CutAtSemicolon, ";x", ""},
        {"UpperCaseText", vor::UpperCaseText, "a\xC3\xA7\xC3\xA3o", "A\xC3\xA7\xC3\xA3O"},  // ação
        {"UpperCaseText", vor::UpperCaseText, "az AZ 09 {`@[", "AZ AZ 09 {`@["},
        {"PadNumberField", vor::PadNumberField, " 12 ", "     12"},
        {"PadNumberField", vor::PadNumberField, "1 2", "     12"},
        {"PadNumberField", vor::PadNumberField, "", "       "},
        {"PadNumberField", vor::PadNumberField, "123456", " 123456"},
        {"PadNumberField", vor::PadNumberField, "1234567", " 1234567"},
        // Characters, not bytes: four blanks make the six.
        {"PadNumberField", vor::PadNumberField, "\xC3\xA7\xC3\xA7", "     \xC3\xA7\xC3\xA7"},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        c.fn(s);
        EXPECT_EQ(s, c.expected) << c.name << " '" << c.text << "'";
    }
}

// ---- Field splitting -------------------------------------------------------

std::string Fields(int count, char separator)
{
    // Fields builds "1;2;...;count;", with the separator also after the last field.
    std::string line;
    for (int i = 1; i <= count; ++i)
        line += std::to_string(i) + separator;
    return line;
}

class ConversionSplitFields : public ::testing::Test {
protected:
    // Every entry holds something, so a split that forgets to clear shows.
    void SetUp() override
    {
        // The arrays are indexed from 1, so slots 1 to kSplitFieldCount are the whole of each
        // array.
        for (long i = 1; i <= vor::kSplitFieldCount; ++i) {
            m_out.reals[i] = 99.5;
            m_out.ints[i] = 99;
            m_out.texts[i] = "old";
        }
        m_out.count = vor::kSplitFieldCount;
    }

    // ExpectClearedFrom checks that every slot from first onward was reset, not left from the
    // previous fill.
    void ExpectClearedFrom(long first) const
    {
        for (long i = first; i <= vor::kSplitFieldCount; ++i) {
            EXPECT_EQ(m_out.reals[i], 0.0) << i;
            EXPECT_EQ(m_out.ints[i], 0) << i;
            EXPECT_EQ(m_out.texts[i], "") << i;
        }
    }

    SplitFieldArrays m_out;
};

TEST_F(ConversionSplitFields, RunsOfSeparatorsMakeNoEmptyFields)
{
    // Leading, trailing and repeated separators produce no fields. Each field is also read as an
    // integer and as a real, so "x" gives 0 in both.
    vor::SplitFields(" 1  2 x", ' ', m_out);
    ASSERT_EQ(m_out.count, 3);
    EXPECT_EQ(m_out.texts[1], "1");
    EXPECT_EQ(m_out.texts[2], "2");
    EXPECT_EQ(m_out.texts[3], "x");
    EXPECT_EQ(m_out.ints[1], 1);
    EXPECT_EQ(m_out.ints[2], 2);
    EXPECT_EQ(m_out.ints[3], 0);
    EXPECT_EQ(m_out.reals[2], 2.0);
    EXPECT_EQ(m_out.reals[3], 0.0);
    ExpectClearedFrom(4);

    vor::SplitFields("a;;b;", ';', m_out);
    EXPECT_EQ(m_out.count, 2);
    EXPECT_EQ(m_out.texts[2], "b");
    ExpectClearedFrom(3);

    for (const char* empty : {"", ";", ";;;"}) {
        // SetUp is called again so each empty input starts from the "old" fill rather than the
        // result of the previous split.
        SetUp();
        vor::SplitFields(empty, ';', m_out);
        EXPECT_EQ(m_out.count, 0) << "'" << empty << "'";
        ExpectClearedFrom(1);
    }
}

TEST_F(ConversionSplitFields, EachFieldIsReadAsTextRealAndInteger)
{
    // "$1F" reads 31 as an integer but 0 as a real, because only the integer reader takes '$'.
    // "2,5" reads 2 as an integer. The text keeps its trailing blank, as "-3 " shows, while the
    // numbers ignore it.
    vor::SplitFields("2,5;$1F;-3 ;abc", ';', m_out);
    ASSERT_EQ(m_out.count, 4);
    EXPECT_EQ(m_out.reals[1], 2.5);
    EXPECT_EQ(m_out.ints[1], 2);
    EXPECT_EQ(m_out.reals[2], 0.0);
    EXPECT_EQ(m_out.ints[2], 31);
    EXPECT_EQ(m_out.texts[3], "-3 ");
    EXPECT_EQ(m_out.reals[3], -3.0);
    EXPECT_EQ(m_out.ints[3], -3);
    EXPECT_EQ(m_out.texts[4], "abc");

    // With ',' as the separator, the commas split the fields before any real parsing, so "1,5,7"
    // gives three fields.
    vor::SplitFields("1,5,7", ',', m_out);
    EXPECT_EQ(m_out.count, 3);
    EXPECT_EQ(m_out.reals[2], 5.0);
}

TEST_F(ConversionSplitFields, SixteenthFieldIsARangeError)
{
    // Fifteen fields fit. Any more throw RangeError, and extra separators at the ends do not count
    // as fields.
    vor::SplitFields(Fields(15, ';'), ';', m_out);
    EXPECT_EQ(m_out.count, 15);
    EXPECT_EQ(m_out.ints[15], 15);

    for (int count : {16, 75, 76, 200})
        EXPECT_THROW(vor::SplitFields(Fields(count, ';'), ';', m_out), vor::RangeError) << count;
    EXPECT_THROW(vor::SplitFields(";;" + Fields(16, ';') + ";;", ';', m_out), vor::RangeError);
}

TEST_F(ConversionSplitFields, First15IgnoresTheRest)
{
    // SplitFieldsFirst15 stops after the fifteenth field instead of throwing, however many follow.
    for (int count : {15, 16, 76, 200}) {
        SetUp();
        vor::SplitFieldsFirst15(Fields(count, ' '), ' ', m_out);
        EXPECT_EQ(m_out.count, 15) << count;
        EXPECT_EQ(m_out.texts[15], "15") << count;
        EXPECT_EQ(m_out.reals[15], 15.0) << count;
    }
    vor::SplitFieldsFirst15("a b", ' ', m_out);
    EXPECT_EQ(m_out.count, 2);
    ExpectClearedFrom(3);
}

TEST_F(ConversionSplitFields, ClearAndSharedArrays)
{
    m_out.Clear();
    EXPECT_EQ(m_out.count, 0);
    ExpectClearedFrom(1);

    // The two-argument form writes into gShared.splitFields. That array is cleared afterward so no
    // other test sees these fields.
    vor::SplitFields("7|8", '|');
    EXPECT_EQ(vor::gShared.splitFields.count, 2);
    EXPECT_EQ(vor::gShared.splitFields.ints[2], 8);
    vor::gShared.splitFields.Clear();
}

// ---- Small numeric helpers --------------------------------------------------

TEST(ConversionNumericHelpers, ClampDrawCoordsFollowsTheDrawingWidth)
{
    struct Case {
        int in[4];
        int drawingSize;
        int expected[4];
    };
    // In these rows, coordinates 0, 2 and 3 are raised to at least -10. Coordinates 2 and 3 are
    // capped at 1900, or at drawingSize + 10 when that is larger (2510 for 2500). Coordinate 1
    // keeps its value in every row.
    const Case cases[] = {
        {{-20, 0, 1900, 2000}, 0, {-10, 0, 1900, 1900}},
        {{-20, 0, 1900, 2000}, 100, {-10, 0, 1900, 1900}},
        {{-20, 2000, 2510, 3000}, 2500, {-10, 2000, 2510, 2510}},
        {{INT_MIN, INT_MAX, -10, -11}, INT_MAX, {-10, INT_MAX, -10, -10}},
        {{5, 5, 5, 5}, -500, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        int v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        vor::ClampDrawCoords(v[0], v[1], v[2], v[3], c.drawingSize);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.expected[i]) << "size " << c.drawingSize << " coordinate " << i;
    }
}

TEST(ConversionNumericHelpers, ClassifyDelta)
{
    struct Case {
        int x1, y1, x2, y2;
        double a, b;
        int expected;
    };
    // dx = x2 - x1 and dy = y2 - y1 are signed, not absolute. The result is 2 when only a < dx, 3
    // when both a < dx and b < dy, 4 when only b < dy, and 1 when neither holds. In the reversed
    // row, dx is -10: a = -11 is less than that, but b = -9 is not, so the result is 2.
    const Case cases[] = {
        {0, 0, 10, 10, 5, 20, 2},   // a < dx, not b < dy
        {0, 0, 10, 10, 5, 5, 3},    // both
        {0, 0, 10, 10, 20, 20, 1},  // neither
        {0, 0, 10, 10, 20, 5, 4},   // only b < dy
        {0, 0, 10, 10, 10, 10, 1},  // equal is not less
        {10, 10, 0, 0, -11, -9, 2},
        {INT_MIN, 0, INT_MAX, 0, 4e9, -1, 3},  // dx does not overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(vor::ClassifyDelta(c.x1, c.y1, c.x2, c.y2, c.a, c.b), c.expected)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " a " << c.a << " b " << c.b;
}

}  // namespace

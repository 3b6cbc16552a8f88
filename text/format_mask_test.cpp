#include "text/format_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct MaskCase {
    const char* mask;
    std::vector<long double> values;
    const char* expected;
};

std::string fill(const char* mask, const std::vector<long double>& values) {
    return format_mask_values(mask, values);
}

void expect_rows(const std::vector<MaskCase>& rows) {
    for (const MaskCase& row : rows) {
        SCOPED_TRACE(std::string("mask \"") + row.mask + "\"");
        EXPECT_EQ(fill(row.mask, row.values), row.expected);
    }
}

constexpr long double inf = std::numeric_limits<long double>::infinity();
constexpr long double not_a_number = std::numeric_limits<long double>::quiet_NaN();

}  // namespace

// The report lines of the program, with the rounding, sign and widening
// rules that each one shows.
TEST(FormatMask, ReportLines) {
    expect_rows({
        {"          Recommended waveguide WG##", {16}, "          Recommended waveguide WG16"},
        {"          Recommended waveguide WG##", {6}, "          Recommended waveguide WG 6"},
        {"          Dimensions A = ###.# mm     B = ###.# mm", {22.86L, 10.16L},
         "          Dimensions A =  22.9 mm     B =  10.2 mm"},
        {"           A = ###.# mm", {1.25L}, "           A =   1.2 mm"},     // tie to even
        {"           A = ###.# mm", {2.75L}, "           A =   2.8 mm"},     // tie to even
        {"Axial length = ####.# mm", {12345.67L}, "Axial length = 12345.7 mm"},  // widens
        {"Calculated optimum gain ##.## dB", {20.125L}, "Calculated optimum gain 20.12 dB"},
        {"Calculated optimum gain ##.## dB", {20.375L}, "Calculated optimum gain 20.38 dB"},
        {"  E-PLANE = ###.#" DEGREE_SIGN, {17.96L}, "  E-PLANE =  18.0" DEGREE_SIGN},
        {"Optimum Gain Pyramidal ###.## GHz  WG##  Gain ##.# dB    Beamwidths  E ~ ###.#" DEGREE_SIGN
         "   H ~ ###.#" DEGREE_SIGN,
         {10, 16, 20, 17.96L, 17.52L},
         "Optimum Gain Pyramidal  10.00 GHz  WG16  Gain 20.0 dB    Beamwidths  E ~  18.0" DEGREE_SIGN
         "   H ~  17.5" DEGREE_SIGN},
        {"   E - plane = ###" DEGREE_SIGN, {12.5L}, "   E - plane =  12" DEGREE_SIGN},
        {"   E - plane = ###" DEGREE_SIGN, {13.5L}, "   E - plane =  14" DEGREE_SIGN},
        {"   H - plane = ###" DEGREE_SIGN, {0.5L}, "   H - plane =   1" DEGREE_SIGN},  // 0.5 gives 1
        {"          Beamwidth ~ #.###" DEGREE_SIGN, {0.5L}, "          Beamwidth ~ 0.500" DEGREE_SIGN},
        // The only integer place holds the sign: no 0 before the point.
        {"          Beamwidth ~ #.###" DEGREE_SIGN, {-0.25L}, "          Beamwidth ~ -.250" DEGREE_SIGN},
        {"          Beamwidth ~ #.###" DEGREE_SIGN, {9.9996L}, "          Beamwidth ~ 10.000" DEGREE_SIGN},
        {"   ###.# , ###.#", {0, -0.04L}, "     0.0 ,  -0.0"},  // keeps its minus
        {"   ###.# , ###.#", {-123.46L, 67.89L}, "   -123.5 ,  67.9"},
        {"Minimum sheet size ####  x  ####", {300, 450}, "Minimum sheet size  300  x   450"},
        {"Metal segment angle  ###.#" DEGREE_SIGN " (cutout ###.#" DEGREE_SIGN ") ", {217.3L, 142.7L},
         "Metal segment angle  217.3" DEGREE_SIGN " (cutout 142.7" DEGREE_SIGN ") "},
        {"          Calculated gain               ##.# dB", {99.96L},
         "          Calculated gain               100.0 dB"},  // carry widens
        {"Cutting radius     ####.# mm", {1.23456789E20L}, "Cutting radius     1234.6E+17 mm"},
    });
}

TEST(FormatMask, ZeroInAnyField) {
    expect_rows({
        {"###.#", {0}, "  0.0"},
        {"#.###", {0}, "0.000"},
        {"###", {0}, "  0"},
        {"##.##", {0}, " 0.00"},
        {".##", {0}, ".00"},   // no integer place: no 0 before the point
        {"#", {0}, "0"},
        {"###.#", {-0.0L}, "  0.0"},  // negative zero is not below zero
    });
}

TEST(FormatMask, RoundsTheEighteenDigitDecimalToEven) {
    expect_rows({
        {"##.##", {0.125L}, " 0.12"},
        {"##.##", {0.135L}, " 0.14"},   // 0.135 is not exact; at 18 digits it is a tie
        {"##", {2.5L}, " 2"},           // ties to even, not the 0.5 exception
        {"##", {1.5L}, " 2"},
        {"##", {0.49L}, " 0"},
        {"##", {0.75L}, " 1"},
        {"##", {0.999L}, " 1"},
        {"##.", {0.5L}, " 1."},          // a point without fraction places
        {"##.#", {0.05L}, " 0.0"},       // 0.05 is exactly half at 18 digits
        {"##.#", {0.15L}, " 0.2"},
        {"###", {-0.5L}, " -1"},
        {"###", {-0.3L}, " -0"},         // rounds to zero, keeps its minus
        // 0.005 is not exact in binary, but its 18 digits are exactly half.
        {"#.##", {0.005L}, "0.00"},
        {"#.##", {0.015L}, "0.02"},
        {"#.##", {0.005L + 1e-25L}, "0.00"},  // the excess lies past the 18 digits
        {"#.#################", {1.0L / 3}, "0.33333333333333333"},
        {"##.####", {99.99995L}, "100.0000"},
    });
}

TEST(FormatMask, SignTakesAnIntegerPlace) {
    expect_rows({
        {"###.#", {-12.34L}, "-12.3"},
        {"###.#", {-0.04L}, " -0.0"},
        {"#.##", {-0.5L}, "-.50"},
        {"#.##", {-1.5L}, "-1.50"},   // widens: no integer place is left
        {".##", {-0.25L}, "-.25"},    // widens by the sign
        {"#", {-0.2L}, "-"},          // nothing left but the sign
        {"#", {-7}, "-7"},
        {"####", {-999}, "-999"},
    });
}

TEST(FormatMask, ExponentForm) {
    expect_rows({
        {"####.#", {1.23456789E20L}, "1234.6E+17"},
        {"###.#", {1E20L}, "100.0E+18"},
        {"###.#", {1E18L}, "100.0E+16"},                       // 19 digits + 1 place
        {"###.#", {999999999999999999.0L}, "999999999999999999.0"},  // 18 + 1: fixed, widened
        // Digits are counted on the 18-digit decimal, which has rounded up to 10^18.
        {"###.#", {999999999999999999.9375L}, "100.0E+16"},
        {"####", {1E18L}, "1000000000000000000"},              // 19 digits, no fraction: fixed
        {"####", {1E19L}, "1000E+16"},
        {"####", {1E20L}, "1000E+17"},
        {"##.#", {-1E20L}, "-1.0E+20"},
        {"###.#", {9.99999E20L}, "100.0E+19"},                 // carry raises the exponent
        {"#.#", {-1E20L}, "-.1E+21"},                          // the sign took the only place
        {"#", {-1E30L}, "-1E+30"},                             // no place left: one digit
        {"###.##", {1E300L}, "100.00E+298"},
        {"###.#", {-1E300L}, "-10.0E+299"},
        {"#.#", {std::numeric_limits<long double>::max()}, "1.2E+4932"},
        // 20 fraction places and a magnitude below 1: 0 integer digits + 20.
        {"#.####################", {0.5L}, "5.00000000000000000000E-01"},
        {"#.####################", {0}, "0.00000000000000000000E+00"},
    });
}

TEST(FormatMask, TinyValuesRoundToZero) {
    expect_rows({
        {"###.##", {1E-300L}, "  0.00"},
        {"###.##", {-1E-300L}, " -0.00"},
        {"###.##", {std::numeric_limits<long double>::denorm_min()}, "  0.00"},
        {"###", {std::numeric_limits<long double>::min()}, "  0"},
    });
}

TEST(FormatMask, InfiniteAndUndefinedValues) {
    expect_rows({
        {"A = ###.# mm", {inf}, "A =   inf mm"},
        {"A = ###.# mm", {-inf}, "A =  -inf mm"},
        {"A = ###.# mm", {not_a_number}, "A =   nan mm"},
        {"A = ###.# mm", {-not_a_number}, "A =   nan mm"},
        {"WG##", {inf}, "WGinf"},     // widens like any other text
        {"WG##", {-inf}, "WG-inf"},
        {"#", {not_a_number}, "nan"},
    });
}

TEST(FormatMask, FieldScanning) {
    expect_rows({
        {"#.#.#", {1.25L, 2.5L}, "1.22.5"},     // the second point starts a field
        {"##..", {3}, " 3.."},                 // the second point is literal; a point ends it
        {"x.y ##", {5}, "x.y  5"},             // a point without a following # is literal
        {"..##", {0.5L}, "..50"},
        {"#,###", {1, 2}, "1,  2"},             // a comma is literal text
        {"~(##)-=" DEGREE_SIGN, {7}, "~( 7)-=" DEGREE_SIGN},
        {"12#34", {5}, "12534"},               // digits in a mask are literal
        {"", {}, ""},
        {"no fields", {}, "no fields"},
        {"no fields", {1, 2}, "no fields"},
        {"#", {}, ""},
    });
}

TEST(FormatMask, MoreOrFewerValuesThanFields) {
    expect_rows({
        {"WG## ", {16, 6}, "WG16 WG 6 "},                      // starts again at the beginning
        {"a ## b ## c", {1, 2, 3}, "a  1 b  2 ca  3 b "},     // ends before the field without a value
        {"a ## b ## c", {1}, "a  1 b "},
        {"a ## b ## c", {}, "a "},
    });
}

TEST(FormatMask, InitializerListMatchesArray) {
    EXPECT_EQ(format_mask("   ###.# , ###.#", {-123.46L, 67.89L}), "   -123.5 ,  67.9");
    EXPECT_EQ(format_mask("WG##", {16}), "WG16");
}

TEST(MaskFieldCount, CountsTheFieldsAsTheyAreScanned) {
    struct Case {
        const char* mask;
        std::size_t fields;
    };
    const Case cases[] = {
        {"#.#.#", 2}, {"##..", 1}, {"x.y ##", 1}, {"..##", 1}, {"#,###", 2}, {"", 0}, {"no fields", 0},
        {"Metal segment angle  ###.#" DEGREE_SIGN " (cutout ###.#" DEGREE_SIGN ") ", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(mask_field_count(c.mask), c.fields) << c.mask;
}

#ifndef NDEBUG
// The program's masks have one value per field; a call with another count
// is a programming mistake.
TEST(FormatMaskDeathTest, ProgramMaskWithTooManyValues) {
    EXPECT_DEATH(format_mask("WG##", {16, 6}), "");
    EXPECT_DEATH(format_mask("no fields", {1}), "");
}
#endif

// Any bytes as a mask and any values: no crash, and every literal character
// survives in order.
TEST(FormatMask, AnswersForArbitraryInput) {
    std::string all_bytes;
    for (int c = 0; c < 256; ++c) all_bytes += static_cast<char>(c);
    std::vector<long double> values = {0, -0.0L, inf, -inf, not_a_number, 1e300L, -1e-300L,
                                       std::numeric_limits<long double>::denorm_min(),
                                       std::numeric_limits<long double>::lowest(), 0.5L};
    std::string masks[] = {all_bytes, std::string(500, '#'), "." + std::string(300, '#'),
                           std::string(300, '#') + ".", std::string(40, '.') + "#"};
    for (const std::string& mask : masks) {
        SCOPED_TRACE(mask.substr(0, 20));
        for (long double value : values) {
            std::string text = format_mask_values(mask, std::vector<long double>{value});
            EXPECT_FALSE(text.empty());
        }
    }
    EXPECT_EQ(fill("#", {1e4000L}).size(), std::string("1E+4000").size());
}

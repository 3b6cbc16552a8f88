#include "text/user_lengths.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(UserLengths, InchesToTheThousandth) {
    struct Case {
        long double mm;
        const char* text;
    };
    const Case cases[] = {
        {25.4L,      "1.000"},
        {134.2L,     "5.283"},   // 5.28346...
        {1,          "0.039"},   // 0.03937...
        {0,          "0.000"},
        {-0.001L,    "0.000"},   // not "-0.000"
        {-25.4L,     "-1.000"},
        {12.7L,      "0.500"},
        {0.0253L,    "0.001"},   // 0.000996: up to the thousandth
        {2540000,    "100000.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(inches_text(c.mm), c.text);
        EXPECT_EQ(length_text(c.mm, LengthUnit::inch), c.text);
    }
}

TEST(UserLengths, MillimetresToTheTenth) {
    struct Case {
        long double mm;
        const char* text;
    };
    const Case cases[] = {
        {163.44L, "163.4"},
        {0.05L, "0.1"},
        {-0.04L, "0.0"},  // not "-0.0"
        {-12.25L, "-12.2"},  // printf's rounding of the binary value
        {std::numeric_limits<long double>::infinity(), "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(length_text(c.mm, LengthUnit::mm), c.text);
    }
    EXPECT_EQ(length_with_unit(163.44L, LengthUnit::mm), "163.4 mm");
    EXPECT_EQ(length_with_unit(163.44L, LengthUnit::inch), "6.435 in");
}

TEST(UserLengths, AnalysisLengthsInMetres) {
    EXPECT_EQ(length_or_none(0.0123, LengthUnit::mm), "12.3 mm");
    EXPECT_EQ(length_or_none(0.0254, LengthUnit::inch), "1.000 in");
    EXPECT_EQ(length_or_none(std::nullopt, LengthUnit::mm), "none");
    EXPECT_EQ(length_or_none(std::nan(""), LengthUnit::inch), "none");
    EXPECT_EQ(length_or_none(-std::numeric_limits<double>::infinity(), LengthUnit::mm), "none");
}

/*
 * Checks the millimetre to inch text at rounding, sign and size extremes, then the scale bar in
 * both units and through the same formatter.
 */
#include "workshop/inches.h"

#include <gtest/gtest.h>

TEST(Inches, ThreeDecimals) {
    struct Case {
        long double mm;
        const char* text;
    };
    // For -0.001 mm the quotient is about -0.00004, which printf alone would show with a minus
    // sign.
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
    }
}

TEST(Inches, ScaleBar) {
    EXPECT_EQ(scale_bar_length_mm(LengthUnit::mm), 100);
    EXPECT_NEAR(scale_bar_length_mm(LengthUnit::inch), 101.6L, 1e-15L);
    EXPECT_EQ(inches_text(scale_bar_length_mm(LengthUnit::inch)), "4.000");
}

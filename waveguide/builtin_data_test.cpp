#include "waveguide/builtin_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

struct LegendreValue {
    long double p;           // P40(x)
    long double derivative;  // P40'(x)
};

// P_n and its derivative by the three-term recurrence.
LegendreValue legendre(int n, long double x) {
    long double previous = 1, current = x;
    for (int j = 2; j <= n; ++j) {
        long double next = ((2 * j - 1) * x * current - (j - 1) * previous) / j;
        previous = current;
        current = next;
    }
    return {current, n * (x * current - previous) / (x * x - 1)};
}

struct GaussPoint {
    long double node;
    long double weight;
};

// The i-th positive node of the 40-point rule counted from the smallest
// (i = 1 to 20) and its weight, by Newton's iteration from the usual
// Chebyshev-like start; long double gives about 18 digits, and no value of
// the rule lies within 1e-13 of a nine-decimal rounding boundary.
GaussPoint gauss_legendre_point(int i) {
    const int n = 40;
    const int k = 21 - i;  // k = 1 is the largest node
    long double x = std::cos(std::numbers::pi_v<long double> * (k - 0.25L) / (n + 0.5L));
    for (int iteration = 0; iteration < 100; ++iteration) {
        LegendreValue v = legendre(n, x);
        long double dx = v.p / v.derivative;
        x -= dx;
        if (std::fabs(dx) < 1e-19L) break;
    }
    LegendreValue v = legendre(n, x);
    return {x, 2 / ((1 - x * x) * v.derivative * v.derivative)};
}

std::string nine_decimals(long double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9Lf", value);
    return text;
}

TEST(BuiltinDataList, GaussLegendreItemsAreTheRuleRoundedToNineDecimals) {
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        GaussPoint point = gauss_legendre_point(i);
        EXPECT_EQ(read_data_item(59 + 2 * i), nine_decimals(point.node));
        EXPECT_EQ(read_data_item(60 + 2 * i), nine_decimals(point.weight));
    }
}

TEST(BuiltinDataList, GaussLegendreNodesAscendAndWeightsSumToOne) {
    long double sum = 0;
    long double previous_node = 0;
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        // Texts of the form "0." and nine digits; read them with strtold here so
        // that this test does not depend on the console's parser.
        std::string node = read_data_item(59 + 2 * i), weight = read_data_item(60 + 2 * i);
        ASSERT_EQ(node.size(), 11u);
        ASSERT_EQ(weight.size(), 11u);
        EXPECT_EQ(node.substr(0, 2), "0.");
        EXPECT_EQ(weight.substr(0, 2), "0.");
        long double value = std::strtold(node.c_str(), nullptr);
        EXPECT_GT(value, previous_node);
        previous_node = value;
        sum += std::strtold(weight.c_str(), nullptr);
    }
    // Half the rule's weights integrate 1 over [0, 1]; twenty roundings of at
    // most 5e-10 each.
    EXPECT_NEAR(sum, 1.0L, 20 * 5e-10L);
}

TEST(BuiltinDataList, ItemsOutsideTheListAreEmpty) {
    for (int n : {0, 101, -1, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(read_data_item(n), "");
    }
}

TEST(BuiltinDataList, WaveguideItemsKeepTheirPublishedTexts) {
    struct Case {
        int item;
        const char* text;
    };
    // Row i is items 5(i-1)+1 to 5(i-1)+5: WG22's row starts at item 41, so
    // its broad dimension ".28" is item 42.
    const Case cases[] = {
        {1, "6"}, {4, "1.12"}, {5, "1.7"}, {26, "16"}, {27, "0.9"}, {35, "18.0"},
        {36, "20"}, {41, "22"}, {42, ".28"}, {43, ".14"}, {56, "28"}, {59, "90"}, {60, "140"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(read_data_item(c.item), c.text);
    }
}

}  // namespace

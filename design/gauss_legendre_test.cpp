#include "design/gauss_legendre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/arithmetic.h"
#include "text/number_text.h"

namespace {

// The table's nine-decimal texts, node and weight of each pair, smallest
// node first, as the program once read them at run time.
const char* const published_pairs[][2] = {
    {"0.038772418", "0.077505948"}, {"0.116084071", "0.077039818"}, {"0.192697581", "0.076110362"},
    {"0.268152185", "0.074723169"}, {"0.341994091", "0.072886582"}, {"0.413779204", "0.070611647"},
    {"0.483075802", "0.067912046"}, {"0.549467125", "0.064804013"}, {"0.612553890", "0.061306242"},
    {"0.671956685", "0.057439769"}, {"0.727318255", "0.053227847"}, {"0.778305651", "0.048695808"},
    {"0.824612231", "0.043870908"}, {"0.865959503", "0.038782168"}, {"0.902098807", "0.033460195"},
    {"0.932812808", "0.027937007"}, {"0.957916819", "0.022245849"}, {"0.977259950", "0.016421058"},
    {"0.990726239", "0.010498285"}, {"0.998237710", "0.004521277"},
};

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

struct ReferencePoint {
    long double node;
    long double weight;
};

// The i-th positive node of the 40-point rule counted from the smallest
// (i = 0 to 19) and its weight, by Newton's iteration from the usual
// cosine start; long double gives about 18 digits, and no value of the rule
// lies within 1e-13 of a nine-decimal rounding boundary.
ReferencePoint reference_point(int i) {
    const int n = 40;
    const int k = 20 - i;  // k = 1 is the largest node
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

TEST(GaussLegendreTable, EachValueIsWhatItsNineDecimalTextReadsAs) {
    static_assert(std::size(published_pairs) == gauss_legendre_40.size());
    for (std::size_t i = 0; i < gauss_legendre_40.size(); ++i) {
        SCOPED_TRACE("pair " + std::to_string(i + 1));
        EXPECT_EQ(gauss_legendre_40[i].node, store(parse_number(published_pairs[i][0])));
        EXPECT_EQ(gauss_legendre_40[i].weight, store(parse_number(published_pairs[i][1])));
    }
}

TEST(GaussLegendreTable, TextsAreTheRuleRoundedToNineDecimals) {
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i + 1));
        const ReferencePoint point = reference_point(i);
        EXPECT_EQ(published_pairs[i][0], nine_decimals(point.node));
        EXPECT_EQ(published_pairs[i][1], nine_decimals(point.weight));
    }
    EXPECT_NEAR(static_cast<double>(reference_point(0).node), 0.038772417506050821933, 1e-18);
}

TEST(GaussLegendreTable, HalfTheWeightsSumToOne) {
    // Half the rule's weights integrate 1 over [0, 1]: the exact rule's sum
    // is 1 to long double precision, the nine-decimal texts' within twenty
    // roundings of at most 5e-10 each.
    long double exact = 0, rounded = 0;
    for (int i = 0; i < 20; ++i) {
        exact += reference_point(i).weight;
        rounded += std::strtold(published_pairs[i][1], nullptr);
    }
    EXPECT_NEAR(exact, 1.0L, 1e-15L);
    EXPECT_NEAR(rounded, 1.0L, 20 * 5e-10L);
}

}  // namespace

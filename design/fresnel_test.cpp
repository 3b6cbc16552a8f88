#include "design/fresnel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/arithmetic.h"

namespace {

// The 40-point Gauss-Legendre rule computed here, independently of the data
// list: Newton's iteration on P40 from the usual cosine first guess, in long
// double, then each value rounded to nine decimals as the list holds it.
struct ReferenceRule {
    long double node[21] = {};
    long double weight[21] = {};
};

// P40 and its derivative at x by the three-term recurrence.
void legendre_40(long double x, long double& p, long double& dp) {
    long double p0 = 1, p1 = x;
    for (int k = 2; k <= 40; ++k) {
        long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
    }
    p = p1;
    dp = 40 * (x * p1 - p0) / (x * x - 1);
}

long double round_to_nine_decimals(long double v) { return std::round(v * 1e9L) / 1e9L; }

ReferenceRule make_reference_rule() {
    ReferenceRule rule;
    const long double pi = 3.141592653589793238462643383279502884L;
    // Root k (k = 1..20) counted from +1 downwards; store smallest first.
    for (int k = 1; k <= 20; ++k) {
        long double x = std::cos(pi * (k - 0.25L) / 40.5L);
        long double p = 0, dp = 1;
        for (int step = 0; step < 100; ++step) {
            legendre_40(x, p, dp);
            long double dx = p / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-19L) break;
        }
        legendre_40(x, p, dp);
        int i = 21 - k;
        rule.node[i] = x;
        rule.weight[i] = 2 / ((1 - x * x) * dp * dp);
    }
    return rule;
}

const ReferenceRule& reference_rule() {
    static const ReferenceRule rule = make_reference_rule();
    return rule;
}

// A record whose table holds the reference rule as the program stores it:
// the nine-decimal values rounded to single precision.
HornDesign design_with_reference_table() {
    HornDesign design = make_horn_design();
    for (int i = 1; i <= 20; ++i) {
        design.gl_nodes[i] = store(round_to_nine_decimals(reference_rule().node[i]));
        design.gl_weights[i] = store(round_to_nine_decimals(reference_rule().weight[i]));
    }
    return design;
}

HornDesign design_with_loaded_table() {
    HornDesign design = make_horn_design();
    load_gauss_legendre(design);
    return design;
}

// C and S by their power series, in long double with the true pi:
// C(x) = sum (-1)^n (pi/2)^(2n) x^(4n+1) / ((2n)! (4n+1)),
// S(x) = sum (-1)^n (pi/2)^(2n+1) x^(4n+3) / ((2n+1)! (4n+3)).
// For |x| <= 2 the terms peak near 1e2 and fall below 1e-22 by n = 40, so
// the cancellation costs at most a few units of 1e-17.
void fresnel_series(long double x, long double& c, long double& s) {
    const long double half_pi = 1.570796326794896619231321691639751442L;
    c = 0;
    s = 0;
    long double term = x;  // (pi/2)^m x^(2m+1) / m!, m = 0, 1, 2, ...
    for (int m = 0; m < 120; ++m) {
        long double signed_term = (m / 2) % 2 == 0 ? term : -term;
        if (m % 2 == 0)
            c += signed_term / (2 * m + 1);
        else
            s += signed_term / (2 * m + 1);
        term *= half_pi * x * x / (m + 1);
    }
}

}  // namespace

TEST(GaussLegendreReference, IsAQuadratureRule) {
    // The weights of a rule on [-1, 1] sum to 2; the nodes are increasing.
    long double sum = 0;
    for (int i = 1; i <= 20; ++i) sum += 2 * reference_rule().weight[i];
    EXPECT_NEAR(static_cast<double>(sum), 2.0, 1e-15);
    for (int i = 2; i <= 20; ++i) EXPECT_LT(reference_rule().node[i - 1], reference_rule().node[i]);
    EXPECT_NEAR(static_cast<double>(reference_rule().node[1]), 0.038772417506050821933, 1e-18);
}

TEST(LoadGaussLegendre, ReadsItemsSixtyOneToHundred) {
    HornDesign loaded = design_with_loaded_table();
    HornDesign reference = design_with_reference_table();
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        EXPECT_EQ(loaded.gl_nodes[i], reference.gl_nodes[i]);
        EXPECT_EQ(loaded.gl_weights[i], reference.gl_weights[i]);
    }
    EXPECT_EQ(loaded.gl_nodes[0], 0.0f);  // element 0 is unused
}

TEST(LoadGaussLegendre, SecondLoadLeavesTheTableUnchanged) {
    HornDesign design = design_with_loaded_table();
    HornDesign again = design;
    load_gauss_legendre(again);
    EXPECT_EQ(design.gl_nodes, again.gl_nodes);
    EXPECT_EQ(design.gl_weights, again.gl_weights);
}

namespace {

struct FresnelCase {
    float x;
    double c;
    double s;
};

// The six-decimal values of the worked examples; the odd extension for -1.
constexpr FresnelCase worked_examples[] = {
    {0.0f, 0.0, 0.0},
    {0.5f, 0.492344, 0.064732},
    {1.0f, 0.779893, 0.438259},
    {2.0f, 0.488253, 0.343416},
    {-1.0f, -0.779893, -0.438259},
};

void expect_worked_examples(const HornDesign& design) {
    for (const FresnelCase& row : worked_examples) {
        SCOPED_TRACE("x = " + std::to_string(row.x));
        FresnelPair pair = fresnel_integrals(design, row.x);
        // Equal when rounded to six decimals.
        EXPECT_NEAR(pair.c, row.c, 5e-7);
        EXPECT_NEAR(pair.s, row.s, 5e-7);
    }
}

void expect_close_to_series(const HornDesign& design) {
    for (int k = -200; k <= 200; ++k) {
        float x = store(Real(k) / 100);
        long double c = 0, s = 0;
        fresnel_series(x, c, s);
        FresnelPair pair = fresnel_integrals(design, x);
        SCOPED_TRACE("x = " + std::to_string(x));
        EXPECT_NEAR(pair.c, static_cast<double>(c), 1e-6);
        EXPECT_NEAR(pair.s, static_cast<double>(s), 1e-6);
    }
}

}  // namespace

TEST(FresnelIntegrals, WorkedExamplesWithTheReferenceTable) {
    expect_worked_examples(design_with_reference_table());
}

TEST(FresnelIntegrals, WorkedExamplesWithTheLoadedTable) {
    expect_worked_examples(design_with_loaded_table());
}

TEST(FresnelIntegrals, AgreesWithThePowerSeriesUpToTwo) {
    expect_close_to_series(design_with_reference_table());
    expect_close_to_series(design_with_loaded_table());
}

TEST(FresnelIntegrals, NegativeLimitGivesTheOddExtension) {
    HornDesign design = design_with_reference_table();
    for (float x : {0.25f, 0.8165f, 1.0f, 1.633f, 2.0f}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        FresnelPair plus = fresnel_integrals(design, x);
        FresnelPair minus = fresnel_integrals(design, -x);
        // h -> -h mirrors every abscissa, so every phase and sum is the same
        // up to the final sign: exactly odd.
        EXPECT_EQ(minus.c, -plus.c);
        EXPECT_EQ(minus.s, -plus.s);
    }
}

TEST(FresnelIntegrals, EmptyTableGivesZero) {
    // Without a loaded table every weight is 0: the rule sums nothing.
    HornDesign design = make_horn_design();
    FresnelPair pair = fresnel_integrals(design, 1.0f);
    EXPECT_EQ(pair.c, 0.0f);
    EXPECT_EQ(pair.s, 0.0f);
}

#include "design/fresnel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/arithmetic.h"

namespace {

// C and S by their power series, in long double with the true pi:
// C(x) = sum (-1)^n (pi/2)^(2n) x^(4n+1) / ((2n)! (4n+1)),
// S(x) = sum (-1)^n (pi/2)^(2n+1) x^(4n+3) / ((2n+1)! (4n+3)).
// For |x| <= 2 the terms peak near 1e2 and fall below 1e-22 by n = 40, so
// the cancellation costs at most a few units of 1e-17.
void fresnel_series(long double x, long double& c, long double& s) {
    const long double true_half_pi = 1.570796326794896619231321691639751442L;
    c = 0;
    s = 0;
    long double term = x;  // (pi/2)^m x^(2m+1) / m!, m = 0, 1, 2, ...
    for (int m = 0; m < 120; ++m) {
        long double signed_term = (m / 2) % 2 == 0 ? term : -term;
        if (m % 2 == 0)
            c += signed_term / (2 * m + 1);
        else
            s += signed_term / (2 * m + 1);
        term *= true_half_pi * x * x / (m + 1);
    }
}

}  // namespace

TEST(FresnelIntegrals, SixDecimalValues) {
    struct FresnelCase {
        float x;
        double c;
        double s;
    };
    // Published six-decimal values; the odd extension for -1.
    const FresnelCase cases[] = {
        {0.0f, 0.0, 0.0},
        {0.5f, 0.492344, 0.064732},
        {1.0f, 0.779893, 0.438259},
        {2.0f, 0.488253, 0.343416},
        {-1.0f, -0.779893, -0.438259},
    };
    for (const FresnelCase& row : cases) {
        SCOPED_TRACE("x = " + std::to_string(row.x));
        FresnelPair pair = fresnel_integrals(row.x);
        // Equal when rounded to six decimals.
        EXPECT_NEAR(pair.c, row.c, 5e-7);
        EXPECT_NEAR(pair.s, row.s, 5e-7);
    }
}

TEST(FresnelIntegrals, AgreesWithThePowerSeriesUpToTwo) {
    for (int k = -200; k <= 200; ++k) {
        float x = store(Real(k) / 100);
        long double c = 0, s = 0;
        fresnel_series(x, c, s);
        FresnelPair pair = fresnel_integrals(x);
        SCOPED_TRACE("x = " + std::to_string(x));
        EXPECT_NEAR(pair.c, static_cast<double>(c), 1e-6);
        EXPECT_NEAR(pair.s, static_cast<double>(s), 1e-6);
    }
}

TEST(FresnelIntegrals, NegativeLimitGivesTheOddExtension) {
    for (float x : {0.25f, 0.8165f, 1.0f, 1.633f, 2.0f}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        FresnelPair plus = fresnel_integrals(x);
        FresnelPair minus = fresnel_integrals(-x);
        // h -> -h mirrors every abscissa, so every phase and sum is the same
        // up to the final sign: exactly odd.
        EXPECT_EQ(minus.c, -plus.c);
        EXPECT_EQ(minus.s, -plus.s);
    }
}

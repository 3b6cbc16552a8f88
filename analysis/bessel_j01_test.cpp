#include "analysis/bessel_j01.h"

#include "analysis/aperture_fields.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    double x, j0, j1;
};

// From an independent 30-digit evaluation; the rows straddle the table's
// points and its end at 32, where the asymptotic expansion takes over.
constexpr Case published[] = {
    {0, 1.0, 0.0},
    {0.1, 0.997501562066040032, 0.049937526036242000321},
    {0.125, 0.99609756304198520462, 0.062378009134494681094},
    {1, 0.76519768655796655145, 0.44005058574493351596},
    {2.404825557695773, -6.1087652597367303971e-17, 0.51914749728946676274},  // first zero of J0
    {3.8317059702075125, -0.4027593957025529721, -6.1498073569949060914e-17},  // first zero of J1
    {5.5, -0.006843869417819196824, -0.34143821542904335018},
    {11.875, 0.019311602693579627922, -0.23002049566120000591},
    {12.125, 0.075032617562595652703, -0.21349711221176436681},
    {20, 0.16702466434058315473, 0.066833124175850045579},
    {31.875, 0.13367879330870874791, -0.043734019143847204864},
    {31.999, 0.13805235126683103588, -0.026727927258506859307},
    {32, 0.13807900974655592376, -0.026589028475905284643},
    {32.125, 0.14031159196211115683, -0.0090971796413655348152},
    {50, 0.055812327669251815005, -0.097511828125175137661},
    {100, 0.019985850304223122424, -0.077145352014112158033},
    {1000, 0.024786686152420174561, 0.0047283119070895239176},
};

}  // namespace

TEST(BesselJ01, PublishedValues) {
    for (const Case& row : published) {
        SCOPED_TRACE(row.x);
        const BesselJ01 j = bessel_j01(row.x);
        EXPECT_NEAR(j.j0, row.j0, 3e-16);
        EXPECT_NEAR(j.j1, row.j1, 3e-16);
    }
}

// The standard library's own values lose accuracy as x grows (against
// 30-digit values: 1e-15 at 30, 2e-14 at 160, 5e-14 at 230), so a dense sweep
// to 200 with a bound of 5e-14 finds any table row or expansion term gone
// wrong without tripping over the library's own error.
TEST(BesselJ01, AgreesWithTheStandardLibraryEverywhere) {
    for (double x = 0; x < 200; x += 0.0123) {
        SCOPED_TRACE(x);
        const BesselJ01 j = bessel_j01(x);
        EXPECT_NEAR(j.j0, std::cyl_bessel_j(0.0, x), 5e-14);
        EXPECT_NEAR(j.j1, std::cyl_bessel_j(1.0, x), 5e-14);
        EXPECT_NEAR(bessel_j2(x, j), std::cyl_bessel_j(2.0, x), 5e-14);
    }
}

// Near 0, 2 J1/x - J0 cancels to x^2/8: the error stays absolute, 4e-16,
// which is what the radiation integrals need.
TEST(BesselJ01, J2NearZero) {
    EXPECT_EQ(bessel_j2(0, bessel_j01(0)), 0);
    for (double x : {1e-8, 1e-5, 1e-4, 1e-3, 1e-2}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(bessel_j2(x, bessel_j01(x)), x * x / 8 - x * x * x * x / 96 + x * x * x * x * x * x / 3072, 4e-16);
    }
}

// p'11 is the first zero of J1' = J0 - J1/x.
TEST(BesselJ01, Te11RootIsTheFirstZeroOfJ1Prime) {
    const BesselJ01 j = bessel_j01(te11_root);
    EXPECT_NEAR(j.j0 - j.j1 / te11_root, 0.0, 2e-16);
}

#include "analysis/fresnel_cs.h"

#include "analysis/composite_gauss_legendre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Case {
    long double x, c, s;
};

// C(x), S(x) from an independent 30-digit evaluation, rounded to 20 digits.
constexpr Case published[] = {
    {0.1L, 0.09999753262708506805L, 0.00052358954761221059949L},
    {0.5L, 0.49234422587144639288L, 0.064732432859999277611L},
    {1.0L, 0.77989340037682282947L, 0.43825914739035476608L},
    {1.5L, 0.44526117603982153506L, 0.69750496008209301308L},
    {2.0L, 0.4882534060753407545L, 0.3434156783636982422L},
    {2.5L, 0.45741300964177704525L, 0.61918175581959293611L},  // last point of the series
    {3.0L, 0.60572078929768562956L, 0.4963129989673750361L},
    {3.5L, 0.53257243502800084533L, 0.4152480119724375239L},
    {4.0L, 0.49842603303817761553L, 0.42051575424692842445L},
    {4.5L, 0.52602591505353874137L, 0.43427297504870358947L},
    {5.0L, 0.5636311887040122311L, 0.49919138191711688675L},
    {7.5L, 0.51601825015233634634L, 0.46070123294683061084L},
    {10.0L, 0.49989869420551572361L, 0.4681699785848822404L},
    {20.0L, 0.49998733497234438819L, 0.48408453592595389271L},
    {100.0L, 0.49999989867881789756L, 0.49681690114783755327L},
};

}  // namespace

TEST(FresnelCS, PublishedValues) {
    for (const Case& row : published) {
        SCOPED_TRACE(static_cast<double>(row.x));
        const FresnelCS f = fresnel_cs(row.x);
        EXPECT_NEAR(static_cast<double>(f.c), static_cast<double>(row.c), 1e-16);
        EXPECT_NEAR(static_cast<double>(f.s), static_cast<double>(row.s), 1e-16);
    }
}

TEST(FresnelCS, ZeroAndOddExtension) {
    EXPECT_EQ(fresnel_cs(0).c, 0);
    EXPECT_EQ(fresnel_cs(0).s, 0);
    for (long double x : {0.3L, 2.5L, 2.6L, 17.0L}) {
        EXPECT_EQ(fresnel_cs(-x).c, -fresnel_cs(x).c);
        EXPECT_EQ(fresnel_cs(-x).s, -fresnel_cs(x).s);
    }
}

// Against direct quadrature of the definition, a third method, every 0.05 up
// to 12: covers both methods and the switch between them at 2.5. The
// quadrature in double is itself good to about 1e-14 there (its cosines of
// phases up to 230 rad carry the phase's rounding).
TEST(FresnelCS, AgreesWithQuadratureOfTheDefinition) {
    const double half_pi = std::numbers::pi / 2;
    for (int i = 1; i <= 240; ++i) {
        const double x = 0.05 * i;
        SCOPED_TRACE(x);
        double c = 0, s = 0;
        for (const QuadratureNode& node : composite_gauss_legendre(0.0, x, panels_for_phase(half_pi * x * x, 2))) {
            c += node.weight * std::cos(half_pi * node.x * node.x);
            s += node.weight * std::sin(half_pi * node.x * node.x);
        }
        const FresnelCS f = fresnel_cs(x);
        EXPECT_NEAR(static_cast<double>(f.c), c, 2e-14);
        EXPECT_NEAR(static_cast<double>(f.s), s, 2e-14);
    }
}

// Either side of the switch the two methods meet to within their own error
// (the slope times the step is 2e-19 here).
TEST(FresnelCS, ContinuousWhereTheMethodChanges) {
    const long double below = 2.5L, above = std::nextafter(2.5L, 3.0L);
    EXPECT_NEAR(static_cast<double>(fresnel_cs(above).c - fresnel_cs(below).c), 0.0, 5e-17);
    EXPECT_NEAR(static_cast<double>(fresnel_cs(above).s - fresnel_cs(below).s), 0.0, 5e-17);
}

// A&S 7.3.9-7.3.10 with the leading terms of f and g: C(x) ~ 1/2 + sin(pi x^2/2)
// / (pi x), S(x) ~ 1/2 - cos(pi x^2/2) / (pi x), error of order 1/x^3.
TEST(FresnelCS, LargeArgumentAsymptote) {
    const long double x = 1000.5L;
    const long double phase = std::numbers::pi_v<long double> * x * x / 2;
    const FresnelCS f = fresnel_cs(x);
    EXPECT_NEAR(static_cast<double>(f.c), static_cast<double>(0.5L + std::sin(phase) / (std::numbers::pi_v<long double> * x)), 1e-9);
    EXPECT_NEAR(static_cast<double>(f.s), static_cast<double>(0.5L - std::cos(phase) / (std::numbers::pi_v<long double> * x)), 1e-9);
}

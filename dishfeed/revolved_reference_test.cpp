#include "dishfeed/revolved_reference.h"

#include <cmath>

#include "dishfeed/revolved_feed.h"

#include <gtest/gtest.h>

namespace {

constexpr double c = 299792458.0;

// The interpolation goes through its points, keeps a straight line
// straight, and does not overshoot a step (a natural spline rings there).
TEST(RevolvedReference, TheInterpolationIsMonotoneAndExactAtItsPoints) {
    const double x[] = {0.3, 0.35, 0.4, 0.45, 0.5, 0.6};
    const double line[] = {1, 2, 3, 4, 5, 7};
    const double step[] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(monotone_cubic(x, step, 6, x[i]), step[i], 1e-12);
    for (double at = 0.3; at <= 0.6; at += 0.01) {
        EXPECT_NEAR(monotone_cubic(x, line, 6, at), 1 + (at - 0.3) / 0.05, 1e-9) << at;
        const double v = monotone_cubic(x, step, 6, at);
        EXPECT_GE(v, -1e-12) << at;
        EXPECT_LE(v, 1 + 1e-12) << at;
    }
}

// Each stored point is given back at its own dish: its dimensions, its
// factors and, by the flat-field correction, its own blockage. Between
// points the figures lie between their neighbours' (monotone pieces), and
// the same f/D at another frequency with the dish as many wavelengths
// across gives the same efficiency on a horn scaled with the wavelength.
TEST(RevolvedReference, ThePointsComeBackAndScaleWithTheWavelength) {
    ASSERT_GT(revolved_reference_point_count, 0);
    for (int i = 0; i < revolved_reference_point_count; ++i) {
        const RevolvedReferencePoint& p = revolved_reference_points[i];
        const double f = p.frequency_ghz * 1e9, d = p.dish_diameter_mm / 1000;
        const std::optional<ReferenceFeed> r = revolved_reference_feed(p.kind, f, prime_focus_dish(d, p.f_over_d * d));
        ASSERT_TRUE(r) << i;
        EXPECT_NEAR(r->efficiency.aperture, p.efficiency, 2e-5) << i;
        EXPECT_NEAR(r->efficiency.blockage, p.blockage, 2e-6) << i;
        const std::vector<double> x = revolved_feed_dimensions(r->horn);
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(x[j] / (c / f), p.dimensions_wavelengths[j], 1e-9) << i;
        // At 24 GHz, the dish as many wavelengths across.
        const double scale = f / 24e9;
        const std::optional<ReferenceFeed> at24 =
            revolved_reference_feed(p.kind, 24e9, prime_focus_dish(d * scale, p.f_over_d * d * scale));
        ASSERT_TRUE(at24) << i;
        EXPECT_NEAR(at24->efficiency.aperture, r->efficiency.aperture, 1e-9) << i;
        EXPECT_NEAR(at24->horn.mouth_diameter_m, r->horn.mouth_diameter_m * scale, 1e-12) << i;
        if (i + 1 < revolved_reference_point_count && revolved_reference_points[i + 1].kind == p.kind) {
            const RevolvedReferencePoint& q = revolved_reference_points[i + 1];
            const double mid = (p.f_over_d + q.f_over_d) / 2;
            const std::optional<ReferenceFeed> m = revolved_reference_feed(p.kind, f, prime_focus_dish(d, mid * d));
            ASSERT_TRUE(m) << i;
            EXPECT_GE(m->efficiency.spillover, std::min(p.spillover, q.spillover) - 1e-12) << i;
            EXPECT_LE(m->efficiency.spillover, std::max(p.spillover, q.spillover) + 1e-12) << i;
        }
    }
}

// Where the reference is offered: its kinds' f/D span on a prime-focus
// dish large enough that the feed's shadow stays a small cone; a larger
// dish blocks less of its aperture. The uncertainty is the held-out
// scatter, some hundredths of a dB, never zero.
TEST(RevolvedReference, ItIsOfferedOnlyWithinItsSpan) {
    for (RevolvedFeed kind : {RevolvedFeed::dual_mode, RevolvedFeed::choke}) {
        const std::optional<ReferenceSpan> span = revolved_reference_span(kind);
        ASSERT_TRUE(span);
        EXPECT_LE(span->low, 0.3 + 1e-9);
        EXPECT_GE(span->high, 0.6 - 1e-9);
        const double f = 10.368e9, d = 0.6;
        EXPECT_FALSE(revolved_reference_feed(kind, f, prime_focus_dish(d, (span->low - 0.01) * d)));
        EXPECT_FALSE(revolved_reference_feed(kind, f, prime_focus_dish(d, (span->high + 0.01) * d)));
        EXPECT_FALSE(revolved_reference_feed(kind, f, offset_dish(0.6, 0.55, 0.45)));
        EXPECT_FALSE(revolved_reference_feed(kind, f, prime_focus_dish(0.1, 0.035)));  // 3.5 wavelengths across
        const std::optional<ReferenceFeed> small = revolved_reference_feed(kind, f, prime_focus_dish(0.35, 0.35 * 0.35));
        const std::optional<ReferenceFeed> large = revolved_reference_feed(kind, f, prime_focus_dish(2.4, 2.4 * 0.35));
        ASSERT_TRUE(small && large);
        EXPECT_LT(small->efficiency.blockage, large->efficiency.blockage);
        EXPECT_NEAR(small->efficiency.spillover, large->efficiency.spillover, 1e-12);
        const double u = revolved_reference_uncertainty_db(kind);
        EXPECT_GT(u, 0);
        EXPECT_LT(u, 0.5);
    }
}

}  // namespace

// The dish's efficiencies against the closed forms of ideal feeds, and the
// dish's angles worked by hand.
#include "dishfeed/dish_efficiency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dishfeed/dish_geometry.h"

namespace {

constexpr double pi = M_PI;
constexpr double degree = pi / 180;

// The feed of power pattern cos^n theta in the forward half-space, the same
// in both planes, in phase: a field of cos^(n/2).
FeedPattern cos_feed(double n) {
    FeedPattern p;
    p.step_rad = 0.05 * degree;
    for (int i = 0; i <= 3600; ++i) {
        const double theta = i * p.step_rad;
        const double field = theta < pi / 2 ? std::pow(std::cos(theta), n / 2) : 0.0;
        p.e_plane.push_back(field);
        p.h_plane.push_back(field);
    }
    return p;
}

// Balanis, Antenna Theory, 3rd ed., eq. 15-51b for n = 2: eta = 24
// {sin^2(t/2) + ln cos(t/2)}^2 cot^2(t/2), t the edge half-angle; its
// greatest value, about 0.83, near 66 degrees, where the edge taper (with
// the space loss) lies near -10 dB.
TEST(DishEfficiency, TheCosSquaredFeedAgainstItsClosedForm) {
    const FeedPattern feed = cos_feed(2);
    double best = 0, best_angle = 0;
    for (double t_deg = 20; t_deg <= 89; t_deg += 1) {
        SCOPED_TRACE(t_deg);
        const double t = t_deg * degree;
        const double s = std::sin(t / 2), closed =
            24 * std::pow(s * s + std::log(std::cos(t / 2)), 2) / std::pow(std::tan(t / 2), 2);
        const DishEfficiency e = dish_efficiency(feed, t, 0);
        EXPECT_NEAR(e.aperture, closed, 2e-4);
        EXPECT_NEAR(e.phase, 1, 1e-12);
        EXPECT_NEAR(e.polarisation, 1, 1e-12);
        EXPECT_NEAR(e.spillover * e.illumination, e.aperture, 1e-12);
        if (e.aperture > best) best = e.aperture, best_angle = t_deg;
    }
    EXPECT_NEAR(best, 0.829, 0.002);
    EXPECT_NEAR(best_angle, 66, 1.5);
    const DishEfficiency at_best = dish_efficiency(feed, best_angle * degree, 0);
    EXPECT_NEAR(at_best.edge_taper_e_db, -10.5, 1.5);
    EXPECT_NEAR(at_best.edge_taper_h_db, at_best.edge_taper_e_db, 1e-12);
}

// Spillover of cos^n: 1 - cos^(n+1)(t) in closed form; the feed pattern's
// phase centre moved off the focus by a wavelength loses phase efficiency,
// and a feed whose E- and H-planes differ has a cross-polar loss.
TEST(DishEfficiency, SpilloverPhaseAndCrossPolarLoss) {
    for (double n : {2.0, 6.0, 12.0}) {
        const DishEfficiency e = dish_efficiency(cos_feed(n), 50 * degree, 0);
        EXPECT_NEAR(e.spillover, 1 - std::pow(std::cos(50 * degree), n + 1), 1e-5) << n;
    }
    const double lambda = 0.03;
    const FeedPattern feed = cos_feed(6);
    const DishEfficiency on_focus = dish_efficiency(feed, 50 * degree, 0);
    const DishEfficiency off_focus = dish_efficiency(shifted(feed, lambda, lambda), 50 * degree, 0);
    EXPECT_NEAR(on_focus.phase, 1, 1e-12);
    EXPECT_LT(off_focus.phase, 0.9);
    EXPECT_NEAR(off_focus.spillover, on_focus.spillover, 1e-12);
    // A feed with no H-plane field at all: co- and cross-polar parts equal,
    // half the power lost to the cross-polar part.
    FeedPattern one_plane = feed;
    for (auto& value : one_plane.h_plane) value = 0;
    EXPECT_NEAR(dish_efficiency(one_plane, 50 * degree, 0).polarisation, 0.5, 1e-12);
}

// A blocked centre of a tenth of the dish's radius, under a uniform aperture
// (the feed G = 1 / cos^2(theta/2) to the rim): C is that disc's share of the
// aperture, 0.01, and the blockage (1 - C)^2.
TEST(DishEfficiency, BlockageOfTheCentre) {
    FeedPattern uniform;
    uniform.step_rad = 0.05 * degree;
    for (int i = 0; i <= 3600; ++i) {
        const double theta = i * uniform.step_rad;
        uniform.e_plane.push_back(theta < pi / 2 ? 1 / std::pow(std::cos(theta / 2), 2) : 0.0);
        uniform.h_plane.push_back(uniform.e_plane.back());
    }
    const double t = 60 * degree, tb = 2 * std::atan(0.1 * std::tan(t / 2));
    const DishEfficiency e = dish_efficiency(uniform, t, tb);
    EXPECT_NEAR(e.blockage, std::pow(1 - 0.01, 2), 1e-4);
    EXPECT_NEAR(e.illumination, 1, 1e-4);
}

// A 60 cm prime-focus dish at f/D 0.4 subtends 64.0 degrees; a 60 x 55 cm
// offset dish of 45 cm focal length: the projected aperture's centre 39.2
// cm off the axis, its edges at 14.8 and 73.0 degrees, the feed tilted 43.9
// degrees and the rim 29.1 degrees about its axis.
TEST(DishGeometry, PrimeFocusAndOffsetWorkedByHand) {
    const DishGeometry prime = prime_focus_dish(0.6, 0.24);
    EXPECT_NEAR(prime.edge_half_angle_rad / degree, 64.01, 0.01);
    EXPECT_NEAR(equivalent_f_over_d(prime.edge_half_angle_rad), 0.4, 1e-12);
    const DishGeometry offset = offset_dish(0.60, 0.55, 0.45);
    ASSERT_TRUE(offset.failure.empty()) << offset.failure;
    EXPECT_NEAR(offset.offset_m, 2 * 0.45 * std::sqrt(0.36 - 0.3025) / 0.55, 1e-12);
    EXPECT_NEAR(offset.offset_m, 0.392, 0.001);
    EXPECT_NEAR(offset.lower_edge_rad / degree, 2 * std::atan((0.3924 - 0.275) / 0.9) / degree, 0.05);
    EXPECT_NEAR(offset.feed_tilt_rad, (offset.lower_edge_rad + offset.upper_edge_rad) / 2, 1e-15);
    EXPECT_GT(offset.edge_half_angle_rad / degree, 28);
    EXPECT_LT(offset.edge_half_angle_rad / degree, 30);
    EXPECT_FALSE(offset_dish(0.5, 0.55, 0.45).failure.empty());
    EXPECT_FALSE(prime_focus_dish(0.6, 0).failure.empty());
    // A focal length typed as the f/D (0.4 m on a 600 mm dish: 179.7 degrees
    // of half-angle), or an f/D beyond what dishes have, is no dish.
    for (const double focal : {0.0004, 0.06, 0.119, 0.901, 3.0}) EXPECT_FALSE(prime_focus_dish(0.6, focal).failure.empty()) << focal;
    for (const double focal : {0.12, 0.24, 0.9}) EXPECT_TRUE(prime_focus_dish(0.6, focal).failure.empty()) << focal;
    EXPECT_NEAR(dish_gain_db(prime, 0.7, 0.0289), 10 * std::log10(0.7 * std::pow(pi * 0.6 / 0.0289, 2)), 1e-12);
}

}  // namespace

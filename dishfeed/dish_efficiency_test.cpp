// The dish's efficiencies against the closed forms of ideal feeds, and the
// dish's angles worked by hand.
#include "dishfeed/dish_efficiency.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A feed of different E- and H-plane patterns, E cos^(e/2), H cos^(h/2)
// in field, in phase, sampled at `step_deg` from 0 to 180 degrees.
FeedPattern two_plane_feed(double e, double h, double step_deg) {
    FeedPattern p;
    p.step_rad = step_deg * degree;
    const int n = static_cast<int>(std::lround(180 / step_deg));
    for (int i = 0; i <= n; ++i) {
        const double theta = i * p.step_rad, c = std::cos(theta);
        p.e_plane.push_back(theta < pi / 2 ? std::pow(c, e / 2) : 0.0);
        p.h_plane.push_back(theta < pi / 2 ? std::pow(c, h / 2) : 0.0);
    }
    return p;
}

// With no offset and no tilt the offset dish's integral is the prime-focus
// dish's (without its blockage), factor by factor, for a feed whose planes
// differ and one off its phase centre.
TEST(OffsetDishEfficiency, WithNoOffsetItIsThePrimeFocusDishs) {
    for (const double t_deg : {30.0, 64.0}) {
        const DishGeometry prime = prime_focus_dish(0.6, 0.6 / (4 * std::tan(t_deg * degree / 2)));
        DishGeometry symmetric = prime;
        symmetric.offset = true;
        for (const FeedPattern& feed : {two_plane_feed(6, 10, 1), shifted(two_plane_feed(12, 8, 1), 0.01, 0.03)}) {
            SCOPED_TRACE(t_deg);
            const OffsetDishModel model = offset_dish_model(symmetric, feed.step_rad, feed.e_plane.size());
            const DishEfficiency e = offset_dish_efficiency(feed, model), expected = dish_efficiency(feed, prime.edge_half_angle_rad, 0);
            EXPECT_NEAR(e.aperture, expected.aperture, 1e-9);
            EXPECT_NEAR(e.other_polarisation_aperture, expected.aperture, 1e-9);
            EXPECT_NEAR(e.spillover, expected.spillover, 1e-9);
            // The prime-focus factors are Kildal's: their polarisation
            // loss holds all of (A - B) / 2, the aperture's cross-polar
            // part (A - B) / 2 sin 2 phi and its co-polar cos 2 phi part;
            // the offset's counts the cross-polar part alone, a half, and
            // its illumination the rest.
            EXPECT_NEAR(e.cross_polar_power, (1 - expected.polarisation) / 2, 1e-9);
            EXPECT_NEAR(e.polarisation, 1 - e.cross_polar_power, 1e-12);
            EXPECT_NEAR(e.polarisation * e.illumination * e.phase,
                        expected.polarisation * expected.illumination * expected.phase, 1e-9);
            EXPECT_NEAR(e.edge_taper_top_v_db, expected.edge_taper_e_db, 1e-9);
            EXPECT_NEAR(e.edge_taper_sides_v_db, expected.edge_taper_h_db, 1e-9);
            EXPECT_NEAR(offset_aperture_efficiency(feed, model, 0, 0.03), expected.aperture, 1e-9);
        }
    }
}

// The 60 x 55 cm offset dish of 45 cm focal length against a brute-force
// integral over its projected aperture: each point of the disc traced to
// the paraboloid, its direction from the focus put in the tilted feed's
// angles, the feed's field there (from its formula, not its samples)
// reflected off the surface. The rim is a circle seen from the focus, so
// the spillover is the closed form of a cos^n feed, 1 - cos^(n+1) theta*,
// the equivalent dish's; the efficiency and the cross-polar share are the
// offset geometry's own.
TEST(OffsetDishEfficiency, TheOffsetDishAgainstABruteForceIntegral) {
    const DishGeometry dish = offset_dish(0.60, 0.55, 0.45);
    ASSERT_TRUE(dish.failure.empty());
    const double f = dish.focal_length_m, a = dish.aperture_diameter_m / 2, h = dish.offset_m, tilt = dish.feed_tilt_rad;
    const double ne = 14, nh = 20;
    const FeedPattern feed = two_plane_feed(ne, nh, 0.25);
    const OffsetDishModel model = offset_dish_model(dish, feed.step_rad, feed.e_plane.size());
    const DishEfficiency e = offset_dish_efficiency(feed, model);

    struct V {
        double x, y, z;
    };
    auto dot = [](V p, V q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    auto cross = [](V p, V q) { return V{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x}; };
    const V u{std::sin(tilt), 0, -std::cos(tilt)}, x1{std::cos(tilt), 0, std::sin(tilt)}, y1{0, -1, 0};
    double re = 0, co = 0, cx = 0;
    const int nr = 300, np = 360;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < np; ++j) {
            const double rho = a * (i + 0.5) / nr, psi = 2 * pi * (j + 0.5) / np, dA = a / nr * rho * 2 * pi / np;
            const double x = h + rho * std::cos(psi), y = rho * std::sin(psi), z = (x * x + y * y) / (4 * f);
            const double r = f + z;  // a paraboloid's point is as far from its focus as from its directrix
            const V d{x / r, y / r, (z - f) / r};
            const double tp = std::acos(std::clamp(dot(d, u), -1.0, 1.0)), pp = std::atan2(dot(d, y1), dot(d, x1));
            const V phi_hat{-std::sin(pp) * x1.x + std::cos(pp) * y1.x, -std::sin(pp) * x1.y + std::cos(pp) * y1.y,
                            -std::sin(pp) * x1.z + std::cos(pp) * y1.z};
            const V theta_hat = cross(phi_hat, d);
            const double ae = std::pow(std::cos(tp), ne / 2), bh = std::pow(std::cos(tp), nh / 2);
            const V field{ae * std::cos(pp) * theta_hat.x - bh * std::sin(pp) * phi_hat.x,
                          ae * std::cos(pp) * theta_hat.y - bh * std::sin(pp) * phi_hat.y,
                          ae * std::cos(pp) * theta_hat.z - bh * std::sin(pp) * phi_hat.z};
            const double g = std::sqrt(x * x / (4 * f * f) + y * y / (4 * f * f) + 1);
            const V n{-x / (2 * f) / g, -y / (2 * f) / g, 1 / g};
            const double k = 2 * dot(n, field);
            const V out{k * n.x - field.x, k * n.y - field.y, k * n.z - field.z};
            EXPECT_NEAR(out.z, 0, 1e-9);  // the reflected ray runs along the axis
            re += out.x / r * dA;
            co += out.x * out.x / (r * r) * dA;
            cx += out.y * out.y / (r * r) * dA;
        }
    // The feed's whole power, pi int (|A|^2 + |B|^2) sin theta: cos^n in closed form.
    const double total = pi * (1 / (ne + 1) + 1 / (nh + 1));
    EXPECT_NEAR(e.aperture, re * re / (pi * a * a * total), 2e-4);
    EXPECT_NEAR(e.cross_polar_power, cx / (co + cx), 2e-5);
    EXPECT_NEAR(e.spillover, (co + cx) / total, 2e-4);
    const double t = dish.edge_half_angle_rad;
    EXPECT_NEAR(e.spillover, 1 - (std::pow(std::cos(t), ne + 1) / (ne + 1) + std::pow(std::cos(t), nh + 1) / (nh + 1)) /
                                    (1 / (ne + 1) + 1 / (nh + 1)),
                1e-4);
    // The offset's own figures: a cross-polar share near 1 %, an
    // efficiency below the equivalent dish's. With the feed on the
    // bisector the horn turned a quarter turn does as well, though its
    // planes differ (a brute-force integral of the other polarisation
    // agrees to 1e-8; off the bisector the two part).
    EXPECT_NEAR(e.other_polarisation_aperture, e.aperture, 1e-9);
    EXPECT_GT(e.cross_polar_power, 0.003);
    EXPECT_LT(e.aperture, dish_efficiency(feed, t, 0).aperture);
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

// The 60 x 55 cm dish of 45 cm focal length measured the other two ways,
// its focus's distances to the rim and its depth, gives its focal length
// back; measurements that cannot be one offset dish are refused.
TEST(DishGeometry, AnOffsetDishsFocalLengthFromWhatATapeMeasures) {
    const DishGeometry dish = offset_dish(0.60, 0.55, 0.45);
    const OffsetDishMeasures m = offset_dish_measures(dish);
    // By hand: 450 + 667.4^2 / 1800 and 450 + 117.4^2 / 1800; the top
    // farther by sqrt(600^2 - 550^2) = 239.8 mm; the depth a^2 / 4F W / L less
    // a third of a per cent.
    EXPECT_NEAR(m.focus_to_top_m, 0.6975, 0.0003);
    EXPECT_NEAR(m.focus_to_bottom_m, 0.4577, 0.0003);
    EXPECT_NEAR(m.focus_to_top_m - m.focus_to_bottom_m, std::sqrt(0.36 - 0.3025), 1e-12);
    EXPECT_NEAR(m.depth_m, 0.275 * 0.275 / 1.8 * 0.55 / 0.6, 0.0002);
    EXPECT_LT(m.depth_m, 0.275 * 0.275 / 1.8 * 0.55 / 0.6);
    const DishGeometry by_distances = offset_dish_from_distances(0.60, 0.55, m.focus_to_top_m, m.focus_to_bottom_m);
    const DishGeometry by_depth = offset_dish_from_depth(0.60, 0.55, m.depth_m);
    for (const DishGeometry& d : {by_distances, by_depth}) {
        ASSERT_TRUE(d.failure.empty()) << d.failure;
        EXPECT_NEAR(d.focal_length_m, 0.45, 1e-9);
        EXPECT_NEAR(d.feed_tilt_rad, dish.feed_tilt_rad, 1e-9);
        EXPECT_NEAR(d.edge_half_angle_rad, dish.edge_half_angle_rad, 1e-9);
    }
    // A tape a few millimetres off still gives the dish, near its 450 mm.
    const DishGeometry near = offset_dish_from_distances(0.60, 0.55, 0.700, 0.455);
    ASSERT_TRUE(near.failure.empty()) << near.failure;
    EXPECT_NEAR(near.focal_length_m, 0.45, 0.003);
    const struct {
        DishGeometry dish;
        const char* says;
    } refused[] = {
        {offset_dish_from_distances(0.60, 0.55, 0.4577, 0.6975), "swapped"},
        {offset_dish_from_distances(0.60, 0.55, 0.70, 0.40), "measure the rim and the two distances again"},
        {offset_dish_from_distances(0.60, 0.55, 0.60, 0.45), "measure the rim and the two distances again"},
        {offset_dish_from_distances(0.60, 0.55, 6.975, 6.737), "beyond the 0.2 to 1.5 of real dishes"},
        {offset_dish_from_depth(0.60, 0.55, 0.20), "deeper than an offset dish"},
        {offset_dish_from_depth(0.60, 0.55, 0.00385), "beyond the 0.2 to 1.5 of real dishes"},
        {offset_dish_from_depth(0.55, 0.60, 0.0385), "longer along the offset"},
        {offset_dish_from_depth(0.60, 0.55, 0), "above zero"},
    };
    for (const auto& r : refused) EXPECT_NE(r.dish.failure.find(r.says), std::string::npos) << r.says << ": " << r.dish.failure;
}

// Where the feed of that dish goes: its mouth at the focus is the focus's
// distances; the axis meets the dish below the middle of the long axis
// (the bisector of the rim's angles, not the middle), and leans towards
// the top of the rim.
TEST(DishGeometry, TheOffsetFeedsPlaceInWhatCanBeMeasured) {
    const DishGeometry dish = offset_dish(0.60, 0.55, 0.45);
    const OffsetDishMeasures m = offset_dish_measures(dish);
    const OffsetFeedPlacement at_focus = offset_feed_placement(dish, 0);
    EXPECT_NEAR(at_focus.mouth_to_top_m, m.focus_to_top_m, 1e-12);
    EXPECT_NEAR(at_focus.mouth_to_bottom_m, m.focus_to_bottom_m, 1e-12);
    // rho = 2 F tan(tilt / 2) = 363 mm against the rim's 117 to 667 mm.
    EXPECT_NEAR(2 * 0.45 * std::tan(dish.feed_tilt_rad / 2), 0.363, 0.001);
    // 304 mm across the aperture, over a surface sloping 0.40 to 0.74: 351 mm.
    EXPECT_NEAR(at_focus.aim_from_top_surface_m, 0.351, 0.001);
    EXPECT_GT(at_focus.aim_from_top_surface_m, at_focus.aim_from_top_straight_m);
    EXPECT_LT(at_focus.aim_from_top_surface_m - at_focus.aim_from_top_straight_m, 0.002);
    // The axis against the rim's line: 90 less the tilt and the rim's slope, atan(h / 2F).
    EXPECT_NEAR(at_focus.axis_to_rim_line_rad, pi / 2 - dish.feed_tilt_rad + std::atan(dish.offset_m / 0.9), 1e-12);
    // The mouth 20 mm ahead of the focus: nearer both edges.
    const OffsetFeedPlacement ahead = offset_feed_placement(dish, 0.02);
    EXPECT_LT(ahead.mouth_to_top_m, m.focus_to_top_m - 0.015);
    EXPECT_LT(ahead.mouth_to_bottom_m, m.focus_to_bottom_m - 0.015);
}

}  // namespace

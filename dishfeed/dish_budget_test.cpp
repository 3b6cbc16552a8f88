// The whole dish's budget for one dish worked by hand, the beamwidth of the
// uniform aperture against its closed form, and the pieces' edges.
#include "dishfeed/dish_budget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pi = M_PI;
constexpr double degree = pi / 180;

// The feed of field cos theta in the forward half-space (power cos^2), the
// same in both planes, in phase at the focus.
FeedPattern cos_feed() {
    FeedPattern p;
    p.step_rad = 0.05 * degree;
    for (int i = 0; i <= 3600; ++i) {
        const double theta = i * p.step_rad;
        p.e_plane.push_back(theta < pi / 2 ? std::cos(theta) : 0.0);
        p.h_plane.push_back(p.e_plane.back());
    }
    return p;
}

// A 60 cm prime-focus dish at f/D 0.4 (F = 240 mm), 10.368 GHz, fed by the
// cos feed, its mouth a disc of 25 mm radius; 0.5 mm rms, three 10 mm
// struts, a 1.5 dB LNA, the sky at 30 degrees. By hand:
//   lambda = c / f = 28.915 mm; theta_0 = 2 atan(D / 4F) = 64.011 deg,
//   cos theta_0 = 0.43822; (pi D / lambda)^2 = 4249.6: 36.284 dB.
//   Spillover 1 - cos^3 theta_0 = 0.91586; the aperture efficiency (Balanis
//   15-51b) 24 (sin^2(t/2) + ln cos(t/2))^2 cot^2(t/2) = 0.82705.
//   I(t) = int_0^t cos tan(theta/2) = 1 - cos t + ln((1 + cos t)/2):
//   I(theta_0) = 0.232044. The mouth's disc at theta_b = 2 atan(25 / 480) =
//   5.963 deg, I(theta_b) = 0.0027017, C_f = 0.011643: (1 - C_f)^2 = 0.97685.
//   Struts: C_s = 3 x 0.010 (sin theta_0 - sin theta_b) / (4 pi 0.24 x
//   0.232044) = 0.030 x 0.79484 / 0.69977 = 0.034076; ((1 - C_f - C_s) /
//   (1 - C_f))^2 = 0.93223 (-0.305 dB).
//   Ruze: (4 pi 0.5 / 28.915)^2 = 0.047221, exp(-0.047221) = 0.95388 (-0.205 dB).
//   Total 0.82705 x 0.97685 x 0.93223 x 0.95388 = 0.71842: 34.847 dBi.
//   Sky: the zenith 0.0534 dB at 10.368 GHz (between 0.052 at 10 and 0.060
//   at 12 GHz, in the logarithm); at 30 deg the shell's path is 1.9972
//   zeniths, 0.1066 dB, a transmission of 0.97574: 275 x 0.02426 + 2.725 x
//   0.97574 = 9.33 K. On the dish 0.91586 x 9.33 = 8.54 K.
//   Past the rim (theta_0 to 90 deg, power 3 cos^2 sin, share cos^3 theta_0 =
//   0.08414) the feed's axis at -30 deg sees the ground where cos phi <
//   tan 30 / tan theta: a share g = 1 - acos(tan 30 cos / sin) / pi of
//   each ring, 0.591 at the rim, 0.5 at 90 deg. With c = cos theta,
//   int_0^c0 3 c^2 g dc by Simpson on c = 0, c0/2, c0 (integrands 0,
//   0.07797, 0.34035): 0.04763; 290 x 0.04763 = 13.8 K of ground. The rest
//   of the spilled power, 0.0365, sees the sky low over the horizon, some
//   16 K on the mean: 0.6 K. T_A = 8.54 + 13.8 + 0.6 = 22.9 K.
//   T_LNA = 290 (10^0.15 - 1) = 119.64 K; T_sys = 142.6 K; G/T = 34.847 -
//   21.541 = 13.31 dB/K.
//   At 90 deg all the spilled power below 90 deg sees the ground: 290 x
//   0.08414 = 24.40 K.
TEST(DishBudget, TheSixtyCentimetreDishWorkedByHand) {
    DishBudgetInput in;
    in.dish = prime_focus_dish(0.6, 0.24);
    in.wavelength_m = 299792458.0 / 10.368e9;
    in.pattern = cos_feed();
    in.blocked_half_angle_rad = 2 * std::atan(0.025 / 0.48);
    in.efficiency = dish_efficiency(in.pattern, in.dish.edge_half_angle_rad, in.blocked_half_angle_rad);
    in.surface_rms_m = 0.5e-3;
    in.struts = 3;
    in.strut_width_m = 0.010;
    in.elevation_deg = 30;
    in.lna_temperature_k = lna_temperature_k(1.5);
    in.solar_flux_sfu = 100;
    const DishBudget b = dish_budget(in);
    EXPECT_NEAR(b.ideal_gain_db, 36.284, 0.001);
    EXPECT_NEAR(b.spillover, 0.91586, 2e-5);
    EXPECT_NEAR(in.efficiency.aperture / in.efficiency.blockage, 0.82705, 2e-4);
    EXPECT_NEAR(b.feed_blockage, 0.97685, 2e-4);
    EXPECT_NEAR(b.strut_blockage, 0.93223, 2e-4);
    EXPECT_NEAR(b.surface, 0.95388, 1e-5);
    EXPECT_EQ(b.mismatch, 1);
    EXPECT_NEAR(b.total_efficiency, 0.71842, 3e-4);
    EXPECT_NEAR(b.gain_db, 34.847, 0.002);
    ASSERT_TRUE(b.sky_temperature_k && b.antenna_temperature_k && b.system_temperature_k && b.g_over_t_db);
    EXPECT_NEAR(*b.sky_temperature_k, 9.33, 0.01);
    EXPECT_NEAR(b.dish_sky_k, 8.54, 0.01);
    EXPECT_NEAR(b.spill_ground_k, 13.8, 0.1);
    EXPECT_NEAR(b.spill_sky_k, 0.6, 0.2);
    EXPECT_NEAR(*b.antenna_temperature_k, 22.9, 0.3);
    EXPECT_NEAR(*in.lna_temperature_k, 119.64, 0.01);
    EXPECT_NEAR(*b.system_temperature_k, 142.6, 0.3);
    EXPECT_NEAR(*b.g_over_t_db, 13.31, 0.01);
    // The Sun: A_e = G lambda^2 / 4 pi = 0.2031 m^2; 100 SFU give 100e-22 x
    // 0.2031 / (2 k) = 73.6 K, 71.8 K through the air, times the share K of
    // the disc the beam sees (3.15 degrees wide, 65.4 lambda / D: K = 0.991).
    ASSERT_TRUE(b.sun_temperature_k && b.sun_y_db && b.sun_size_correction);
    EXPECT_NEAR(*b.sun_size_correction, sun_size_correction((b.beamwidth_e_deg + b.beamwidth_h_deg) / 2), 1e-12);
    EXPECT_NEAR(*b.sun_size_correction, 0.99, 0.005);
    EXPECT_NEAR(*b.sun_temperature_k, 71.8 * *b.sun_size_correction, 0.1);
    EXPECT_NEAR(*b.sun_y_db, 10 * std::log10(1 + *b.sun_temperature_k / *b.system_temperature_k), 1e-9);
    // Straight up.
    in.elevation_deg = 90;
    const DishBudget up = dish_budget(in);
    EXPECT_NEAR(up.spill_ground_k, 290 * std::pow(std::cos(in.dish.edge_half_angle_rad), 3), 0.02);
    EXPECT_NEAR(up.spill_sky_k, 0, 1e-9);
}

// The uniform aperture (the feed 1 / cos^2(theta/2) to the rim): its far
// field 2 J1(x) / x falls to half the power at x = 1.6163, the width 2
// asin(1.6163 lambda / (pi D)) = 58.95 lambda / D degrees, the same in both
// planes; the cos feed's taper of -10 dB at the rim lies between that and
// the 72.8 lambda / D of the parabolic aperture (1 - r^2) without pedestal.
TEST(DishBudget, BeamwidthsFromTheAperture) {
    FeedPattern uniform;
    uniform.step_rad = 0.05 * degree;
    for (int i = 0; i <= 3600; ++i) {
        const double theta = i * uniform.step_rad;
        uniform.e_plane.push_back(theta < pi / 2 ? 1 / std::pow(std::cos(theta / 2), 2) : 0.0);
        uniform.h_plane.push_back(uniform.e_plane.back());
    }
    const DishGeometry dish = prime_focus_dish(0.6, 0.24);
    const double lambda = 0.0289;
    const DishBeamwidths w = dish_beamwidths(uniform, dish, 0, lambda);
    const double closed = 2 * std::asin(1.6163 * lambda / (pi * 0.6)) / degree;
    EXPECT_NEAR(w.e_deg, closed, 0.002 * closed);
    EXPECT_NEAR(w.h_deg, closed, 0.002 * closed);
    const DishBeamwidths tapered = dish_beamwidths(cos_feed(), dish, 0, lambda);
    EXPECT_GT(tapered.e_deg / (lambda / 0.6), 60);
    EXPECT_LT(tapered.e_deg / (lambda / 0.6), 72.8);
    // A feed whose E-plane is narrower than its H-plane tapers the aperture
    // more along E: the dish's E-plane beam is the wider.
    FeedPattern uneven = cos_feed();
    for (std::size_t i = 0; i < uneven.e_plane.size(); ++i) uneven.e_plane[i] = std::pow(uneven.e_plane[i].real(), 2);
    const DishBeamwidths apart = dish_beamwidths(uneven, dish, 0, lambda);
    EXPECT_GT(apart.e_deg, apart.h_deg * 1.02);
}

// The pieces at their edges, and the feed's uncertainty carried to the gain.
TEST(DishBudget, PiecesAndTheUncertainty) {
    EXPECT_NEAR(mismatch_efficiency(-10), 0.9, 1e-12);
    EXPECT_NEAR(mismatch_efficiency(-20), 0.99, 1e-12);
    EXPECT_EQ(ruze_efficiency(0, 0.03), 1);
    EXPECT_NEAR(ruze_efficiency(0.03 / (4 * pi), 0.03), std::exp(-1.0), 1e-12);
    EXPECT_NEAR(sun_size_correction(sun_disc_deg), 0.5 / std::log(2.0), 1e-12);  // x = ln 2
    EXPECT_NEAR(sun_size_correction(100), 1, 1e-4);
    EXPECT_FALSE(zenith_attenuation_db(0.5e9));
    EXPECT_FALSE(zenith_attenuation_db(60e9));
    ASSERT_TRUE(zenith_attenuation_db(22.2e9));
    EXPECT_GT(*zenith_attenuation_db(22.2e9), *zenith_attenuation_db(18e9));  // the water line
    // The sky: the background through almost nothing at the zenith; at the
    // horizon some 38 zeniths of air, short of the air's own 275 K.
    EXPECT_NEAR(sky_temperature_k(0.05, 90), 275 * (1 - std::pow(10, -0.005)) + 2.725 * std::pow(10, -0.005), 1e-3);
    EXPECT_GT(sky_temperature_k(0.05, 0), 90);
    EXPECT_LT(sky_temperature_k(0.05, 0), 120);
    // A stretch of 1 is the pattern; a feed's uncertainty gives a dish's
    // smaller than itself (the efficiency is flat near its best taper), none
    // without one.
    const FeedPattern feed = cos_feed();
    const FeedPattern same = stretched(feed, 1);
    for (std::size_t i = 0; i < feed.e_plane.size(); i += 97) EXPECT_NEAR(std::abs(same.e_plane[i] - feed.e_plane[i]), 0, 1e-12);
    DishBudgetInput in;
    in.dish = prime_focus_dish(0.6, 0.24);
    in.wavelength_m = 0.0289;
    in.pattern = feed;
    in.efficiency = dish_efficiency(feed, in.dish.edge_half_angle_rad, 0);
    EXPECT_FALSE(dish_budget(in).gain_uncertainty_db);
    in.directivity_uncertainty_db = 0.5;
    const DishBudget b = dish_budget(in);
    ASSERT_TRUE(b.gain_uncertainty_db);
    EXPECT_GT(*b.gain_uncertainty_db, 0.005);
    EXPECT_LT(*b.gain_uncertainty_db, 0.5);
    EXPECT_FALSE(b.antenna_temperature_k);  // no elevation, no sky
}

}  // namespace

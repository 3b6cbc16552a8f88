#include "refinement/feed_refinement.h"

#include <cmath>
#include <complex>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis/physical_constants.h"

namespace {

constexpr double pi = std::numbers::pi;

// A run's cuts as the module gives them, theta from -180 to 180 by 1: a
// cos^q field of a source at z0 on the axis (the far-field phase k z0 cos
// theta), the H-plane `ratio` times the E-plane on the axis.
FullWaveRun source_at(double z0_m, double frequency_hz, double ratio) {
    FullWaveRun run;
    const double k = 2 * pi * frequency_hz / speed_of_light_m_per_s;
    for (int t = -180; t <= 180; ++t) {
        const double theta = t * pi / 180;
        const double magnitude = std::pow(std::max(0.0, std::cos(theta / 2)), 6);
        const std::complex<double> field = std::polar(magnitude, k * z0_m * std::cos(theta));
        run.e_plane.theta_deg.push_back(t);
        run.h_plane.theta_deg.push_back(t + 1e-5);  // as read back from single precision
        run.e_plane.field.push_back(2e-3 * field);
        run.h_plane.field.push_back(2e-3 * ratio * field);
    }
    return run;
}

}  // namespace

// The cuts referred to the mouth: a source at the mouth's centre has no
// phase over the cut; both levels are on the E-plane's scale on the axis.
TEST(FullWaveFeedCuts, ReferredToTheMouthOnOneScale) {
    FullWaveModel model;
    model.frequency_hz = 10.368e9;
    model.mouth_z_mm = 31.5;
    const FarFieldCuts cuts = full_wave_feed_cuts(source_at(0.0315, model.frequency_hz, 0.5), model);
    ASSERT_EQ(cuts.e_plane.level_db.size(), 181u);
    ASSERT_EQ(cuts.h_plane.level_db.size(), 181u);
    EXPECT_EQ(cuts.e_plane.step_deg, 1);
    EXPECT_NEAR(cuts.e_plane.level_db[0], 0, 1e-12);
    EXPECT_NEAR(cuts.h_plane.level_db[0], 20 * std::log10(0.5), 1e-12);
    for (std::size_t i = 0; i < 170; ++i) {
        EXPECT_NEAR(cuts.e_plane.phase_rad[i] - cuts.e_plane.phase_rad[0], 0, 1e-9) << i;  // a constant is no phase error
        EXPECT_NEAR(cuts.e_plane.level_db[i] - cuts.h_plane.level_db[i], 20 * std::log10(2.0), 1e-9) << i;
    }
    EXPECT_NEAR(cuts.e_plane.level_db[60], 120 * std::log10(std::cos(pi / 6)), 1e-9);
    // A cut with a sample missing, or no field on the axis: no cuts.
    FullWaveRun gap = source_at(0.0315, model.frequency_hz, 1);
    gap.h_plane.theta_deg[200] += 0.5;
    EXPECT_TRUE(full_wave_feed_cuts(gap, model).e_plane.level_db.empty());
    FullWaveRun dark = source_at(0.0315, model.frequency_hz, 1);
    for (auto& v : dark.e_plane.field) v = 0;
    EXPECT_TRUE(full_wave_feed_cuts(dark, model).e_plane.level_db.empty());
}

#include "refinement/feed_refinement.h"

#include <cmath>
#include <complex>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis/physical_constants.h"
#include "dishfeed/revolved_feed.h"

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

namespace {

// A runner for a revolved feed's search without openEMS: the source at the
// mouth, its H-plane `ratio` of the E-plane; the ratio 1 (equal planes,
// the most efficient) where the phasing length is 1.5 wavelengths at the
// horn's design frequency and the frequency is 10.368 GHz.
HornRunOutcome fake_revolved_run(const HornDimensions& horn) {
    HornRunOutcome out;
    out.model.frequency_hz = horn.frequency_hz;
    out.model.mouth_z_mm = horn.axial_length_m * 1000;
    const double lambda = speed_of_light_m_per_s / 10.368e9;
    const double ratio = 1 + std::fabs(horn.phasing_length_m / lambda - 1.5) + 30 * std::fabs(horn.frequency_hz / 10.368e9 - 1);
    out.run = source_at(horn.axial_length_m, horn.frequency_hz, ratio);
    return out;
}

FeedSearch dual_mode_search() {
    FeedSearch search;
    search.kind = HornKind::conical;
    search.revolved = RevolvedFeed::dual_mode;
    search.frequency_hz = 10.368e9;
    search.dish = prime_focus_dish(0.6, 0.24);
    return search;
}

}  // namespace

// The search moves a dual-mode horn's four dimensions, every run a
// dual-mode horn within the kind's range, towards the best phasing length.
TEST(RevolvedFeedRefinement, SearchesTheKindsOwnDimensions) {
    const FeedSearch search = dual_mode_search();
    const HornDimensions start = revolved_feed_start(RevolvedFeed::dual_mode, search.frequency_hz, search.dish);
    RefinementSettings settings;
    settings.max_runs = 30;
    settings.progress = false;
    const FeedRefinement r = refine_feed({start}, search, settings, fake_revolved_run);
    ASSERT_GE(r.best, 0);
    EXPECT_EQ(r.runs.size(), 30u);
    const double lambda = speed_of_light_m_per_s / search.frequency_hz;
    const RevolvedFeedRange range = revolved_feed_range(RevolvedFeed::dual_mode);
    for (const RefinementRun& run : r.runs) {
        EXPECT_EQ(run.horn.revolved, RevolvedFeed::dual_mode);
        const std::vector<double> x = revolved_feed_dimensions(run.horn);
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_GE(x[i] / lambda, range.low[i] - 1e-9) << i;
            EXPECT_LE(x[i] / lambda, range.high[i] + 1e-9) << i;
        }
        EXPECT_NEAR(run.horn.axial_length_m, run.horn.step_length_m + run.horn.phasing_length_m, 1e-12);
    }
    const HornDimensions& best = r.runs[static_cast<std::size_t>(r.best)].horn;
    EXPECT_LT(std::fabs(best.phasing_length_m / lambda - 1.5), std::fabs(start.phasing_length_m / lambda - 1.5) / 3);
    EXPECT_GT(r.runs[static_cast<std::size_t>(r.best)].figure, r.runs.front().figure);
}

// The band: the points in order with the horn's own, the edges where the
// efficiency crosses 0.5 dB below the highest, between the points that
// bracket it; open at a side whose last point is still within.
TEST(RevolvedFeedRefinement, TheBandIsWhereTheEfficiencyStaysWithinHalfADecibel) {
    const FeedSearch search = dual_mode_search();
    HornDimensions horn = revolved_feed_start(RevolvedFeed::dual_mode, search.frequency_hz, search.dish);
    horn.phasing_length_m = 1.5 * speed_of_light_m_per_s / search.frequency_hz;
    const HornRunOutcome own = fake_revolved_run(horn);
    const double own_efficiency =
        evaluate_feed_cuts(horn, full_wave_feed_cuts(own.run, own.model), search.dish).efficiency.aperture;
    const EfficiencyBand band = feed_band(horn, search, own_efficiency, {1.06, 0.94, 0.97, 1.03, 1.01}, fake_revolved_run);
    ASSERT_EQ(band.points.size(), 6u);
    for (std::size_t i = 1; i < band.points.size(); ++i)
        EXPECT_LT(band.points[i - 1].frequency_hz, band.points[i].frequency_hz);
    EXPECT_NEAR(band.peak_efficiency, own_efficiency, 1e-12);
    const double floor = own_efficiency * std::pow(10.0, -0.05);
    for (const EfficiencyPoint& p : band.points) {
        const bool inside = p.frequency_hz >= band.low_hz && p.frequency_hz <= band.high_hz;
        EXPECT_EQ(inside, p.efficiency >= floor) << p.frequency_hz << " " << p.efficiency;
    }
    EXPECT_FALSE(band.low_open);
    EXPECT_FALSE(band.high_open);
    EXPECT_LT(band.low_hz, search.frequency_hz);
    EXPECT_GT(band.high_hz, search.frequency_hz);
    // Points that all stay within: open both ways, at the outer points.
    const EfficiencyBand narrow = feed_band(horn, search, own_efficiency, {0.999, 1.001}, fake_revolved_run);
    EXPECT_TRUE(narrow.low_open);
    EXPECT_TRUE(narrow.high_open);
    EXPECT_NEAR(narrow.low_hz, 0.999 * search.frequency_hz, 1);
    EXPECT_NEAR(narrow.high_hz, 1.001 * search.frequency_hz, 1);
}

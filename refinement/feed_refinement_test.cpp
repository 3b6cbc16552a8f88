#include "refinement/feed_refinement.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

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

// A stand-in for openEMS: a cos^q field from the mouth's centre, q growing
// with the mouth (a wider mouth, a narrower beam), the coarse mesh's q a
// tenth too high, so that its best mouth lies a little off the normal
// mesh's (a pyramid's mouth is its A and B's mean). A run asked after
// `stop_after` runs is stopped by SIGINT.
struct FakeSolver {
    std::vector<MeshLevel> meshes;
    int stop_after = 1000;
    bool flat = false;  // every horn the same pattern
    HornRunOutcome operator()(const HornDimensions& horn, MeshLevel mesh) {
        HornRunOutcome out;
        if (static_cast<int>(meshes.size()) >= stop_after) {
            out.stop_signal = 2;
            out.status = 130;
            return out;
        }
        meshes.push_back(mesh);
        const double lambda = speed_of_light_m_per_s / horn.frequency_hz;
        const double mouth = horn.kind == HornKind::conical ? horn.mouth_diameter_m : std::sqrt(horn.mouth_a_m * horn.mouth_b_m);
        const double q = flat ? 3.0 : 2.5 * mouth / lambda * (mesh == MeshLevel::coarse ? 1.1 : 1.0);
        const double k = 2 * pi * horn.frequency_hz / speed_of_light_m_per_s;
        for (int t = -180; t <= 180; ++t) {
            const double theta = t * pi / 180;
            const std::complex<double> field =
                std::polar(std::pow(std::max(0.0, std::cos(theta / 2)), q), k * horn.axial_length_m * std::cos(theta));
            out.run.e_plane.theta_deg.push_back(t);
            out.run.h_plane.theta_deg.push_back(t);
            out.run.e_plane.field.push_back(field);
            out.run.h_plane.field.push_back(field);
        }
        out.model.frequency_hz = horn.frequency_hz;
        out.model.mouth_z_mm = horn.axial_length_m * 1000;
        return out;
    }
};

FeedSearch dish_search() {
    FeedSearch s;
    s.kind = HornKind::conical;
    s.frequency_hz = 10.368e9;
    s.dish = prime_focus_dish(0.6, 0.24);
    return s;
}

HornDimensions cone_of(double diameter_m, double length_m) {
    return feed_search_horn(dish_search(), {diameter_m, length_m});
}

HornDimensions pyramid_of(double a_m, double b_m, double length_m) {
    FeedSearch s = dish_search();
    s.kind = HornKind::pyramidal;
    s.waveguide_a_m = 0.02286;
    s.waveguide_b_m = 0.01016;
    return feed_search_horn(s, {a_m, b_m, length_m});
}

}  // namespace

// The search on the coarse mesh, its best points confirmed at the normal
// one: the start first at the normal mesh, then again coarse, the trials
// coarse, the confirmations the coarse runs of the highest figures that beat
// the start there; the horn chosen is a normal run, never below the start.
// The stand-in's coarse q a tenth high moves the coarse best off the normal
// one, as the staircase does.
TEST(RefineFeed, SearchesCoarseAndChoosesAmongNormalRuns) {
    FakeSolver solver;
    RefinementSettings settings;
    settings.progress = false;
    const HornRunner runner = [&](const HornDimensions& h, MeshLevel m) { return solver(h, m); };
    const FeedRefinement r = refine_feed({cone_of(0.02, 0.01)}, dish_search(), settings, runner);
    ASSERT_GE(r.runs.size(), 5u);
    EXPECT_LE(static_cast<int>(r.runs.size()), settings.max_runs + settings.max_search_runs);
    EXPECT_EQ(r.runs[0].mesh, MeshLevel::normal);
    EXPECT_EQ(r.runs[1].mesh, MeshLevel::coarse);
    EXPECT_EQ(r.runs[1].horn.mouth_diameter_m, r.runs[0].horn.mouth_diameter_m);
    std::vector<const RefinementRun*> coarse, confirmed;
    for (std::size_t i = 2; i < r.runs.size(); ++i)
        (r.runs[i].mesh == MeshLevel::coarse ? coarse : confirmed).push_back(&r.runs[i]);
    // The confirmations come last, at most two, the best coarse points in
    // turn, the second only when the first did not beat the start.
    ASSERT_GE(confirmed.size(), 1u);
    ASSERT_LE(confirmed.size(), 2u);
    if (confirmed.size() == 2) {
        EXPECT_LE(confirmed[0]->figure, r.runs[0].figure);
    }
    EXPECT_EQ(r.runs.back().mesh, MeshLevel::normal);
    EXPECT_EQ(r.runs[r.runs.size() - confirmed.size() - 1].mesh, MeshLevel::coarse);
    std::vector<double> figures;
    for (const RefinementRun* c : coarse) figures.push_back(c->figure);
    std::sort(figures.rbegin(), figures.rend());
    for (std::size_t i = 0; i < confirmed.size(); ++i) {
        bool found = false;
        for (const RefinementRun* c : coarse)
            if (c->figure == figures[i] && c->horn.mouth_diameter_m == confirmed[i]->horn.mouth_diameter_m &&
                c->horn.axial_length_m == confirmed[i]->horn.axial_length_m)
                found = true;
        EXPECT_TRUE(found) << i;
        EXPECT_GT(figures[i], r.runs[1].figure);
    }
    // The best is a normal run, the best of them, and it beats the start.
    ASSERT_GE(r.best, 0);
    EXPECT_EQ(r.runs[static_cast<std::size_t>(r.best)].mesh, MeshLevel::normal);
    for (const RefinementRun& run : r.runs) {
        if (run.mesh == MeshLevel::normal) {
            EXPECT_LE(run.figure, r.runs[static_cast<std::size_t>(r.best)].figure);
        }
    }
    EXPECT_GT(r.runs[static_cast<std::size_t>(r.best)].figure, r.runs[0].figure + 0.01);
}

// A pyramid's search, a long cone's, and a cone's with one mesh for both or
// no coarse runs to make: the simplex at the normal mesh, within max_runs. A stop during
// the coarse runs keeps the best normal run.
TEST(RefineFeed, PyramidsSearchAtTheNormalMeshAndAStopKeepsTheBestNormalRun) {
    RefinementSettings settings;
    settings.progress = false;
    struct Case {
        HornDimensions start;
        int max_runs, max_search_runs;
        MeshLevel search_mesh;
    };
    for (const Case& c : {Case{pyramid_of(0.03, 0.02, 0.01), 5, 24, MeshLevel::coarse},
                          Case{cone_of(0.05, 0.1), 5, 24, MeshLevel::coarse},  // 3.5 wavelengths long
                          Case{cone_of(0.02, 0.01), 8, 24, MeshLevel::normal},
                          Case{cone_of(0.02, 0.01), 4, 1, MeshLevel::coarse}}) {
        FakeSolver solver;
        settings.max_runs = c.max_runs;
        settings.max_search_runs = c.max_search_runs;
        settings.search_mesh = c.search_mesh;
        const HornRunner runner = [&](const HornDimensions& h, MeshLevel m) { return solver(h, m); };
        const FeedRefinement r = refine_feed({c.start}, dish_search(), settings, runner);
        EXPECT_EQ(static_cast<int>(r.runs.size()), c.max_runs);
        for (MeshLevel m : solver.meshes) EXPECT_EQ(m, MeshLevel::normal) << c.max_runs;
    }
    FakeSolver solver;
    solver.stop_after = 4;
    settings.max_runs = 16;
    settings.max_search_runs = 24;
    settings.search_mesh = MeshLevel::coarse;
    const HornRunner runner = [&](const HornDimensions& h, MeshLevel m) { return solver(h, m); };
    const FeedRefinement stopped = refine_feed({cone_of(0.02, 0.01)}, dish_search(), settings, runner);
    EXPECT_EQ(stopped.stop_signal, 2);
    ASSERT_EQ(stopped.runs.size(), 4u);
    EXPECT_EQ(stopped.best, 0);
}

// A figure that no longer moves (the stand-in's pattern the same for every
// horn, its figure moved by the mouth's blockage alone) ends the search
// after 8 runs without a rise of 0.002, on the coarse mesh or the normal.
TEST(RefineFeed, ASearchThatStallsEndsEarly) {
    FakeSolver solver;
    solver.flat = true;
    RefinementSettings settings;
    settings.progress = false;
    const HornRunner runner = [&](const HornDimensions& h, MeshLevel m) { return solver(h, m); };
    const FeedRefinement r = refine_feed({cone_of(0.02, 0.01)}, dish_search(), settings, runner);
    int coarse = 0;
    for (const RefinementRun& run : r.runs) coarse += run.mesh == MeshLevel::coarse;
    EXPECT_EQ(coarse, 9);  // the start and 8 trials
    EXPECT_LE(r.runs.size(), 9u + 1 + settings.confirm_runs);
    EXPECT_EQ(r.stop_signal, 0);
    // So too a pyramid's search at the normal mesh, well within its 16 runs.
    FakeSolver flat;
    flat.flat = true;
    const HornRunner at_normal = [&](const HornDimensions& h, MeshLevel m) { return flat(h, m); };
    const FeedRefinement p = refine_feed({pyramid_of(0.03, 0.02, 0.01)}, dish_search(), settings, at_normal);
    EXPECT_EQ(p.runs.size(), 9u);
    for (MeshLevel m : flat.meshes) EXPECT_EQ(m, MeshLevel::normal);
}

// Two kinds, the pyramid's start first: the short cone's is run on the
// coarse mesh, and at the normal mesh only within 0.2 dB of the pyramid's;
// the better start's kind is refined, the cone's (searched on the coarse
// mesh) when the pyramid's is better by less than 0.1 dB.
TEST(RefineFeed, TheBetterKindIsRefinedTheConeWithinATenthOfADecibel) {
    RefinementSettings settings;
    settings.progress = false;
    // The best cone of the stand-in, by its search.
    FakeSolver solver;
    const HornRunner runner = [&](const HornDimensions& h, MeshLevel m) { return solver(h, m); };
    const FeedRefinement cone = refine_feed({cone_of(0.02, 0.01)}, dish_search(), settings, runner);
    ASSERT_GE(cone.best, 0);
    const double d = cone.runs[static_cast<std::size_t>(cone.best)].horn.mouth_diameter_m;
    settings.max_runs = 4;
    settings.max_search_runs = 4;
    for (const double towards : {0.01, 1.0}) {
        FakeSolver fake;
        const HornRunner faked = [&](const HornDimensions& h, MeshLevel m) { return fake(h, m); };
        // A and B wider and narrower than the mean, A wider than the guide.
        const double mouth = 0.02 + towards * (d - 0.02), a = std::max(1.2 * mouth, 0.0235);
        const FeedRefinement r =
            refine_feed({pyramid_of(a, mouth * mouth / a, 0.01), cone_of(0.02, 0.01)}, dish_search(), settings, faked);
        ASSERT_GT(r.runs.size(), 3u);
        EXPECT_EQ(r.runs[0].horn.kind, HornKind::pyramidal);
        EXPECT_EQ(r.runs[0].mesh, MeshLevel::normal);
        EXPECT_EQ(r.runs[1].horn.kind, HornKind::conical);
        EXPECT_EQ(r.runs[1].mesh, MeshLevel::coarse);
        const double coarse_db = 10 * std::log10(r.runs[0].figure / r.runs[1].figure);
        const bool cone_run = r.runs[2].horn.kind == HornKind::conical && r.runs[2].mesh == MeshLevel::normal;
        EXPECT_EQ(cone_run, coarse_db < 0.2) << coarse_db;
        const HornKind refined = r.runs.back().horn.kind;
        if (towards == 1.0) {
            EXPECT_GT(coarse_db, 0.2);
            EXPECT_EQ(refined, HornKind::pyramidal);
        } else {
            ASSERT_TRUE(cone_run);
            const double by_db = 10 * std::log10(r.runs[0].figure / r.runs[2].figure);
            EXPECT_GT(by_db, 0);
            EXPECT_LT(by_db, 0.1);
            EXPECT_EQ(refined, HornKind::conical);
        }
    }
}

namespace {

// A runner for a revolved feed's search without openEMS: the source at the
// mouth, its H-plane `ratio` of the E-plane; the ratio 1 (equal planes,
// the most efficient) where the phasing length is 1.5 wavelengths at the
// horn's design frequency and the frequency is 10.368 GHz.
HornRunOutcome fake_revolved_run(const HornDimensions& horn, MeshLevel) {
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
    EXPECT_LE(r.runs.size(), 30u);  // it ends sooner once its best stalls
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
    const HornRunOutcome own = fake_revolved_run(horn, MeshLevel::normal);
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

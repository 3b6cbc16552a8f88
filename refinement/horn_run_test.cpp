#include "refinement/horn_run.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "dishfeed/revolved_feed.h"
#include "fullwave/full_wave_run.h"

// A run gives figures only when its field decayed to the model's end
// before the model's last time step, and its far field is a field.
TEST(UnconvergedRun, OnlyARunThatDecayedAndRadiatedGivesFigures) {
    FullWaveModel model;
    model.max_timesteps = 200000;
    model.end_energy_db = -40;
    FullWaveFigures good;
    good.complete = true;
    good.directivity_db = 12.1;
    good.gain_db = 12.0;
    FullWaveRun run;
    run.timesteps = 5000;
    run.last_energy_db = -95.3;
    run.radiated_power_w = 1e-3;
    EXPECT_EQ(unconverged_run(run, model, good), "");

    FullWaveRun out_of_steps = run;
    out_of_steps.timesteps = 199999;
    out_of_steps.last_energy_db = -0.0;
    EXPECT_NE(unconverged_run(out_of_steps, model, good).find("did not converge"), std::string::npos);
    FullWaveRun not_decayed = run;
    not_decayed.last_energy_db = -31;
    EXPECT_NE(unconverged_run(not_decayed, model, good).find("fell by 31.0 dB"), std::string::npos);
    // No progress line read (a run of a second): its steps decide.
    FullWaveRun unread = run;
    unread.last_energy_db = 0;
    EXPECT_EQ(unconverged_run(unread, model, good), "");

    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (double directivity : {nan, inf}) {
        FullWaveFigures diverged = good;
        diverged.directivity_db = directivity;
        EXPECT_NE(unconverged_run(run, model, diverged).find("diverged"), std::string::npos);
    }
    for (double power : {0.0, nan, inf}) {
        FullWaveRun no_field = run;
        no_field.radiated_power_w = power;
        EXPECT_NE(unconverged_run(no_field, model, good).find("diverged"), std::string::npos);
    }
    FullWaveFigures incomplete = good;
    incomplete.complete = false;
    EXPECT_NE(unconverged_run(run, model, incomplete).find("diverged"), std::string::npos);
}

// A choke feed through the real openEMS at the coarse mesh (some 53,000
// cells, seconds): it converges, its guide is matched into the open
// (S11 under -15 dB: the ring takes away the open guide's mismatch), and
// the ring makes the E-plane beam nearly as wide as the H-plane's
// (within 15 degrees at 10 dB), which is the ring's purpose (Kumar 1978).
TEST(RevolvedFeedRun, AChokeFeedConvergesMatchedWithNearlyEqualBeams) {
    if (!openems_installed(FullWaveJob{})) GTEST_SKIP() << "openEMS is not installed";
    HornRunRequest request;
    request.dimensions = revolved_feed_start(RevolvedFeed::choke, 10.368e9, prime_focus_dish(0.6, 0.24));
    request.mesh = MeshLevel::coarse;
    request.threads = 2;
    const HornRunOutcome out = run_horn_full_wave(request);
    ASSERT_TRUE(out.failure.empty()) << out.failure;
    ASSERT_TRUE(out.figures.complete);
    EXPECT_LT(out.figures.port.s11_db, -15);
    EXPECT_GT(out.figures.directivity_db, 7);
    EXPECT_LT(out.figures.directivity_db, 11);
    ASSERT_TRUE(out.figures.e_plane.beamwidth_10db_deg && out.figures.h_plane.beamwidth_10db_deg);
    EXPECT_NEAR(*out.figures.e_plane.beamwidth_10db_deg, *out.figures.h_plane.beamwidth_10db_deg, 15);
}

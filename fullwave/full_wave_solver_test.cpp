// The quarter model against the half through the real openEMS: the magnetic
// wall x = 0 must stand where the half model's mirror image of the metal
// puts the field's symmetry plane. A small coarse run of the 10 GHz 10 dB
// H-plane sectoral horn on WG16 (some 48,000 and 95,000 cells, seconds
// each), the kind whose field is strongest at that wall.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_run.h"

namespace {

HornDimensions h_sectoral_10db() {
    HornDimensions h;
    h.kind = HornKind::h_sectoral;
    h.frequency_hz = 10e9;
    h.waveguide_a_m = 22.86e-3;
    h.waveguide_b_m = 10.16e-3;
    h.mouth_a_m = 109.33033e-3;
    h.mouth_b_m = 10.16e-3;
    h.axial_length_m = 95.81293e-3;
    return h;
}

FullWaveFigures run(ModelSymmetry symmetry, FullWaveModel& model) {
    FullWaveJob job;
    job.model = model = horn_model(h_sectoral_10db(), 8e9, 12e9, MeshLevel::coarse, symmetry);
    job.threads = 2;
    char folder[] = "/tmp/vantorix-solver-test-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    job.folder = folder;
    const FullWaveRun result = run_full_wave(job);
    std::filesystem::remove_all(job.folder);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    return full_wave_figures(result, model);
}

TEST(FullWaveSolver, TheQuarterModelIsTheHalfModel) {
    if (!openems_installed(FullWaveJob{})) GTEST_SKIP() << "openEMS is not installed";
    FullWaveModel quarter_model, half_model;
    const FullWaveFigures quarter = run(ModelSymmetry::quarter, quarter_model);
    const FullWaveFigures half = run(ModelSymmetry::half, half_model);
    ASSERT_TRUE(quarter.complete && half.complete);
    EXPECT_NEAR(quarter.directivity_db, half.directivity_db, 0.05);
    EXPECT_NEAR(quarter.gain_db, half.gain_db, 0.05);
    EXPECT_NEAR(quarter.port.s11_db, half.port.s11_db, 0.5);
    // The beam in the H-plane (the wide one), where the wall's place shows.
    ASSERT_TRUE(quarter.h_plane.beamwidth_3db_deg && half.h_plane.beamwidth_3db_deg);
    EXPECT_NEAR(*quarter.h_plane.beamwidth_3db_deg, *half.h_plane.beamwidth_3db_deg, 0.5);
}

// The coax probe's model through the real openEMS: the 10 GHz 15 dB
// pyramid on WR-90 fed by the build sheet's pin, coarse (some 200,000
// cells of the half, seconds). The run ends by its field's decay, the
// connector's S11 is a reflection (below 0 dB) over the band, and the power
// that the lumped port delivers is the power radiated, within the coarse
// mesh's error. A pin cut flush with the wall (half a millimetre) couples
// next to nothing: the line sees its open end, whose reflection is whole
// whatever the line's impedance, so the port's voltage and current must
// read a reactance (their phases a quarter turn apart).
HornDimensions pyramid_15db() {
    HornDimensions h;
    h.kind = HornKind::pyramidal;
    h.frequency_hz = 10e9;
    h.waveguide_a_m = 22.86e-3;
    h.waveguide_b_m = 10.16e-3;
    h.mouth_a_m = 77.35e-3;
    h.mouth_b_m = 57.15e-3;
    h.axial_length_m = 38.13e-3;
    return h;
}

TEST(FullWaveSolver, TheProbeModelRunsToItsEndAndItsPortBalancesThePower) {
    if (!openems_installed(FullWaveJob{})) GTEST_SKIP() << "openEMS is not installed";
    const HornDimensions h = pyramid_15db();
    ProbeFigures flush = build_sheet_probe(h);
    flush.pin_length_mm = 0.5;
    for (const ProbeFigures& probe : {build_sheet_probe(h), flush}) {
        const bool sheet = probe.pin_length_mm > 1;
        FullWaveJob job;
        job.model = probe_horn_model(h, 8e9, 12e9, MeshLevel::coarse, probe);
        ASSERT_TRUE(job.model.failure.empty()) << job.model.failure;
        job.threads = 2;
        char folder[] = "/tmp/vantorix-solver-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        job.folder = folder;
        const FullWaveRun result = run_full_wave(job);
        std::filesystem::remove_all(job.folder);
        ASSERT_TRUE(result.failure.empty()) << result.failure;
        EXPECT_LT(result.timesteps, job.model.max_timesteps - 1);
        EXPECT_LE(result.last_energy_db, job.model.end_energy_db);
        const FullWaveFigures f = full_wave_figures(result, job.model);
        for (const PortPoint& p : port_response(result, job.model, {8.5e9, 10e9, 11.5e9})) {
            EXPECT_TRUE(std::isfinite(p.s11_db)) << p.frequency_hz;
            if (sheet) EXPECT_LT(p.s11_db, -0.5) << p.frequency_hz;
            else EXPECT_NEAR(p.s11_db, 0, 0.3) << p.frequency_hz;
        }
        if (!sheet) continue;
        ASSERT_TRUE(f.complete);
        EXPECT_GT(f.error_figure, 0.85);
        EXPECT_LT(f.error_figure, 1.1);
        EXPECT_NEAR(f.realized_gain_db, f.gain_db - f.mismatch_loss_db, 1e-6);
    }
}

}  // namespace

namespace {

// A solver that leaves a child in the background holding its output, then
// ends: the run ends with it (the pipe's end is not waited for), and the
// child, in the solver's process group, is ended too. It used to wait as
// long as the child lived, and SIGTERM did not end it.
TEST(FullWaveSolver, ASolversBackgroundChildDoesNotHoldTheRun) {
    char folder[] = "/tmp/vantorix-solver-child-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path dir = folder, solver = dir / "solver", marker = dir / "child-alive";
    {
        std::FILE* f = std::fopen(solver.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\n(sleep 300; touch '%s') &\necho 'Timestep: 10 || Energy: ~1e-3 (- 0.00dB)'\nexit 0\n",
                     marker.c_str());
        std::fclose(f);
        std::filesystem::permissions(solver, std::filesystem::perms::owner_all);
    }
    FullWaveJob job;
    job.model = horn_model(h_sectoral_10db(), 8e9, 12e9, MeshLevel::coarse);
    job.openems = solver;
    job.nf2ff = solver;
    job.folder = dir;
    const auto start = std::chrono::steady_clock::now();
    const FullWaveRun result = run_full_wave(job);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 60) << "the run waited on the solver's background child";
    EXPECT_FALSE(result.failure.empty());  // it wrote no port's voltage or current
    // The background child is gone with its group: its pid no longer in
    // the group's (a pgrep of the sleep in this folder's name finds none).
    EXPECT_NE(std::system(("pgrep -f \"[t]ouch '" + marker.string() + "'\" > /dev/null").c_str()), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The coax probe's S11 two ways through the real openEMS, coarse: the whole
// probe model (the horn fed by the probe, a half) and the cascade of the
// mode port's run (a quarter) with the probe's transition alone, driven
// from the coax and from the guide. The 10.368 GHz 10 dB pyramid on WR-90
// (a mouth of 44 by 29 mm, 2 mm long: seconds a run) and the build
// sheet's pin, over the band +-3 %. The tolerances are what the coarse
// runs of this horn measured, with a margin of a half: S11 (the complex
// difference) 0.019 to 0.031 apart for the rule's pin and 0.034 to 0.042
// for a pin of 5.9 mm 4.6 mm from the short (at the normal mesh the
// matched pyramids and the dish's feed horn differ by up to 0.035: the
// two models' meshes of the horn, not the cascade); |S12 S21| within 0.03
// of 1 - |S11|^2, |S22|^2 within 0.034 of |S11|^2, and the absorbing
// layer's reflection 0.0065 to 0.0085 (-42 dB; -62 dB at the normal mesh).
FullWaveRun run_job(FullWaveModel model) {
    FullWaveJob job;
    job.model = std::move(model);
    job.threads = 2;
    char folder[] = "/tmp/vantorix-cascade-test-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    job.folder = folder;
    FullWaveRun result = run_full_wave(job);
    std::filesystem::remove_all(job.folder);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_LT(result.timesteps, job.model.max_timesteps - 1);
    return result;
}

TEST(FullWaveSolver, TheProbesCascadeIsTheWholeProbeModel) {
    if (!openems_installed(FullWaveJob{})) GTEST_SKIP() << "openEMS is not installed";
    HornDimensions h;
    h.kind = HornKind::pyramidal;
    h.frequency_hz = 10.368e9;
    h.waveguide_a_m = 22.86e-3;
    h.waveguide_b_m = 10.16e-3;
    h.mouth_a_m = 44.09e-3;
    h.mouth_b_m = 29.49e-3;
    h.axial_length_m = 1.94e-3;
    const double low = 0.8 * h.frequency_hz, high = 1.2 * h.frequency_hz;
    const ProbeFigures probe = build_sheet_probe(h);
    const FullWaveModel whole = probe_horn_model(h, low, high, MeshLevel::coarse, probe);
    const FullWaveModel port = horn_model(h, low, high, MeshLevel::coarse);
    const FullWaveModel coax = probe_transition_model(h, low, high, MeshLevel::coarse, probe, TransitionDrive::coax);
    const FullWaveModel guide = probe_transition_model(h, low, high, MeshLevel::coarse, probe, TransitionDrive::guide);
    for (const FullWaveModel* m : {&whole, &port, &coax, &guide}) ASSERT_TRUE(m->failure.empty()) << m->failure;
    const FullWaveRun whole_run = run_job(whole), port_run = run_job(port);
    const FullWaveRun coax_run = run_job(coax), guide_run = run_job(guide);
    std::vector<double> band;
    for (int i = 0; i < 7; ++i) band.push_back(h.frequency_hz * (0.97 + 0.01 * i));
    const std::vector<PortPoint> w = port_response(whole_run, whole, band), horn = port_response(port_run, port, band);
    for (std::size_t i = 0; i < band.size(); ++i) {
        const TwoPort s = two_port(transition_waves(coax_run, coax, band[i]), transition_waves(guide_run, guide, band[i]),
                                   band[i]);
        const PortPoint c = cascaded_port(horn[i], port.port.measure_z_mm, s, coax.guide_measure_z_mm, port.port.cutoff_hz);
        EXPECT_LT(std::abs(c.s11 - w[i].s11), 0.06) << band[i];
        // The transition is lossless, and it is reciprocal once the lumped
        // port's reading of the power (a few per cent) is divided out: the
        // product of the through waves is the lossless one.
        EXPECT_NEAR(std::abs(s.s12 * s.s21), 1 - std::norm(s.s11), 0.045) << band[i];
        EXPECT_NEAR(std::norm(s.s22), std::norm(s.s11), 0.05) << band[i];
        // Its absorbing layer sends back next to nothing.
        const TransitionWaves t = transition_waves(coax_run, coax, band[i]);
        EXPECT_LT(std::abs(t.a2 / t.b2), 0.013) << band[i];
    }
}

}  // namespace

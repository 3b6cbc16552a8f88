// The coax probe's S11 two ways, side by side: the whole probe model (the
// horn fed by the probe, a half) and the network cascade of the mode
// port's run (a quarter) with the probe's transition alone (two runs), for
// a rectangular horn and a pin; S11 over the band, the transition's power
// balance and reciprocity, the residual reflection of its absorbing layer,
// and the cascade again with the transition's guide plane 0.75 guide
// wavelength past the pin in place of 0.5 (the evanescent modes' check).
// Each step's run time. One JSON line at the end.
//
// Usage: probe_cascade_check coarse|normal|fine F_GHZ (a b A B L | design GAIN) PIN_MM SHORT_MM [THREADS [BAND_FRACTION]]
//   (mm); "design GAIN": the pyramid that `vantorix verify pyramidal --frequency F --gain GAIN` designs, on its
//   default guide. PIN_MM 0: the build sheet's probe. The band: the frequency +- BAND_FRACTION (0.03) in 7 steps.
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_run.h"
#include "command_line/horn_reports.h"
#include "core/horn_design.h"
#include "waveguide/waveguide_table.h"
#include "refinement/horn_run.h"

namespace {

double db(std::complex<double> s) { return 20 * std::log10(std::abs(s)); }

}  // namespace

int main(int argc, char** argv) {
    // A designed pyramid: "design GAIN" in place of the five lengths.
    const bool designed = argc > 3 && std::string(argv[3]) == "design";
    const int shift = designed ? -3 : 0;  // the arguments after the horn's
    if (argc < 10 + shift) {
        std::fprintf(stderr,
                     "usage: %s coarse|normal|fine F_GHZ (a b A B L | design GAIN) PIN_MM SHORT_MM [THREADS "
                     "[BAND_FRACTION]]\n",
                     argv[0]);
        return 2;
    }
    const std::string mesh = argv[1];
    const MeshLevel level = mesh == "coarse" ? MeshLevel::coarse : mesh == "fine" ? MeshLevel::fine : MeshLevel::normal;
    const long double ghz = std::strtold(argv[2], nullptr);
    HornDimensions horn;
    if (designed) {
        // As `vantorix verify pyramidal --frequency F --gain G` designs it.
        // The guide the dialogue recommends: the row whose band holds the frequency.
        HornInput input;
        apply_frequency_ghz(input, ghz);
        const std::optional<WaveguideRow> row = find_waveguide_for_frequency(input.freq_mhz);
        if (!row) return 2;
        horn = design_horn(HornKind::pyramidal, ghz, std::strtold(argv[4], nullptr), feed_waveguide(*row), Metal::copper)
                   .dimensions;
    } else {
        RectangularMeasurement measured;
        measured.kind = HornKind::pyramidal;
        measured.frequency_hz = static_cast<double>(ghz * 1e9L);
        measured.waveguide_a_m = std::atof(argv[3]) / 1000;
        measured.waveguide_b_m = std::atof(argv[4]) / 1000;
        measured.mouth_a_m = std::atof(argv[5]) / 1000;
        measured.mouth_b_m = std::atof(argv[6]) / 1000;
        measured.axial_length_m = std::atof(argv[7]) / 1000;
        horn = horn_from_measurement(measured);
    }
    argv += shift;
    argc += shift;
    ProbeFigures probe = build_sheet_probe(horn);
    if (std::atof(argv[8]) > 0) {
        probe.pin_length_mm = std::atof(argv[8]);
        probe.short_distance_mm = std::atof(argv[9]);
    }
    const int threads = argc > 10 ? std::atoi(argv[10]) : 2;
    const double fraction = argc > 11 ? std::atof(argv[11]) : 0.03;
    std::vector<long double> band_ghz;
    std::vector<double> band_hz;
    for (int i = 0; i < 7; ++i) {
        const double f = horn.frequency_hz * (1 - fraction + 2 * fraction * i / 6);
        band_ghz.push_back(static_cast<long double>(f / 1e9));
        band_hz.push_back(f);
    }
    HornRunRequest request;
    request.dimensions = horn;
    request.mesh = level;
    request.band_ghz = band_ghz;
    request.threads = threads;
    request.who = "probe_cascade_check";
    request.feed = FeedModel::probe;
    request.probe = probe;
    using Clock = std::chrono::steady_clock;

    auto t0 = Clock::now();
    request.whole_probe_model = true;
    const HornRunOutcome whole = run_horn_full_wave(request);
    const double whole_s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!whole.failure.empty()) {
        std::fprintf(stderr, "%s\n", whole.failure.c_str());
        return 3;
    }
    t0 = Clock::now();
    request.whole_probe_model = false;
    const HornRunOutcome cascade = run_horn_full_wave(request);
    const double cascade_s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!cascade.failure.empty() || !cascade.cascade.used) {
        std::fprintf(stderr, "%s\n", cascade.failure.c_str());
        return 3;
    }
    const ExcitationBand excitation = excitation_band(horn, band_ghz);
    t0 = Clock::now();
    TransitionOutcome farther;
    for (TransitionDrive drive : {TransitionDrive::coax, TransitionDrive::guide}) {
        FullWaveJob job;
        job.model = probe_transition_model(horn, excitation.low_hz, excitation.high_hz, level, probe, drive, 0.75);
        job.threads = threads;
        char folder[] = "/tmp/vantorix-cascade-check-XXXXXX";
        if (!mkdtemp(folder)) return 3;
        job.folder = folder;
        const FullWaveRun run = run_full_wave(job);
        std::filesystem::remove_all(job.folder);
        if (!run.failure.empty()) {
            std::fprintf(stderr, "%s\n", run.failure.c_str());
            return 3;
        }
        (drive == TransitionDrive::coax ? farther.coax_model : farther.guide_model) = job.model;
        (drive == TransitionDrive::coax ? farther.coax_run : farther.guide_run) = run;
    }
    const double farther_s = std::chrono::duration<double>(Clock::now() - t0).count();

    std::vector<double> all = band_hz;
    all.push_back(horn.frequency_hz);
    const std::vector<PortPoint> w = horn_port_response(whole, all), c = horn_port_response(cascade, all);
    const std::vector<PortPoint> h = port_response(cascade.run, cascade.model, all);
    const std::vector<TwoPort> s = transition_response(cascade.cascade.transition, all);
    const std::vector<TwoPort> s2 = transition_response(farther, all);
    std::printf("pin %.2f mm, short %.2f mm, %s mesh\n", probe.pin_length_mm, probe.short_distance_mm, mesh.c_str());
    std::printf("%9s %9s %9s %7s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "f (GHz)", "whole", "cascade", "diff",
                "cascade'", "1 run", "horn", "|S11|^2+", "|S22|^2+", "S12/S21", "PML", "S22 1 run", "|dS11|", "|dhorn|");
    std::printf("%9s %9s %9s %7s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "", "(dB)", "(dB)", "(dB)", "0.75 lg", "(dB)",
                "port (dB)", "|S21|^2", "|S12|^2", "(dB)", "(dB)", "less S22", "", "");
    double worst_w = 1e9, worst_c = 1e9, most = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The far end's reflection in the coax-driven run: what the guide
        // brings back from its absorbing layer, over what it sends.
        const TransitionWaves tw =
            transition_waves(cascade.cascade.transition.coax_run, cascade.cascade.transition.coax_model, all[i]);
        const PortPoint c2 = cascaded_port(h[i], cascade.model.port.measure_z_mm, s2[i],
                                           farther.coax_model.guide_measure_z_mm, cascade.model.port.cutoff_hz);
        // The cascade from the coax's run alone (lossless_two_port).
        const TwoPort one = lossless_two_port(tw, all[i]);
        const PortPoint c1 = cascaded_port(h[i], cascade.model.port.measure_z_mm, one,
                                           cascade.cascade.transition.coax_model.guide_measure_z_mm,
                                           cascade.model.port.cutoff_hz);
        // The horn's reflection that the whole model shows, the transition
        // taken off its S11 (G = (S - S11) / (S12 S21 + S22 (S - S11))), against
        // the mode port's moved to the same plane.
        const std::complex<double> e = w[i].s11 - s[i].s11;
        const std::complex<double> seen = e / (s[i].s12 * s[i].s21 + s[i].s22 * e);
        const std::complex<double> moved = shifted_reflection(
            h[i].s11, all[i], cascade.model.port.cutoff_hz,
            cascade.cascade.transition.coax_model.guide_measure_z_mm - cascade.model.port.measure_z_mm);
        std::printf("%9.4f %9.2f %9.2f %7.2f %9.2f %9.2f %9.2f %9.4f %9.4f %9.3f %9.1f %9.4f %9.4f %9.4f\n", all[i] / 1e9,
                    w[i].s11_db, c[i].s11_db, c[i].s11_db - w[i].s11_db, c2.s11_db, c1.s11_db, h[i].s11_db,
                    std::norm(s[i].s11) + std::norm(s[i].s21), std::norm(s[i].s22) + std::norm(s[i].s12),
                    db(s[i].s12 / s[i].s21), db(tw.a2 / tw.b2), std::abs(one.s22 - s[i].s22),
                    std::abs(c[i].s11 - w[i].s11), std::abs(seen - moved));
        if (i + 1 < all.size()) {
            worst_w = std::min(worst_w, -w[i].s11_db);
            worst_c = std::min(worst_c, -c[i].s11_db);
        }
        most = std::max(most, std::fabs(c[i].s11_db - w[i].s11_db));
    }
    const TransitionOutcome& t = cascade.cascade.transition;
    std::printf("return loss: whole %.1f dB at f, %.1f worst; cascade %.1f at f, %.1f worst\n", -w.back().s11_db,
                worst_w, -c.back().s11_db, worst_c);
    std::printf("seconds: whole %.1f (openEMS %.1f, %lld cells, %ld steps); cascade %.1f (port %.1f, %lld cells, %ld "
                "steps; transition %.1f + %.1f, %lld cells, %ld + %ld steps); farther transition %.1f\n",
                whole_s, whole.run.seconds, whole.run.cells, whole.run.timesteps, cascade_s, cascade.run.seconds,
                cascade.run.cells, cascade.run.timesteps, t.coax_run.seconds, t.guide_run.seconds, t.coax_run.cells,
                t.coax_run.timesteps, t.guide_run.timesteps, farther_s);
    std::printf("{\"pin_mm\": %.3f, \"short_mm\": %.3f, \"whole_centre_rl\": %.2f, \"whole_worst_rl\": %.2f, "
                "\"cascade_centre_rl\": %.2f, \"cascade_worst_rl\": %.2f, \"most_difference_db\": %.3f, "
                "\"whole_s\": %.1f, \"cascade_s\": %.1f, \"whole_gain_db\": %.3f, \"cascade_gain_db\": %.3f, "
                "\"whole_realized_db\": %.3f, \"cascade_realized_db\": %.3f}\n",
                probe.pin_length_mm, probe.short_distance_mm, -w.back().s11_db, worst_w, -c.back().s11_db, worst_c,
                most, whole_s, cascade_s, whole.figures.gain_db, cascade.figures.gain_db,
                whole.figures.realized_gain_db, cascade.figures.realized_gain_db);
    return 0;
}

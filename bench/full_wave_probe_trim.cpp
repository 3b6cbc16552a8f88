// A rectangular horn through openEMS fed by the coax probe of each pin
// length given (the back short at the distance given, the build sheet's
// pin diameter and line), on two threads: S11 at the frequency and its
// best over the band a fifth either side, as one JSON line a pin. The
// probe model's figures varied as a search for the probe's match would
// vary them (fullwave/horn_model.h, probe_horn_model).
//
// Usage: full_wave_probe_trim coarse|normal|fine F_GHZ a b A B L SHORT_MM PIN_MM...   (mm)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_run.h"

int main(int argc, char** argv) {
    if (argc < 11) {
        std::fprintf(stderr, "usage: %s coarse|normal|fine F_GHZ a b A B L SHORT_MM PIN_MM... (mm)\n", argv[0]);
        return 2;
    }
    const std::string mesh = argv[1];
    const MeshLevel level = mesh == "coarse" ? MeshLevel::coarse : mesh == "fine" ? MeshLevel::fine : MeshLevel::normal;
    HornDimensions h;
    h.kind = HornKind::pyramidal;
    h.frequency_hz = std::atof(argv[2]) * 1e9;
    h.waveguide_a_m = std::atof(argv[3]) / 1000;
    h.waveguide_b_m = std::atof(argv[4]) / 1000;
    h.mouth_a_m = std::atof(argv[5]) / 1000;
    h.mouth_b_m = std::atof(argv[6]) / 1000;
    h.axial_length_m = std::atof(argv[7]) / 1000;
    const double low = std::max(0.8 * h.frequency_hz, 1.03 * feed_cutoff_hz(h)), high = 1.2 * h.frequency_hz;
    std::vector<double> band;
    for (double f = 0.85 * h.frequency_hz; f <= 1.15 * h.frequency_hz + 1; f += 0.01 * h.frequency_hz) band.push_back(f);
    for (int i = 9; i < argc; ++i) {
        ProbeFigures probe = build_sheet_probe(h);
        probe.short_distance_mm = std::atof(argv[8]);
        probe.pin_length_mm = std::atof(argv[i]);
        FullWaveJob job;
        job.model = probe_horn_model(h, low, high, level, probe);
        if (!job.model.failure.empty()) {
            std::fprintf(stderr, "pin %g mm: %s\n", probe.pin_length_mm, job.model.failure.c_str());
            continue;
        }
        job.threads = 2;
        char folder[] = "/tmp/vantorix-probe-trim-XXXXXX";
        if (!mkdtemp(folder)) return 3;
        job.folder = folder;
        const FullWaveRun run = run_full_wave(job);
        std::filesystem::remove_all(job.folder);
        if (!run.failure.empty()) {
            std::fprintf(stderr, "pin %g mm: %s\n", probe.pin_length_mm, run.failure.c_str());
            continue;
        }
        const FullWaveFigures f = full_wave_figures(run, job.model);
        double best = 0, best_f = 0;
        for (const PortPoint& p : port_response(run, job.model, band))
            if (p.s11_db < best) {
                best = p.s11_db;
                best_f = p.frequency_hz;
            }
        std::printf("{\"pin_mm\": %g, \"short_mm\": %g, \"mesh\": \"%s\", \"cells\": %lld, \"seconds\": %.1f, "
                    "\"s11_db\": %.2f, \"mismatch_loss_db\": %.2f, \"best_s11_db\": %.2f, \"best_ghz\": %.3f, "
                    "\"error_figure\": %.3f}\n",
                    probe.pin_length_mm, probe.short_distance_mm, mesh.c_str(), run.cells, run.seconds, f.port.s11_db,
                    f.mismatch_loss_db, best, best_f / 1e9, f.error_figure);
        std::fflush(stdout);
    }
    return 0;
}

// One horn through openEMS as verify models it, as the quarter or as the
// half (the electric wall alone), on two threads: the figures verify gives
// (directivity, gain, radiated over accepted power, S11) as one JSON line.
// For the check of the magnetic wall (scripts/full_wave_symmetry runs it
// beside `vantorix design`, which gives the horn's dimensions).
//
// Usage: full_wave_symmetry quarter|half coarse|normal|fine KIND F_GHZ
//          a b A B L          (rectangular, mm)
//          D APEX_TO_MOUTH    (conical, designed: to its apex, mm)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_run.h"

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s quarter|half coarse|normal|fine KIND F_GHZ dimensions (mm)...\n", argv[0]);
        return 2;
    }
    const bool half = std::strcmp(argv[1], "half") == 0;
    const std::string mesh = argv[2], kind = argv[3];
    const MeshLevel level = mesh == "coarse" ? MeshLevel::coarse : mesh == "fine" ? MeshLevel::fine : MeshLevel::normal;
    HornDimensions h;
    h.frequency_hz = std::atof(argv[4]) * 1e9;
    auto mm = [&](int i) { return i < argc ? std::atof(argv[i]) / 1000 : 0.0; };
    if (kind == "conical") {
        h.kind = HornKind::conical;
        h.mouth_diameter_m = mm(5);
        h.cone_apex_to_mouth_m = h.axial_length_m = mm(6);
    } else {
        h.kind = kind == "pyramidal" ? HornKind::pyramidal : kind == "e-sectoral" ? HornKind::e_sectoral : HornKind::h_sectoral;
        h.waveguide_a_m = mm(5);
        h.waveguide_b_m = mm(6);
        h.mouth_a_m = mm(7);
        h.mouth_b_m = mm(8);
        h.axial_length_m = mm(9);
    }
    // verify's band: a fifth either side, kept 3 % above the feed's cut-off.
    const double low = std::max(0.8 * h.frequency_hz, 1.03 * feed_cutoff_hz(h)), high = 1.2 * h.frequency_hz;
    FullWaveJob job;
    job.model = horn_model(h, low, high, level, half ? ModelSymmetry::half : ModelSymmetry::quarter);
    if (!job.model.failure.empty()) {
        std::fprintf(stderr, "%s\n", job.model.failure.c_str());
        return 2;
    }
    job.threads = 2;
    char folder[] = "/tmp/vantorix-symmetry-XXXXXX";
    if (!mkdtemp(folder)) return 3;
    job.folder = folder;
    const FullWaveRun run = run_full_wave(job);
    if (!std::getenv("KEEP_RUN")) std::filesystem::remove_all(job.folder);
    if (!run.failure.empty()) {
        std::fprintf(stderr, "%s\n", run.failure.c_str());
        return 3;
    }
    const FullWaveFigures f = full_wave_figures(run, job.model);
    std::printf("{\"symmetry\": \"%s\", \"mesh\": \"%s\", \"kind\": \"%s\", \"frequency_ghz\": %g, \"cells\": %lld, "
                "\"seconds\": %.1f, \"timesteps\": %ld, \"directivity_db\": %.3f, \"gain_db\": %.3f, "
                "\"error_figure\": %.4f, \"s11_db\": %.2f, \"voltage_factor\": %.4f, \"current_factor\": %.4f%s%s}\n",
                half ? "half" : "quarter", mesh.c_str(), kind.c_str(), h.frequency_hz / 1e9, run.cells, run.seconds,
                run.timesteps, f.directivity_db, f.gain_db, f.error_figure, f.port.s11_db, run.port_voltage_factor,
                run.port_current_factor, std::getenv("KEEP_RUN") ? ", \"folder\": \"" : "",
                std::getenv("KEEP_RUN") ? (std::string(folder) + "\"").c_str() : "");
    return 0;
}

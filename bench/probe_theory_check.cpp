// The coax probe model beside the thin-probe theory (fullwave/probe_theory.h):
// the build sheet's probe in a straight guide long enough that its open
// end's echo can be gated off, so that the guide reads as matched past the
// pin; for each pin length given, the model's input resistance and
// reactance at the wall beside the theory's TE10 impedance, one JSON line a
// frequency. A check of the model against theory, not a measurement.
//
// Usage: probe_theory_check coarse|normal|fine F_GHZ a b GUIDE_MM SHORT_MM LINE_MM PIN_DIAMETER_MM PIN_MM...   (mm)
// (LINE_MM: the coax line's length below the wall, to the port; the
// impedance is carried up it to the wall, so a short line leaves less to
// the line's own figures. PIN_DIAMETER_MM: the pin's, 1.27 for the SMA
// socket's; the PTFE's diameter is scaled with it, so that the line stays
// the 49 ohm one.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_run.h"
#include "fullwave/probe_theory.h"

int main(int argc, char** argv) {
    if (argc < 10) {
        std::fprintf(stderr, "usage: %s coarse|normal|fine F_GHZ a b GUIDE_MM SHORT_MM LINE_MM PIN_DIAMETER_MM PIN_MM... (mm)\n", argv[0]);
        return 2;
    }
    const std::string mesh = argv[1];
    const MeshLevel level = mesh == "coarse" ? MeshLevel::coarse : mesh == "fine" ? MeshLevel::fine : MeshLevel::normal;
    HornDimensions h;
    h.kind = HornKind::pyramidal;
    h.frequency_hz = std::atof(argv[2]) * 1e9;
    h.waveguide_a_m = h.mouth_a_m = std::atof(argv[3]) / 1000;
    h.waveguide_b_m = h.mouth_b_m = std::atof(argv[4]) / 1000;
    h.axial_length_m = std::atof(argv[5]) / 1000;
    const double low = std::max(0.8 * h.frequency_hz, 1.03 * feed_cutoff_hz(h)), high = 1.2 * h.frequency_hz;
    std::vector<double> band;
    for (double f = 0.85 * h.frequency_hz; f <= 1.151 * h.frequency_hz; f += 0.025 * h.frequency_hz) band.push_back(f);
    for (int i = 9; i < argc; ++i) {
        ProbeFigures probe = build_sheet_probe(h);
        probe.short_distance_mm = std::atof(argv[6]);
        probe.line_length_mm = std::atof(argv[7]);
        const double pin_diameter = std::atof(argv[8]);
        probe.dielectric_diameter_mm *= pin_diameter / probe.pin_diameter_mm;
        probe.pin_diameter_mm = pin_diameter;
        probe.pin_length_mm = std::atof(argv[i]);
        FullWaveJob job;
        job.model = probe_horn_model(h, low, high, level, probe);
        if (!job.model.failure.empty()) {
            std::fprintf(stderr, "pin %g mm: %s\n", probe.pin_length_mm, job.model.failure.c_str());
            continue;
        }
        // The run need last only past the gate (below): its time steps
        // from the smallest cells by the Courant limit (openEMS's own step
        // is no longer), for the echo's time and a pulse more.
        {
            double inverse = 0;
            for (const auto& lines : job.model.lines_mm) {
                double smallest = 1e9;
                for (std::size_t n = 1; n < lines.size(); ++n) smallest = std::min(smallest, lines[n] - lines[n - 1]);
                inverse += 1 / (smallest * smallest * 1e-6);
            }
            const double step = 1 / (299792458.0 * std::sqrt(inverse));
            const double fc = (high - low) / 2, t0 = 9 / (2 * 3.141592653589793 * fc);
            const double needed = guide_echo_time_s(job.model, 1.15 * high) + 2 * t0;
            job.model.max_timesteps = std::min<long>(job.model.max_timesteps, static_cast<long>(needed / step) + 1);
        }
        job.threads = 2;
        char folder[] = "/tmp/vantorix-probe-theory-XXXXXX";
        if (!mkdtemp(folder)) return 3;
        job.folder = folder;
        const FullWaveRun run = run_full_wave(job);
        std::filesystem::remove_all(job.folder);
        if (!run.failure.empty()) {
            std::fprintf(stderr, "pin %g mm: %s\n", probe.pin_length_mm, run.failure.c_str());
            continue;
        }
        // The Gaussian pulse lasts 2 t0, t0 = 9 / (2 pi fc) (openEMS's
        // excitation of type 0); the echo comes after the round trip at the
        // group velocity of the pulse's highest frequencies (f_max, openEMS's
        // 20 dB edge, is 1.3 times the band's top in the model). The gate
        // falls at the echo's start, a quarter pulse after the pulse has
        // passed the pin's port and the pin's own ringing has died.
        const double fc = (high - low) / 2, t0 = 9 / (2 * 3.141592653589793 * fc);
        const double echo = guide_echo_time_s(job.model, 1.15 * high);
        const double gate = echo + t0 / 3, taper = t0 / 3;
        if (run.voltage.time_s.empty() || run.voltage.time_s.back() < gate) {
            std::fprintf(stderr, "pin %g mm: the run ended before the gate at %.2f ns\n", probe.pin_length_mm, gate * 1e9);
            continue;
        }
        const std::vector<std::complex<double>> z = gated_wall_impedance(run, job.model, band, gate, taper);
        ThinProbeInGuide theory{h.waveguide_a_m * 1000, h.waveguide_b_m * 1000, probe.pin_length_mm,
                                h.waveguide_a_m * 500, probe.short_distance_mm};
        for (std::size_t n = 0; n < band.size(); ++n) {
            const std::complex<double> t = thin_probe_te10_impedance(theory, band[n]);
            std::printf("{\"mesh\": \"%s\", \"a_mm\": %.3f, \"b_mm\": %.3f, \"guide_mm\": %.1f, \"pin_mm\": %g, "
                        "\"pin_diameter_mm\": %g, \"short_mm\": %g, \"line_mm\": %g, \"port_to_wall_mm\": %.3f, \"frequency_ghz\": %.4f, "
                        "\"model_r_ohm\": %.2f, \"model_x_ohm\": %.2f, \"theory_r_ohm\": %.2f, \"theory_x10_ohm\": %.2f, "
                        "\"gate_ns\": %.3f, \"pulse_ns\": %.3f, \"cells\": %lld, \"seconds\": %.1f}\n",
                        mesh.c_str(), theory.a_mm, theory.b_mm, h.axial_length_m * 1000, probe.pin_length_mm,
                        probe.pin_diameter_mm, probe.short_distance_mm, probe.line_length_mm,
                        job.model.probe.wall_y_mm - job.model.probe.port_top_y_mm, band[n] / 1e9,
                        z[n].real(), z[n].imag(), t.real(), t.imag(), gate * 1e9, 2 * t0 * 1e9, run.cells, run.seconds);
        }
        std::fflush(stdout);
    }
    return 0;
}

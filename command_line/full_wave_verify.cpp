#include "command_line/full_wave_verify.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "refinement/horn_run.h"

namespace {

// A figure of the run or the analysis: none where it is undefined or not finite.
std::optional<long double> known(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return *value;
}


const char* mesh_name(MeshLevel level) {
    switch (level) {
        case MeshLevel::coarse: return "coarse";
        case MeshLevel::normal: return "normal";
        case MeshLevel::fine: return "fine";
    }
    return "";
}

void beam_section(std::vector<Figure>& f, const std::string& prefix, const BeamFigures& e, const BeamFigures& h) {
    f.push_back(angle_figure(prefix + "beamwidth_3db_e", "E-plane 3 dB beamwidth", e.beamwidth_3db_deg));
    f.push_back(angle_figure(prefix + "beamwidth_3db_h", "H-plane 3 dB beamwidth", h.beamwidth_3db_deg));
    f.push_back(angle_figure(prefix + "beamwidth_10db_e", "E-plane 10 dB beamwidth", e.beamwidth_10db_deg));
    f.push_back(angle_figure(prefix + "beamwidth_10db_h", "H-plane 10 dB beamwidth", h.beamwidth_10db_deg));
    // A side lobe's level against the peak: negative, as the dialogue gives it.
    auto below = [](const std::optional<double>& db) { return db ? std::optional<double>(-*db) : std::nullopt; };
    f.push_back(level_figure(prefix + "side_lobe_e", "E-plane first side lobe", known(below(e.first_side_lobe_db)), 1));
    f.push_back(level_figure(prefix + "side_lobe_h", "H-plane first side lobe", known(below(h.first_side_lobe_db)), 1));
    f.push_back(length_figure(prefix + "phase_centre_e", "E-plane phase centre behind mouth",
                              e.phase_centre_behind_mouth_m));
    f.push_back(length_figure(prefix + "phase_centre_h", "H-plane phase centre behind mouth",
                              h.phase_centre_behind_mouth_m));
}

std::optional<double> difference(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

}  // namespace

FigureReport verify_report(const VerifyRequest& request, const FullWaveModel& model, const FullWaveRun& run,
                           const FullWaveFigures& figures) {
    FigureReport report;
    report.title = request.title + ": full-wave (openEMS) beside aperture theory";
    ReportSection head{"", {}};
    head.figures.push_back(
        frequency_figure("frequency", "Frequency", model.frequency_hz / 1e9));
    const HornDimensions& h = request.dimensions;
    if (h.kind == HornKind::conical) {
        head.figures.push_back(length_figure("mouth_diameter", "Mouth diameter", h.mouth_diameter_m));
        head.figures.push_back(length_figure("throat_diameter", "Throat diameter (as modelled)",
                                             2 * model.port.radius_mm / 1000, 2));
        head.figures.push_back(length_figure("cone_apex_to_mouth", "Apex to mouth", h.cone_apex_to_mouth_m));
    } else {
        head.figures.push_back(length_figure("waveguide_a", "Waveguide a", h.waveguide_a_m, 2));
        head.figures.push_back(length_figure("waveguide_b", "Waveguide b", h.waveguide_b_m, 2));
        head.figures.push_back(length_figure("mouth_a", "Mouth A (H-plane)", h.mouth_a_m));
        head.figures.push_back(length_figure("mouth_b", "Mouth B (E-plane)", h.mouth_b_m));
        head.figures.push_back(length_figure("apex_to_mouth_e", "E-plane apex to mouth",
                                             known(h.apex_to_mouth_e_m)));
        head.figures.push_back(length_figure("apex_to_mouth_h", "H-plane apex to mouth",
                                             known(h.apex_to_mouth_h_m)));
    }
    head.figures.push_back(length_figure("axial_length", "Axial length (throat to mouth, as modelled)",
                                         model.mouth_z_mm / 1000));
    head.figures.push_back(text_figure("mesh", "Mesh", mesh_name(model.level)));
    head.figures.push_back(length_figure("largest_cell", "Largest cell", model.cell_mm / 1000, 2));
    head.figures.push_back(ratio_figure("cells", "Cells (a quarter of the horn)", static_cast<double>(run.cells), 0));
    head.figures.push_back(ratio_figure("timesteps", "Time steps", static_cast<double>(run.timesteps), 0));
    head.figures.push_back(level_figure("energy_decay", "Field energy at the end", known(run.last_energy_db), 1));
    head.figures.push_back(ratio_figure("run_seconds", "Run time (s)", known(run.seconds), 0));
    report.sections.push_back(head);

    ReportSection full{"Full-wave", {}};
    std::vector<Figure>& f = full.figures;
    f.push_back(level_figure("directivity", "Directivity", known(figures.directivity_db)));
    f.push_back(level_figure("gain", "Gain (from the accepted power)", known(figures.gain_db)));
    f.push_back(ratio_figure("error_figure", "Radiated over accepted power", known(figures.error_figure)));
    f.push_back(level_figure("s11", "S11 at the frequency", known(figures.port.s11_db), 1));
    f.push_back(ratio_figure("vswr", "VSWR at the frequency", known(figures.port.vswr), 2));
    beam_section(f, "", figures.e_plane, figures.h_plane);
    report.sections.push_back(full);

    const HornAnalysis& a = request.analysis;
    ReportSection aperture{"Aperture theory", {}};
    std::vector<Figure>& g = aperture.figures;
    g.push_back(level_figure("aperture_directivity", "Directivity",
                             known(a.horn_exists ? std::optional<double>(a.directivity_db) : std::nullopt)));
    beam_section(g, "aperture_", a.e_plane, a.h_plane);
    report.sections.push_back(aperture);

    ReportSection diff{"Aperture theory less full-wave", {}};
    diff.figures.push_back(level_figure("directivity_difference", "Directivity",
                                        known(a.horn_exists ? difference(a.directivity_db, figures.directivity_db)
                                                             : std::nullopt)));
    diff.figures.push_back(angle_figure("beamwidth_10db_difference_e", "E-plane 10 dB beamwidth",
                                        difference(a.e_plane.beamwidth_10db_deg, figures.e_plane.beamwidth_10db_deg)));
    diff.figures.push_back(angle_figure("beamwidth_10db_difference_h", "H-plane 10 dB beamwidth",
                                        difference(a.h_plane.beamwidth_10db_deg, figures.h_plane.beamwidth_10db_deg)));
    report.sections.push_back(diff);

    // The radiated over the accepted power of converged runs, as measured
    // over the kinds (after the magnetic wall was put on the dual grid):
    // 0.937 to 0.988 at the normal mesh, 0.960 to 0.962 at the fine, 0.87
    // to 0.97 at the coarse; the H-plane sectoral horns lowest. Outside
    // this band the run is not to be trusted.
    const double lowest = request.mesh == MeshLevel::coarse ? 0.85 : 0.93, highest = 1.03;
    if (figures.error_figure > 0 && (figures.error_figure < lowest || figures.error_figure > highest)) {
        char note[240];
        std::snprintf(note, sizeof note,
                      "The radiated over the accepted power lies outside %.2f to %.2f, where converged runs of this "
                      "mesh lie: the run has not converged; try --mesh fine.",
                      lowest, highest);
        report.notes.push_back(note);
    }
    report.checks = a.checks;  // aperture theory's, as design and analyse give them
    report.notes.push_back("The model: walls as perfectly conducting sheets on the mesh (no loss), the feed as a "
                           "TE10 (TE11 for the cone) port with its back short, no flange, in free space.");
    return report;
}

VerifyOutcome verify_horn(const VerifyRequest& request) {
    VerifyOutcome outcome;
    HornRunRequest run_request;
    run_request.dimensions = request.dimensions;
    run_request.mesh = request.mesh;
    run_request.band_ghz = request.band_ghz;
    run_request.keep = request.keep;
    run_request.progress = request.progress;
    const HornRunOutcome ran = run_horn_full_wave(run_request);
    if (!ran.failure.empty()) {
        outcome.status = ran.status;
        outcome.failure = ran.failure;
        return outcome;
    }
    const FullWaveModel& model = ran.model;
    const FullWaveRun& run = ran.run;
    outcome.figures = ran.figures;
    outcome.report = verify_report(request, model, run, outcome.figures);
    std::vector<double> frequencies;
    for (long double g : request.band_ghz) frequencies.push_back(static_cast<double>(g) * 1e9);
    if (frequencies.empty()) frequencies.push_back(model.frequency_hz);
    outcome.band = port_response(run, model, frequencies);
    for (const PortPoint& p : outcome.band) {
        outcome.band_rows.push_back({
            frequency_figure("frequency", "Frequency", p.frequency_hz / 1e9),
            level_figure("s11", "S11", known(p.s11_db), 1),
            ratio_figure("vswr", "VSWR", known(p.vswr), 2),
        });
    }
    return outcome;
}

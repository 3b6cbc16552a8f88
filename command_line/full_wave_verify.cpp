#include "command_line/full_wave_verify.h"
#include "command_line/horn_reports.h"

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

#include <nlohmann/json.hpp>

namespace {

// A figure of the run or the analysis: none where it is undefined or not finite.
std::optional<long double> known(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return *value;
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
                           const FullWaveFigures& figures, const ProbeCascade& cascade) {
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
        // The guide in design's vocabulary: its names, its sides as stored, its band.
        if (request.guide) {
            add_waveguide(head.figures, *request.guide);
        } else {
            head.figures.push_back(length_figure("waveguide_a", "Waveguide a", h.waveguide_a_m, 2));
            head.figures.push_back(length_figure("waveguide_b", "Waveguide b", h.waveguide_b_m, 2));
        }
        head.figures.push_back(length_figure("mouth_a", "Mouth A (H-plane)", h.mouth_a_m));
        head.figures.push_back(length_figure("mouth_b", "Mouth B (E-plane)", h.mouth_b_m));
        head.figures.push_back(length_figure("apex_to_mouth_e", "E-plane apex to mouth",
                                             known(h.apex_to_mouth_e_m)));
        head.figures.push_back(length_figure("apex_to_mouth_h", "H-plane apex to mouth",
                                             known(h.apex_to_mouth_h_m)));
    }
    head.figures.push_back(length_figure("axial_length", "Axial length (throat to mouth, as modelled)",
                                         model.mouth_z_mm / 1000));
    head.figures.push_back(text_figure("mesh", "Mesh", mesh_level_name(model.level)));
    head.figures.push_back(length_figure("largest_cell", "Largest cell", model.cell_mm / 1000, 2));
    // The probe's S11 by the cascade: the horn's run is the mode port's, a quarter.
    const bool cascaded = cascade.used;
    const bool probe = model.feed == FeedModel::probe || cascaded;
    const TransitionOutcome& t = cascade.transition;
    head.figures.push_back(ratio_figure("cells",
                                        model.feed == FeedModel::probe ? "Cells (a half of the horn)"
                                                                       : "Cells (a quarter of the horn)",
                                        static_cast<double>(run.cells), 0));
    head.figures.push_back(ratio_figure("timesteps", "Time steps", static_cast<double>(run.timesteps), 0));
    head.figures.push_back(level_figure("energy_decay", "Field energy at the end", known(run.last_energy_db), 1));
    const double seconds = run.seconds + (cascaded ? t.seconds : 0);
    head.figures.push_back(ratio_figure("run_seconds", cascaded ? "Run time (s, the horn's and the transition's)"
                                                                : "Run time (s)",
                                        known(seconds), 0));
    if (probe)
        head.figures.push_back(text_figure("s11_model", "S11 from",
                                           cascaded ? "the port's run cascaded with the probe's transition"
                                                    : "the whole probe model"));
    if (cascaded) {
        head.figures.push_back(ratio_figure("transition_cells", "Cells of the probe's transition (a half)",
                                            static_cast<double>(t.coax_run.cells), 0));
        head.figures.push_back(ratio_figure("transition_run_seconds", "Transition's two runs, side by side (s)",
                                            known(t.seconds), 0));
    }
    report.sections.push_back(head);

    ReportSection full{"Full-wave", {}};
    std::vector<Figure>& f = full.figures;
    f.push_back(level_figure("directivity", "Directivity", known(figures.directivity_db)));
    f.push_back(level_figure("gain", "Gain (from the accepted power)", known(figures.gain_db)));
    f.push_back(ratio_figure("error_figure", "Radiated over accepted power", known(figures.error_figure)));
    f.push_back(level_figure("s11", "S11 at the frequency", known(figures.port.s11_db), 1));
    f.push_back(ratio_figure("vswr", "VSWR at the frequency", known(figures.port.vswr), 2));
    if (probe) {
        // The probe's run: S11 is the connector's, and the gain counting
        // its mismatch is what a builder measures through the connector.
        f.push_back(level_figure("mismatch_loss", "Mismatch loss at the frequency", known(figures.mismatch_loss_db), 2));
        f.push_back(level_figure("realized_gain", "Gain counting the mismatch (from the incident power)",
                                 known(figures.realized_gain_db)));
    }
    beam_section(f, "", figures.e_plane, figures.h_plane);
    report.sections.push_back(full);
    if (probe) {
        const ProbeFigures& p = cascaded ? t.coax_model.probe.figures : model.probe.figures;
        ReportSection feed{"Coax probe (as modelled)", {}};
        feed.figures.push_back(length_figure("probe_from_short", "Pin from the back short", p.short_distance_mm / 1000, 2));
        feed.figures.push_back(length_figure("probe_length", "Pin length inside the guide", p.pin_length_mm / 1000, 2));
        feed.figures.push_back(length_figure("probe_diameter", "Pin diameter", p.pin_diameter_mm / 1000, 2));
        feed.figures.push_back(length_figure("probe_dielectric_diameter", "Dielectric (hole) diameter",
                                             p.dielectric_diameter_mm / 1000, 2));
        feed.figures.push_back(ratio_figure("probe_reference_impedance", "S11 referred to (ohm)", p.reference_ohm, 0));
        report.sections.push_back(feed);
    }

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
    // The coax probe's lumped port reads the accepted power a few per cent
    // low: converged probe runs read 1.03 to 1.06 at the normal mesh (the
    // pyramids of 15 and 20 dB at 10 GHz, the f/D 0.4 dish's feed, the
    // 20 dB cone, the 15 dB pyramid's pin from 5 to 7 mm), 1.024 at the fine
    // and 1.06 at the coarse (the 15 dB pyramid).
    // With the cascade the accepted power is the mode port's: its band.
    const bool probe_feed = model.feed == FeedModel::probe;
    const double lowest = request.mesh == MeshLevel::coarse ? 0.85 : 0.93;
    const double highest = probe_feed ? (request.mesh == MeshLevel::coarse ? 1.10 : 1.07) : 1.03;
    if (figures.error_figure > 0 && (figures.error_figure < lowest || figures.error_figure > highest)) {
        char note[240];
        std::snprintf(note, sizeof note,
                      "The radiated over the accepted power lies outside %.2f to %.2f, where converged runs of this "
                      "mesh lie: the run has not converged; try --mesh fine.",
                      lowest, highest);
        report.notes.push_back(note);
    }
    report.checks = a.checks;  // aperture theory's, as design and analyse give them
    if (cascaded)
        report.notes.push_back("The model: walls as perfectly conducting sheets on the mesh (no loss), the horn fed by "
                               "a TE10 port with its back short, no flange, in free space, a quarter of it simulated; "
                               "the build sheet's coax probe (an SMA socket's 50 ohm line, its PTFE through the wall, "
                               "the pin into the guide, its back short) simulated alone, a half of the feed guide "
                               "ended in an absorbing layer, driven from the coax and from the guide. S11 and VSWR "
                               "are the connector's, by network cascade of the two (exact while the guide carries "
                               "its TE10 alone between the pin and the horn); the gain from the accepted power "
                               "leaves the mismatch out, the gain counting the mismatch takes it in.");
    else if (probe)
        report.notes.push_back("The model: walls as perfectly conducting sheets on the mesh (no loss), the feed as the "
                               "build sheet's coax probe (an SMA socket's 50 ohm line, its PTFE through the wall, the "
                               "pin into the guide) with its back short, no flange, in free space; half of it "
                               "simulated. S11 and VSWR are the connector's; the gain from the accepted power leaves "
                               "the mismatch out, the gain counting the mismatch takes it in." +
                               (cascade.whole_model.empty() ? std::string()
                                                            : " S11 is the whole model's, not a cascade's: " +
                                                                  cascade.whole_model + "."));
    else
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
    run_request.threads = request.threads;
    run_request.feed = request.feed;
    const HornRunOutcome ran = run_horn_full_wave(run_request);
    if (!ran.failure.empty()) {
        outcome.status = ran.status;
        outcome.failure = ran.failure;
        // A run that failed, did not converge or diverged gives no figure:
        // its report has them all null (the horn's own figures beside).
        if (ran.status == 3 && ran.model.failure.empty()) {
            const double nan = std::nan("");
            FullWaveFigures none;
            none.directivity_db = none.gain_db = none.realized_gain_db = none.mismatch_loss_db = none.error_figure = nan;
            none.port.s11_db = none.port.vswr = nan;
            outcome.model = ran.model;
            outcome.report = verify_report(request, ran.model, ran.run, none, ran.cascade);
            std::string why = ran.failure;
            if (why.starts_with("vantorix")) why.erase(0, why.find(": ") == std::string::npos ? 0 : why.find(": ") + 2);
            outcome.report.notes.insert(outcome.report.notes.begin(), "No full-wave figures: " + why + ".");
        }
        return outcome;
    }
    const FullWaveModel& model = ran.model;
    const FullWaveRun& run = ran.run;
    outcome.figures = ran.figures;
    outcome.model = ran.model;
    outcome.cascade = ran.cascade;
    outcome.report = verify_report(request, model, run, outcome.figures, ran.cascade);
    std::vector<double> frequencies;
    for (long double g : request.band_ghz) frequencies.push_back(static_cast<double>(g) * 1e9);
    if (frequencies.empty()) frequencies.push_back(model.frequency_hz);
    outcome.band = horn_port_response(ran, frequencies);
    for (const PortPoint& p : outcome.band) {
        outcome.band_rows.push_back({
            frequency_figure("frequency", "Frequency", p.frequency_hz / 1e9),
            level_figure("s11", "S11", known(p.s11_db), 1),
            ratio_figure("vswr", "VSWR", known(p.vswr), 2),
        });
    }
    return outcome;
}

std::string modelled_horn_json(const HornDimensions& horn, const FullWaveModel& model) {
    nlohmann::ordered_json j;
    const bool cone = horn.kind == HornKind::conical;
    j["kind"] = horn_kind_name(horn.kind);
    j["frequency_ghz"] = horn.frequency_hz / 1e9;
    if (cone) {
        j["mouth_diameter_mm"] = horn.mouth_diameter_m * 1000;
        j["throat_diameter_mm"] = 2 * model.port.radius_mm;
    } else {
        j["waveguide_a_mm"] = horn.waveguide_a_m * 1000;
        j["waveguide_b_mm"] = horn.waveguide_b_m * 1000;
        j["mouth_a_mm"] = horn.mouth_a_m * 1000;
        j["mouth_b_mm"] = horn.mouth_b_m * 1000;
    }
    // The model's mouth plane, the throat at 0: the far field's phases are
    // referred to the throat.
    j["axial_length_mm"] = model.mouth_z_mm;
    return j.dump(2) + "\n";
}

ModelledHorn read_modelled_horn(const std::string& text) {
    ModelledHorn out;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto number = [&](const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : std::nan("");
    };
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) {
        out.failure = "is not a horn's vantorix-horn.json";
        return out;
    }
    const std::string kind = j["kind"].get<std::string>();
    const double f = number("frequency_ghz") * 1e9, length = number("axial_length_mm") / 1000;
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (kind == "conical") {
        const double d = number("mouth_diameter_mm") / 1000, t = number("throat_diameter_mm") / 1000;
        if (positive(f) && positive(d) && positive(t) && positive(length) && d > t)
            out.dimensions = horn_from_measurement(ConicalMeasurement{f, d, t, length});
        else out.failure = "holds no cone (its frequency, diameters and length)";
        return out;
    }
    if (kind != "pyramidal") {
        out.failure = "holds a sectoral horn: a dish is fed by a pyramidal or a conical horn";
        return out;
    }
    const double a = number("waveguide_a_mm") / 1000, b = number("waveguide_b_mm") / 1000;
    const double A = number("mouth_a_mm") / 1000, B = number("mouth_b_mm") / 1000;
    if (positive(f) && positive(a) && positive(b) && positive(A) && positive(B) && positive(length) && A > a && B > b)
        out.dimensions = horn_from_measurement(RectangularMeasurement{HornKind::pyramidal, f, a, b, A, B, length});
    else out.failure = "holds no pyramidal horn (its frequency, guide, mouth and length)";
    return out;
}

ReportSection pattern_section(const std::string& heading, const FullWaveFigures& fw) {
    // The 10 dB widths stand in the run's own section (searched_horn_section).
    ReportSection section{heading, {}};
    std::vector<Figure> beams;
    beam_section(beams, "full_wave_", fw.e_plane, fw.h_plane);
    for (Figure& f : beams)
        if (f.key.find("10db") == std::string::npos) section.figures.push_back(std::move(f));
    return section;
}

ReportSection searched_horn_section(const std::string& heading, const FullWaveFigures& fw) {
    ReportSection section{heading, {}};
    std::vector<Figure>& w = section.figures;
    auto width = [](const std::optional<double>& w) { return w ? known(*w) : std::nullopt; };
    w.push_back(level_figure("full_wave_directivity", "Directivity", known(fw.directivity_db)));
    w.push_back(level_figure("full_wave_gain", "Gain (from the accepted power)", known(fw.gain_db)));
    w.push_back(level_figure("full_wave_s11", "S11 at the frequency (TE10/TE11 port)", known(fw.port.s11_db), 1));
    w.push_back(angle_figure("full_wave_beamwidth_10db_e", "E-plane 10 dB beamwidth", width(fw.e_plane.beamwidth_10db_deg)));
    w.push_back(angle_figure("full_wave_beamwidth_10db_h", "H-plane 10 dB beamwidth", width(fw.h_plane.beamwidth_10db_deg)));
    return section;
}

#include "command_line/probe_matching.h"

#include <cstdio>

#include "command_line/probe_cache.h"
#include "workshop/coax_connectors.h"

std::string probe_match_key(const HornDimensions& h, const FeedBand& band, const CoaxConnector& k) {
    char key[400];
    std::snprintf(key, sizeof key,
                  "probe-model %d normal %s f %.6f a %.4f b %.4f A %.4f B %.4f D %.4f d %.4f L %.4f band %.6Lf-%.6Lf %s",
                  // 4: by the cascade where the guide carries one mode, 3: the whole
                  // model, each with the pin as far from the throat as the
                  // section is cut (2 and 1 had it the joint's margin nearer)
                  probe_cascade_refusal(h, static_cast<double>(band.high_ghz) * 1e9).empty() ? 4 : 3,
                  horn_kind_name(h.kind), h.frequency_hz / 1e9, h.waveguide_a_m * 1e3, h.waveguide_b_m * 1e3,
                  h.mouth_a_m * 1e3, h.mouth_b_m * 1e3, h.mouth_diameter_m * 1e3, h.throat_diameter_m * 1e3,
                  h.axial_length_m * 1e3, band.low_ghz, band.high_ghz, k.name);
    return key;
}

ProbeMatchOutcome match_horn_probe(const HornDimensions& horn, const FeedBand& band, int threads, int max_runs,
                                   bool progress) {
    ProbeMatchOutcome out;
    const std::optional<CoaxConnector> k = probe_connector(band.high_ghz);
    if (!k) {
        out.failure = "no coax socket is rated over the band: the guide is fed from a waveguide flange, with no probe";
        return out;
    }
    const std::string key = probe_match_key(horn, band, *k);
    if (std::optional<ProbeMatch> kept = cached_probe_match(key)) {
        out.match = *kept;
        out.cached = true;
    } else {
        const ProbeFigures rule = build_sheet_probe(horn);
        const double lambda_mm = 299.792458 / (horn.frequency_hz / 1e9);
        // The guide wavelength from the rule's short, a quarter of it; the
        // guide's height the pin must stay short of.
        const double guide_wavelength_mm = 4 * rule.short_distance_mm;
        const double height_mm = horn.kind == HornKind::conical ? cone_throat_diameter_mm(horn) : horn.waveguide_b_m * 1e3;
        const auto say = [progress](const std::string& line) {
            if (progress) std::fputs(line.c_str(), stderr);
        };
        const double low = static_cast<double>(band.low_ghz), high = static_cast<double>(band.high_ghz);
        // By the cascade where the guide carries one mode over the band:
        // the horn run once with the mode port, each trial the probe's
        // transition alone; the cone's probe in its whole model.
        const bool cascade = probe_cascade_refusal(horn, high * 1e9).empty();
        ProbeMatch horn_run;
        if (cascade) {
            const std::string failure = run_horn_reflection(horn, low, high, MeshLevel::normal, threads, horn_run);
            if (!failure.empty()) {
                out.match.stopped = horn_run.stopped;
                out.failure = horn_run.stopped ? "stopped before a probe run gave a figure"
                                               : "the horn's run gave no figure: " + failure;
                return out;
            }
            if (progress) {
                char line[160];
                std::snprintf(line, sizeof line, "vantorix: the horn's run (mode port): %.0f s\n", horn_run.horn_seconds);
                std::fputs(line, stderr);
            }
        }
        const ProbeRunner runner =
            cascade ? cascade_probe_runner(horn, low, high, MeshLevel::normal, threads, horn_run.horn_reflection,
                                           horn_run.horn_plane_z_mm, say)
                    : openems_probe_runner(horn, low, high, MeshLevel::normal, threads, say);
        out.match = match_probe(rule.pin_length_mm, rule.short_distance_mm,
                                probe_search_box(lambda_mm, guide_wavelength_mm, height_mm), runner, max_runs);
        out.match.horn_reflection = horn_run.horn_reflection;
        out.match.horn_plane_z_mm = horn_run.horn_plane_z_mm;
        out.match.horn_seconds = horn_run.horn_seconds;
        if (!out.match.stopped) keep_probe_match(key, out.match);
    }
    if (out.match.best < 0) {
        out.failure = out.match.stopped ? "stopped before a probe run gave a figure"
                                        : "no probe run gave a figure" +
                                              (out.match.trials.empty() ? std::string()
                                                                        : ": " + out.match.trials.back().failure);
        return out;
    }
    const ProbeTrial& best = out.match.trials[static_cast<std::size_t>(out.match.best)];
    MatchedProbe m;
    m.pin_length_mm = best.pin_length_mm;
    m.short_distance_mm = best.short_distance_mm;
    m.worst_return_loss_db = best.worst_return_loss_db;
    m.centre_return_loss_db = best.centre_return_loss_db;
    m.centre_ghz = horn.frequency_hz / 1e9;
    out.matched = m;
    return out;
}

void add_probe_match(FigureReport& report, const ProbeMatchOutcome& outcome) {
    ReportSection section{"The probe matched over the band (openEMS runs, normal mesh)", {}};
    std::vector<Figure>& f = section.figures;
    const long double mm = 1e-3L;
    if (outcome.matched) {
        const MatchedProbe& m = *outcome.matched;
        f.push_back(length_figure("matched_pin_length", "Pin length inside the guide", m.pin_length_mm * mm, 2));
        f.push_back(length_figure("matched_short_distance", "Back short to the pin", m.short_distance_mm * mm, 2));
        f.push_back(level_figure("matched_worst_return_loss", "Return loss over the band, at least", m.worst_return_loss_db, 1));
        f.push_back(level_figure("matched_centre_return_loss", "Return loss at the frequency", m.centre_return_loss_db, 1));
    }
    f.push_back(text_figure("probe_match_source", "Runs", outcome.cached ? "from the cache (nothing run)" : "run now"));
    f.push_back(text_figure("probe_match_model", "S11 of each run from",
                            outcome.match.horn_reflection.empty()
                                ? "the whole probe model"
                                : "the probe's transition, cascaded with one run of the horn (mode port)"));
    report.sections.push_back(section);
    ReportTable table{"probe_match_runs", "Probe runs", {}};
    for (std::size_t i = 0; i < outcome.match.trials.size(); ++i) {
        const ProbeTrial& t = outcome.match.trials[i];
        std::vector<Figure> row;
        row.push_back(ratio_figure("run", "run", static_cast<long double>(i + 1), 0));
        row.push_back(length_figure("pin_length", "pin", t.pin_length_mm * mm, 2));
        row.push_back(length_figure("short_distance", "short", t.short_distance_mm * mm, 2));
        row.push_back(level_figure("worst_return_loss", "return loss over the band",
                                   t.failure.empty() ? std::optional<long double>(t.worst_return_loss_db) : std::nullopt, 1));
        row.push_back(level_figure("centre_return_loss", "at the frequency",
                                   t.failure.empty() ? std::optional<long double>(t.centre_return_loss_db) : std::nullopt, 1));
        row.push_back(ratio_figure("run_seconds", "time (s)", t.seconds, 0));
        table.rows.push_back(row);
    }
    report.tables.push_back(table);
    if (!outcome.failure.empty()) report.notes.push_back("The probe was not matched: " + outcome.failure + ".");
}

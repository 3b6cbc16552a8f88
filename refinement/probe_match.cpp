#include "refinement/probe_match.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <chrono>
#include <cstdio>

#include "fullwave/full_wave_figures.h"
#include "refinement/bounded_search.h"
#include "refinement/horn_run.h"

ProbeSearchBox probe_search_box(double wavelength_mm, double guide_wavelength_mm, double guide_height_mm) {
    ProbeSearchBox box;
    box.pin_low_mm = 0.1 * wavelength_mm;
    box.pin_high_mm = std::max(box.pin_low_mm, std::min(0.4 * wavelength_mm, guide_height_mm - 0.5));
    box.short_low_mm = 0.1 * guide_wavelength_mm;
    box.short_high_mm = 0.5 * guide_wavelength_mm;
    return box;
}

ProbeMatch match_probe(double rule_pin_mm, double rule_short_mm, const ProbeSearchBox& box, const ProbeRunner& run,
                       int max_runs) {
    ProbeMatch match;
    const double lowest = -std::numeric_limits<double>::infinity();
    const SearchFigure figure = [&](const std::vector<double>& x) -> std::optional<double> {
        const std::optional<ProbeTrial> trial = run(x[0], x[1]);
        if (!trial) return std::nullopt;
        match.trials.push_back(*trial);
        const ProbeTrial& t = match.trials.back();
        const double value = t.failure.empty() && std::isfinite(t.worst_return_loss_db) ? t.worst_return_loss_db : lowest;
        if (value > lowest &&
            (match.best < 0 || value > match.trials[static_cast<std::size_t>(match.best)].worst_return_loss_db))
            match.best = static_cast<int>(match.trials.size()) - 1;
        return value;
    };
    const std::vector<double> start = {std::clamp(rule_pin_mm, box.pin_low_mm, box.pin_high_mm),
                                       std::clamp(rule_short_mm, box.short_low_mm, box.short_high_mm)};
    // First steps of a tenth of each range: the match's optimum lies within
    // a few such steps of the rule's probe.
    const std::vector<double> steps = {(box.pin_high_mm - box.pin_low_mm) / 6, (box.short_high_mm - box.short_low_mm) / 6};
    const SearchOutcome outcome = nelder_mead_maximum(figure, start, steps, {{box.pin_low_mm, box.short_low_mm},
                                                                             {box.pin_high_mm, box.short_high_mm}},
                                                      max_runs, 0.1, 0.02);
    match.stopped = outcome.stopped;
    return match;
}

std::vector<double> probe_trial_frequencies(const HornDimensions& horn, double band_low_ghz, double band_high_ghz) {
    std::vector<double> frequencies_hz;
    for (int i = 0; i < 7; ++i) frequencies_hz.push_back((band_low_ghz + (band_high_ghz - band_low_ghz) * i / 6) * 1e9);
    frequencies_hz.push_back(horn.frequency_hz);
    return frequencies_hz;
}

namespace {

std::vector<long double> reported_band(const std::vector<double>& frequencies_hz) {
    std::vector<long double> band;
    for (std::size_t i = 0; i + 1 < frequencies_hz.size(); ++i) band.push_back(static_cast<long double>(frequencies_hz[i] / 1e9));
    return band;
}

// The trial's figures from S11 at its frequencies (the working one last).
void take_port(ProbeTrial& trial, const std::vector<PortPoint>& port) {
    double worst = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < port.size(); ++i) {
        trial.s11_db.push_back(port[i].s11_db);
        worst = std::min(worst, -port[i].s11_db);
    }
    trial.worst_return_loss_db = std::isfinite(worst) ? worst : -std::numeric_limits<double>::infinity();
    trial.centre_return_loss_db = port.empty() ? 0 : -port.back().s11_db;
}

void say_trial(const ProbeTrial& trial, const std::function<void(const std::string&)>& say) {
    if (!say) return;
    char line[240];
    if (trial.failure.empty())
        std::snprintf(line, sizeof line,
                      "vantorix: probe run: pin %.2f mm, short %.2f mm: return loss %.1f dB or better over the "
                      "band, %.1f dB at the frequency (%.0f s)\n",
                      trial.pin_length_mm, trial.short_distance_mm, trial.worst_return_loss_db,
                      trial.centre_return_loss_db, trial.seconds);
    else
        std::snprintf(line, sizeof line, "vantorix: probe run: pin %.2f mm, short %.2f mm: no figure (%s)\n",
                      trial.pin_length_mm, trial.short_distance_mm, trial.failure.c_str());
    say(line);
}

}  // namespace

std::string run_horn_reflection(const HornDimensions& horn, double band_low_ghz, double band_high_ghz, MeshLevel mesh,
                                int threads, ProbeMatch& match) {
    const std::vector<double> frequencies_hz = probe_trial_frequencies(horn, band_low_ghz, band_high_ghz);
    HornRunRequest request;
    request.dimensions = horn;
    request.mesh = mesh;
    request.threads = threads;
    request.who = "vantorix";
    request.feed = FeedModel::port;
    request.band_ghz = reported_band(frequencies_hz);
    const auto start = std::chrono::steady_clock::now();
    const HornRunOutcome ran = run_horn_full_wave(request);
    match.horn_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ran.stop_signal) {
        match.stopped = true;
        return ran.failure;
    }
    if (!ran.failure.empty()) return ran.failure;
    match.horn_reflection.clear();
    for (const PortPoint& p : port_response(ran.run, ran.model, frequencies_hz)) match.horn_reflection.push_back(p.s11);
    match.horn_plane_z_mm = ran.model.port.measure_z_mm;
    return {};
}

ProbeRunner cascade_probe_runner(const HornDimensions& horn, double band_low_ghz, double band_high_ghz, MeshLevel mesh,
                                 int threads, std::vector<std::complex<double>> horn_reflection,
                                 double horn_plane_z_mm, std::function<void(const std::string&)> say) {
    return [=](double pin_mm, double short_mm) -> std::optional<ProbeTrial> {
        ProbeTrial trial;
        trial.pin_length_mm = pin_mm;
        trial.short_distance_mm = short_mm;
        const std::vector<double> frequencies_hz = probe_trial_frequencies(horn, band_low_ghz, band_high_ghz);
        for (std::size_t i = 0; i + 1 < frequencies_hz.size(); ++i) trial.band_ghz.push_back(frequencies_hz[i] / 1e9);
        ProbeFigures probe = build_sheet_probe(horn);
        probe.pin_length_mm = pin_mm;
        probe.short_distance_mm = short_mm;
        // The excitation's band as the horn's run had it.
        const ExcitationBand band = excitation_band(horn, reported_band(frequencies_hz));
        const auto start = std::chrono::steady_clock::now();
        const TransitionOutcome t =
            run_probe_transition(horn, band.low_hz, band.high_hz, mesh, probe, threads, false, std::nullopt, "vantorix: ");
        trial.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t.stop_signal) return std::nullopt;
        if (!t.failure.empty() || horn_reflection.size() != frequencies_hz.size()) {
            trial.failure = t.failure.empty() ? "the horn's reflection is missing" : t.failure;
            trial.worst_return_loss_db = -std::numeric_limits<double>::infinity();
        } else {
            const std::vector<TwoPort> s = transition_response(t, frequencies_hz);
            std::vector<PortPoint> port;
            for (std::size_t i = 0; i < frequencies_hz.size(); ++i) {
                PortPoint h;
                h.frequency_hz = frequencies_hz[i];
                h.s11 = horn_reflection[i];
                port.push_back(cascaded_port(h, horn_plane_z_mm, s[i], t.coax_model.guide_measure_z_mm,
                                             t.coax_model.port.cutoff_hz));
            }
            take_port(trial, port);
        }
        say_trial(trial, say);
        return trial;
    };
}

ProbeRunner openems_probe_runner(const HornDimensions& horn, double band_low_ghz, double band_high_ghz, MeshLevel mesh,
                                 int threads, std::function<void(const std::string&)> say) {
    return [=](double pin_mm, double short_mm) -> std::optional<ProbeTrial> {
        ProbeTrial trial;
        trial.pin_length_mm = pin_mm;
        trial.short_distance_mm = short_mm;
        const std::vector<double> frequencies_hz = probe_trial_frequencies(horn, band_low_ghz, band_high_ghz);
        for (std::size_t i = 0; i + 1 < frequencies_hz.size(); ++i) trial.band_ghz.push_back(frequencies_hz[i] / 1e9);
        HornRunRequest request;
        request.dimensions = horn;
        request.mesh = mesh;
        request.threads = threads;
        request.who = "vantorix";
        request.feed = FeedModel::probe;
        request.whole_probe_model = true;
        ProbeFigures probe = build_sheet_probe(horn);
        probe.pin_length_mm = pin_mm;
        probe.short_distance_mm = short_mm;
        request.probe = probe;
        request.band_ghz = reported_band(frequencies_hz);
        const auto start = std::chrono::steady_clock::now();
        const HornRunOutcome ran = run_horn_full_wave(request);
        trial.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ran.stop_signal) return std::nullopt;
        if (!ran.failure.empty()) {
            trial.failure = ran.failure;
            trial.worst_return_loss_db = -std::numeric_limits<double>::infinity();
        } else {
            take_port(trial, port_response(ran.run, ran.model, frequencies_hz));
        }
        say_trial(trial, say);
        return trial;
    };
}

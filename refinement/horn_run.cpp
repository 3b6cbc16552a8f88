#include "refinement/horn_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "fullwave/full_wave_run.h"

namespace {

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop(int signal) { stop_signal = signal; }

// SIGINT, SIGTERM and SIGHUP end the run, not the program: the solver is
// stopped and the temporary folder removed; the caller decides what then.
struct StopSignals {
    struct sigaction previous[3];
    static constexpr int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    StopSignals() {
        stop_signal = 0;
        struct sigaction action {};
        action.sa_handler = note_stop;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i) sigaction(signals[i], &action, &previous[i]);
    }
    ~StopSignals() {
        for (int i = 0; i < 3; ++i) sigaction(signals[i], &previous[i], nullptr);
    }
};

}  // namespace

ExcitationBand excitation_band(const HornDimensions& horn, const std::vector<long double>& band_ghz) {
    ExcitationBand band;
    const double f = horn.frequency_hz, fc = feed_cutoff_hz(horn);
    double low = 0.8 * f, high = 1.2 * f;
    for (long double g : band_ghz) {
        low = std::min(low, static_cast<double>(g) * 1e9);
        high = std::max(high, static_cast<double>(g) * 1e9);
    }
    // The pulse's spectrum kept a few per cent above the cut-off, where the
    // guide's group velocity falls to nothing and the run would not end.
    const double floor = 1.03 * fc;
    for (long double g : band_ghz)
        if (static_cast<double>(g) * 1e9 < floor) {
            char reason[160];
            std::snprintf(reason, sizeof reason, "%.4g GHz lies at or too near the feed's cut-off (%.4g GHz)",
                          static_cast<double>(g), fc / 1e9);
            band.refusal = reason;
            return band;
        }
    if (!(f > floor)) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the feed's cut-off (%.4g GHz) lies at or too near the frequency",
                      fc / 1e9);
        band.refusal = reason;
        return band;
    }
    band.low_hz = std::max(low, floor);
    band.high_hz = high;
    return band;
}

std::string unconverged_run(const FullWaveRun& r, const FullWaveModel& model, const FullWaveFigures& figures) {
    char why[240] = "";
    if (r.timesteps >= model.max_timesteps - 1 || (r.last_energy_db < 0 && r.last_energy_db > model.end_energy_db))
        std::snprintf(why, sizeof why,
                      "the run did not converge: the field energy fell by %.1f dB in %ld time steps (the model's "
                      "limit is %ld), where its end asks %.0f dB",
                      -r.last_energy_db, r.timesteps, model.max_timesteps, -model.end_energy_db);
    else if (!figures.complete || !std::isfinite(figures.directivity_db) || !(r.radiated_power_w > 0) ||
             !std::isfinite(r.radiated_power_w) || !std::isfinite(figures.gain_db))
        std::snprintf(why, sizeof why, "the run's far field is zero or not finite (the run diverged)");
    return why;
}

HornRunOutcome run_horn_full_wave(const HornRunRequest& request) {
    HornRunOutcome outcome;
    const std::string who = request.who + ": ";
    FullWaveJob job;
    if (!openems_installed(job)) {
        outcome.status = 2;
        outcome.failure = who + "openEMS is not installed (Debian package openems)";
        return outcome;
    }
    const ExcitationBand band = excitation_band(request.dimensions, request.band_ghz);
    if (!band.refusal.empty()) {
        outcome.status = 2;
        outcome.failure = who + band.refusal;
        return outcome;
    }
    job.model = request.feed == FeedModel::probe
                    ? probe_horn_model(request.dimensions, band.low_hz, band.high_hz, request.mesh,
                                       request.probe ? *request.probe : build_sheet_probe(request.dimensions))
                    : horn_model(request.dimensions, band.low_hz, band.high_hz, request.mesh);
    outcome.model = job.model;
    if (!job.model.failure.empty()) {
        outcome.status = 2;
        outcome.failure = who + job.model.failure;
        return outcome;
    }
    job.progress = request.progress;
    job.threads = request.threads;

    // The run's folder: the kept one, new or empty, or a private temporary one.
    bool temporary = false;
    std::error_code error;
    if (request.keep) {
        std::filesystem::create_directories(*request.keep, error);
        if (error || !std::filesystem::is_directory(*request.keep) ||
            !std::filesystem::is_empty(*request.keep, error)) {
            outcome.status = 2;
            outcome.failure = who + "--save '" + request.keep->string() + "': needs a new or empty folder (" +
                              (error ? error.message() : std::string("it holds files")) + ")";
            return outcome;
        }
        job.folder = *request.keep;
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/vantorix-verify-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            outcome.status = 3;
            outcome.failure = who + "cannot make a temporary folder: " + std::strerror(errno);
            return outcome;
        }
        job.folder = pattern;
        temporary = true;
    }

    {
        StopSignals signals;
        job.cancel = &stop_signal;
        outcome.run = run_full_wave(job);
        if (temporary) std::filesystem::remove_all(job.folder, error);
        if (stop_signal) {
            outcome.stop_signal = stop_signal;
            outcome.status = 128 + stop_signal;
            outcome.failure = who + "stopped; the solver was ended" +
                              std::string(temporary ? " and its temporary folder removed" : "");
            return outcome;
        }
    }
    if (!outcome.run.failure.empty()) {
        outcome.status = 3;
        outcome.failure = who + outcome.run.failure;
        return outcome;
    }
    outcome.figures = full_wave_figures(outcome.run, job.model);
    const std::string why = unconverged_run(outcome.run, job.model, outcome.figures);
    if (!why.empty()) {
        outcome.status = 3;
        outcome.failure = who + why;
        outcome.figures = FullWaveFigures{};
    }
    return outcome;
}

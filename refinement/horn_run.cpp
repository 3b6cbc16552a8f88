#include "refinement/horn_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "fullwave/full_wave_run.h"

namespace {

// The kept folder's lock file, removed when the run is over, however it ends.
struct FolderClaim {
    std::filesystem::path path;
    ~FolderClaim() {
        if (!path.empty()) unlink(path.c_str());
    }
};

}  // namespace

namespace {

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop(int signal) { stop_signal = signal; }

// SIGINT, SIGTERM and SIGHUP end the run, not the program: the solver is
// stopped and the temporary folder removed; the caller decides what then.
struct StopSignals {
    static constexpr int count = 4;
    struct sigaction previous[count];
    static constexpr int signals[count] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    StopSignals() {
        stop_signal = 0;
        struct sigaction action {};
        action.sa_handler = note_stop;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < count; ++i) sigaction(signals[i], &action, &previous[i]);
    }
    ~StopSignals() {
        for (int i = 0; i < count; ++i) sigaction(signals[i], &previous[i], nullptr);
    }
};

// The temporary run folders that a run killed outright (SIGKILL, which no
// program can catch) left behind: those of this user whose run's process,
// named in the folder's "owner" file, is gone. Swept before a run makes
// its own, so that nothing of a dead run trips the next.
void sweep_dead_runs(const std::filesystem::path& temporary_root) {
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(temporary_root, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path folder = it->path();
        if (!folder.filename().string().starts_with("vantorix-verify-")) continue;
        struct stat info {};
        if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
        std::FILE* f = std::fopen((folder / "owner").c_str(), "r");
        if (!f) continue;
        long pid = 0;
        const bool read = std::fscanf(f, "%ld", &pid) == 1;
        std::fclose(f);
        if (!(read && pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) continue;
        // Its solver, orphaned, may still run there: the processes whose
        // working folder it is are ended first.
        std::error_code ignored;
        const std::filesystem::path where = std::filesystem::canonical(folder, ignored);
        for (auto p = std::filesystem::directory_iterator("/proc", ignored);
             !ignored && p != std::filesystem::directory_iterator(); p.increment(ignored)) {
            const std::string name = p->path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::error_code unreadable;
            if (std::filesystem::read_symlink(p->path() / "cwd", unreadable) == where && !unreadable)
                kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
        }
        std::filesystem::remove_all(folder, error);
    }
}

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

namespace {

struct JobOutcome {
    int status = 0, stop_signal = 0;
    std::string failure;
    FullWaveRun run;
};

// Runs the job in the kept folder (new or empty, claimed by a lock file)
// or in a private temporary one, removed after; the caller holds the stop
// signals (StopSignals) round it.
JobOutcome run_job(FullWaveJob job, const std::optional<std::filesystem::path>& keep, const std::string& who) {
    JobOutcome outcome;
    // The run's folder: the kept one, new or empty, or a private temporary one.
    FolderClaim claim;
    bool temporary = false;
    std::error_code error;
    if (keep) {
        std::filesystem::create_directories(*keep, error);
        if (error || !std::filesystem::is_directory(*keep) || !std::filesystem::is_empty(*keep, error)) {
            outcome.status = 2;
            const bool held = !error && std::filesystem::exists(*keep / ".vantorix-run", error);
            outcome.failure = who + "--save '" + keep->string() + "': " +
                              (held ? std::string("another run holds the folder")
                                    : "needs a new or empty folder (" +
                                          (error ? error.message() : std::string("it holds files")) + ")");
            return outcome;
        }
        // Two runs started together into one new folder both find it empty:
        // each claims it with a lock file made only if none is there, and a
        // run that finds the folder claimed, or holding another's files once
        // it has claimed it, leaves it to that run.
        claim.path = *keep / ".vantorix-run";
        const int fd = open(claim.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            outcome.status = 2;
            outcome.failure = who + "--save '" + keep->string() + "': another run holds the folder (" +
                              std::strerror(errno) + ")";
            claim.path.clear();
            return outcome;
        }
        close(fd);
        std::size_t entries = 0;
        for (auto it = std::filesystem::directory_iterator(*keep, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error))
            ++entries;
        if (error || entries != 1) {
            outcome.status = 2;
            outcome.failure = who + "--save '" + keep->string() + "': needs a new or empty folder (another run wrote into it)";
            return outcome;
        }
        job.folder = *keep;
    } else {
        const char* tmp = std::getenv("TMPDIR");
        const std::string root = tmp && *tmp == '/' ? tmp : "/tmp";
        sweep_dead_runs(root);
        std::string pattern = root + "/vantorix-verify-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            outcome.status = 3;
            outcome.failure = who + "cannot make a temporary folder: " + std::strerror(errno);
            return outcome;
        }
        job.folder = pattern;
        temporary = true;
        if (std::FILE* owner = std::fopen((job.folder / "owner").c_str(), "w")) {
            std::fprintf(owner, "%ld\n", static_cast<long>(getpid()));
            std::fclose(owner);
        }
    }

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
    if (!outcome.run.failure.empty()) {
        outcome.status = 3;
        outcome.failure = who + outcome.run.failure;
    }
    return outcome;
}

// Why a transition's run gives no figures: it ran out of time steps, or
// its field had not decayed to the model's end; empty when it converged.
std::string unconverged_transition(const FullWaveRun& r, const FullWaveModel& model) {
    char why[240] = "";
    if (r.timesteps >= model.max_timesteps - 1 || (r.last_energy_db < 0 && r.last_energy_db > model.end_energy_db))
        std::snprintf(why, sizeof why,
                      "the probe's transition run did not converge: the field energy fell by %.1f dB in %ld time "
                      "steps (the model's limit is %ld), where its end asks %.0f dB",
                      -r.last_energy_db, r.timesteps, model.max_timesteps, -model.end_energy_db);
    return why;
}

}  // namespace

TransitionOutcome run_probe_transition(const HornDimensions& horn, double band_low_hz, double band_high_hz,
                                       MeshLevel mesh, const ProbeFigures& probe, int threads, bool progress,
                                       const std::optional<std::filesystem::path>& keep, const std::string& who) {
    TransitionOutcome outcome;
    // Both drives at once, each on half the threads: the transition's
    // model is small, and its solver gains little from more.
    const int all = threads > 0 ? threads : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    FullWaveJob jobs[2];
    std::optional<std::filesystem::path> folders[2];
    for (int n = 0; n < 2; ++n) {
        const bool coax = n == 0;
        FullWaveJob& job = jobs[n];
        job.model = probe_transition_model(horn, band_low_hz, band_high_hz, mesh, probe,
                                           coax ? TransitionDrive::coax : TransitionDrive::guide);
        (coax ? outcome.coax_model : outcome.guide_model) = job.model;
        if (!job.model.failure.empty()) {
            outcome.status = 2;
            outcome.failure = who + job.model.failure;
            return outcome;
        }
        job.progress = progress && coax;  // one line of progress
        job.threads = std::max(1, all / 2);
        if (keep) folders[n] = *keep / (coax ? "transition-coax" : "transition-guide");
    }
    JobOutcome ran[2];
    const auto start = std::chrono::steady_clock::now();
    {
        StopSignals signals;
        std::thread guide([&] { ran[1] = run_job(jobs[1], folders[1], who); });
        ran[0] = run_job(jobs[0], folders[0], who);
        guide.join();
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.coax_run = ran[0].run;
    outcome.guide_run = ran[1].run;
    for (int n = 0; n < 2; ++n) {
        if (!ran[n].failure.empty()) {
            outcome.status = ran[n].status;
            outcome.stop_signal = ran[n].stop_signal;
            outcome.failure = ran[n].failure;
            return outcome;
        }
        if (const std::string why = unconverged_transition(ran[n].run, jobs[n].model); !why.empty()) {
            outcome.status = 3;
            outcome.failure = who + why;
            return outcome;
        }
    }
    return outcome;
}

std::vector<TwoPort> transition_response(const TransitionOutcome& t, const std::vector<double>& frequencies_hz) {
    std::vector<TwoPort> out;
    for (double f : frequencies_hz)
        out.push_back(two_port(transition_waves(t.coax_run, t.coax_model, f),
                               transition_waves(t.guide_run, t.guide_model, f), f));
    return out;
}

std::vector<PortPoint> horn_port_response(const HornRunOutcome& outcome, const std::vector<double>& frequencies_hz) {
    std::vector<PortPoint> horn = port_response(outcome.run, outcome.model, frequencies_hz);
    if (!outcome.cascade.used) return horn;
    const TransitionOutcome& t = outcome.cascade.transition;
    const std::vector<TwoPort> s = transition_response(t, frequencies_hz);
    for (std::size_t i = 0; i < horn.size(); ++i)
        horn[i] = cascaded_port(horn[i], outcome.model.port.measure_z_mm, s[i], t.coax_model.guide_measure_z_mm,
                                outcome.model.port.cutoff_hz);
    return horn;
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
    // The probe by the cascade where the guide carries one mode over the
    // band reported (and at the frequency).
    bool cascade = false;
    if (request.feed == FeedModel::probe && !request.whole_probe_model) {
        double top = request.dimensions.frequency_hz;
        for (long double g : request.band_ghz) top = std::max(top, static_cast<double>(g) * 1e9);
        outcome.cascade.whole_model = probe_cascade_refusal(request.dimensions, top);
        cascade = outcome.cascade.whole_model.empty();
    }
    const ProbeFigures probe = request.probe ? *request.probe : build_sheet_probe(request.dimensions);
    job.model = request.feed == FeedModel::probe && !cascade
                    ? probe_horn_model(request.dimensions, band.low_hz, band.high_hz, request.mesh, probe)
                    : horn_model(request.dimensions, band.low_hz, band.high_hz, request.mesh);
    outcome.model = job.model;
    if (!job.model.failure.empty()) {
        outcome.status = 2;
        outcome.failure = who + job.model.failure;
        return outcome;
    }
    // The transition's model checked before the horn is run.
    if (cascade) {
        const FullWaveModel t = probe_transition_model(request.dimensions, band.low_hz, band.high_hz, request.mesh,
                                                       probe, TransitionDrive::coax);
        if (!t.failure.empty()) {
            outcome.status = 2;
            outcome.failure = who + t.failure;
            return outcome;
        }
    }
    job.progress = request.progress;
    job.threads = request.threads;
    JobOutcome ran;
    {
        StopSignals signals;
        ran = run_job(job, request.keep, who);
    }
    outcome.run = ran.run;
    if (!ran.failure.empty()) {
        outcome.status = ran.status;
        outcome.stop_signal = ran.stop_signal;
        outcome.failure = ran.failure;
        return outcome;
    }
    outcome.figures = full_wave_figures(outcome.run, job.model);
    const std::string why = unconverged_run(outcome.run, job.model, outcome.figures);
    if (!why.empty()) {
        outcome.status = 3;
        outcome.failure = who + why;
        outcome.figures = FullWaveFigures{};
        return outcome;
    }
    if (cascade) {
        outcome.cascade.transition = run_probe_transition(request.dimensions, band.low_hz, band.high_hz, request.mesh,
                                                          probe, request.threads, request.progress, request.keep, who);
        const TransitionOutcome& t = outcome.cascade.transition;
        if (!t.failure.empty()) {
            outcome.status = t.status;
            outcome.stop_signal = t.stop_signal;
            outcome.failure = t.failure;
            outcome.figures = FullWaveFigures{};
            return outcome;
        }
        outcome.cascade.used = true;
        outcome.figures = cascaded_figures(outcome.figures, horn_port_response(outcome, {job.model.frequency_hz}).front());
    }
    return outcome;
}

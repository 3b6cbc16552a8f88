// The full-wave module: writes the model, runs openEMS on it with its
// progress on standard error, reads the port's probes, runs nf2ff for the
// two plane cuts and for the whole sphere, and reads the far field back.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "fullwave/full_wave_run.h"
#include "fullwave/openems_files.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct ChildOutput {
    int status = -1;
    bool cancelled = false;
    std::string tail;  // the last lines it wrote, for a failure's message
    long timesteps = 0;
    double energy_db = 0;
};

// One line of openEMS's progress: "[@ 4s] Timestep: 448 || Speed: ... ||
// Energy: ~1.79e-15 (- 0.00dB)".
void read_progress(const std::string& line, ChildOutput& out) {
    if (const char* t = std::strstr(line.c_str(), "Timestep:")) out.timesteps = std::atol(t + 9);
    if (const char* e = std::strstr(line.c_str(), "(-")) out.energy_db = -std::atof(e + 2);
}

// Does standard error's terminal take escape sequences? Not one named
// "dumb" (Emacs shell buffers, build logs) or "unknown", nor one of no name.
bool terminal_takes_escapes() {
    const char* term = std::getenv("TERM");
    return term && *term && std::strcmp(term, "dumb") != 0 && std::strcmp(term, "unknown") != 0;
}

// Runs argv in the folder with standard output and error read through a
// pipe, in a process group of its own; stops the whole group (SIGTERM,
// then SIGKILL) when the job is cancelled. Once the program itself has
// ended, what is left in the pipe is read and whatever it left running in
// its group (a background child holding the pipe open) is ended: the pipe's
// end is not waited for.
ChildOutput run_child(const FullWaveJob& job, const std::vector<std::string>& args, const char* what,
                      double target_db) {
    ChildOutput out;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, job.folder.c_str());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        out.tail = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return out;
    }
    const Clock::time_point start = Clock::now();
    std::string pending;
    std::size_t scanned = 0;  // of pending, the part already searched for a line's end
    double first_db_time = -1, first_db = 0;
    const bool escapes = terminal_takes_escapes();
    std::size_t shown_length = 0;
    auto show = [&]() {
        if (!job.progress) return;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        char line[200];
        if (out.timesteps > 0) {
            // Time left from the energy's decay so far, once it falls.
            char left[40] = "";
            if (first_db_time >= 0 && out.energy_db < first_db - 1 && elapsed > first_db_time) {
                const double rate = (first_db - out.energy_db) / (elapsed - first_db_time);
                const double remaining = std::max(0.0, (out.energy_db - target_db) / rate);
                std::snprintf(left, sizeof left, ", about %.0f s left", remaining);
            }
            std::snprintf(line, sizeof line, "\r%s: time step %ld, energy %.1f dB (ends at %.0f dB), %.0f s%s",
                          what, out.timesteps, out.energy_db, target_db, elapsed, left);
        } else {
            std::snprintf(line, sizeof line, "\r%s: %.0f s", what, elapsed);
        }
        // The rest of the last line cleared: by the terminal's erase, or on
        // one that takes no escapes by blanks over it.
        std::string text = line;
        const std::size_t length = text.size();
        if (escapes) text += "\033[K";
        else if (shown_length > length) text += std::string(shown_length - length, ' ');
        shown_length = length;
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    };
    // Ends the child's whole group. The child is reaped only after the last
    // of these, so that its pid (the group's id) cannot have been taken by
    // another process.
    auto signal_group = [pid](int signal) { kill(-pid, signal); };
    auto take_lines = [&]() {
        std::size_t end;
        while ((end = pending.find_first_of("\r\n", scanned)) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            scanned = 0;
            if (line.empty()) continue;
            read_progress(line, out);
            if (out.energy_db < -3 && first_db_time < 0) {
                first_db_time = std::chrono::duration<double>(Clock::now() - start).count();
                first_db = out.energy_db;
            }
            out.tail += line + "\n";
            if (out.tail.size() > 4000) out.tail.erase(0, out.tail.size() - 4000);
        }
        scanned = pending.size();
        // A line without an end is kept to its last 4 KB.
        if (pending.size() > 65536) {
            pending.erase(0, pending.size() - 4096);
            scanned = pending.size();
        }
    };
    bool stopping = false, ended = false;
    Clock::time_point stop_sent;
    int status = 0;
    fcntl(pipe_fds[0], F_SETFL, fcntl(pipe_fds[0], F_GETFL) | O_NONBLOCK);
    for (;;) {
        if (job.cancel && *job.cancel && !stopping) {
            signal_group(SIGTERM);
            stopping = true;
            stop_sent = Clock::now();
            out.cancelled = true;
        }
        if (stopping && Clock::now() - stop_sent > std::chrono::seconds(2)) signal_group(SIGKILL);
        pollfd p{pipe_fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 200);
        bool closed = false;
        if (ready > 0) {
            char buffer[65536];
            for (int reads = 0; reads < 64; ++reads) {
                const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
                if (n > 0) {
                    pending.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                closed = n == 0 || (errno != EAGAIN && errno != EINTR);
                break;
            }
            take_lines();
        }
        if (!ended) {
            // Has it ended? Asked without reaping it (WNOWAIT).
            siginfo_t info{};
            while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == EINTR) {
            }
            ended = info.si_pid == pid;
        }
        if (ended || closed) break;
        show();
    }
    // What the program wrote before it ended, then its group's leftovers ended.
    char buffer[65536];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) pending.append(buffer, static_cast<std::size_t>(n));
    take_lines();
    close(pipe_fds[0]);
    signal_group(SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.status = status;
    if (job.progress) {
        std::string clear = "\r";
        if (escapes) clear += "\033[K";
        else clear.append(shown_length, ' ').push_back('\r');
        std::fputs(clear.c_str(), stderr);
    }
    return out;
}

bool succeeded(const ChildOutput& out) { return !out.cancelled && WIFEXITED(out.status) && WEXITSTATUS(out.status) == 0; }

std::string failure_of(const ChildOutput& out, const char* what) {
    if (out.cancelled) return "interrupted";
    std::string last = out.tail;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    if (const std::size_t cut = last.rfind('\n'); cut != std::string::npos) last = last.substr(cut + 1);
    return std::string(what) + " failed" + (last.empty() ? "" : ": " + last);
}

std::vector<double> range(double from, double to, double step) {
    std::vector<double> values;
    for (long i = 0;; ++i) {
        const double v = from + step * static_cast<double>(i);
        if (v > to + 1e-9) break;
        values.push_back(v);
    }
    return values;
}

// The cut of one plane from a grid of theta at phi and phi + 180.
void take_cut(const FarFieldGrid& grid, std::size_t phi_index, bool e_plane, FullWaveCut& cut) {
    const std::size_t n = grid.theta_deg.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = phi_index * n + i;
        cut.theta_deg.push_back(grid.theta_deg[i]);
        cut.field.push_back(e_plane ? grid.e_theta[at] : grid.e_phi[at]);
        cut.cross_polar.push_back(std::abs(e_plane ? grid.e_phi[at] : grid.e_theta[at]));
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void vantorix_run_full_wave(const FullWaveJob* job_in,
                                                                                FullWaveRun* run) {
    const FullWaveJob& job = *job_in;
    const Clock::time_point start = Clock::now();
    run->cells = model_cells(job.model);
    // The mode port's probes see part of the mode; the lumped port's are the line's own.
    const PortProbeFactors probes =
        job.model.feed == FeedModel::probe ? PortProbeFactors{} : port_probe_factors(job.model);
    run->port_voltage_factor = probes.voltage;
    run->port_current_factor = probes.current;
    if (std::string failure = write_openems_model(job.model, job.folder / "horn.xml"); !failure.empty()) {
        run->failure = failure;
        return;
    }
    // The solver is bound by memory bandwidth: past four threads it slows
    // down (a 550,000-cell model: 9.0 s on 2 threads, 8.7 s on 4, 12.7 s on
    // 8, 20.8 s on 15, on a machine of 2 cores that shows 15).
    const unsigned threads = job.threads > 0 ? static_cast<unsigned>(job.threads)
                                             : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const ChildOutput solver = run_child(
        job, {job.openems.string(), "horn.xml", "--engine=multithreaded", "--numThreads=" + std::to_string(threads)},
        "openEMS", job.model.end_energy_db);
    run->timesteps = solver.timesteps;
    run->last_energy_db = solver.energy_db;
    if (!succeeded(solver)) {
        run->failure = failure_of(solver, "openEMS");
        return;
    }
    if (!read_probe_series(job.folder / "port_ut1", run->voltage) ||
        !read_probe_series(job.folder / "port_it1", run->current)) {
        run->failure = "openEMS wrote no port voltage or current";
        return;
    }
    // The probe's transition alone: its two ports, no far field.
    if (job.model.transition) {
        if (!read_probe_series(job.folder / "guide_ut", run->guide_voltage) ||
            !read_probe_series(job.folder / "guide_it", run->guide_current)) {
            run->failure = "openEMS wrote no guide voltage or current";
            return;
        }
        run->seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return;
    }
    // The two plane cuts (phi = 0: the H-plane x-z, phi = 90: the E-plane
    // y-z) from -180 to 180 degrees, then the sphere for the radiated power.
    struct Pass {
        const char* name;
        std::vector<double> theta, phi;
    } passes[] = {
        {"cuts", range(-180, 180, 1), {0, 90}},
        {"sphere", range(0, 180, 2), range(0, 358, 4)},
    };
    for (const Pass& pass : passes) {
        const std::string xml = std::string("nf2ff_") + pass.name + ".xml";
        if (std::string failure = write_nf2ff_setup(job.folder / xml, std::string("far_") + pass.name + ".h5",
                                                    job.model.frequency_hz, pass.theta, pass.phi,
                                                    job.model.symmetry);
            !failure.empty()) {
            run->failure = failure;
            return;
        }
        const ChildOutput far = run_child(job, {job.nf2ff.string(), xml}, "nf2ff", 0);
        if (!succeeded(far)) {
            run->failure = failure_of(far, "nf2ff");
            return;
        }
        const FarFieldGrid grid = read_nf2ff_result(job.folder / (std::string("far_") + pass.name + ".h5"));
        if (!grid.failure.empty()) {
            run->failure = grid.failure;
            return;
        }
        if (pass.name == std::string("cuts")) {
            take_cut(grid, 0, false, run->h_plane);
            take_cut(grid, 1, true, run->e_plane);
        } else {
            run->radiated_power_w = grid.radiated_power_w;
            run->max_directivity = grid.max_directivity;
        }
    }
    run->seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

extern "C" __attribute__((visibility("default"))) void vantorix_read_far_field(const char* folder, FullWaveRun* run) {
    const FarFieldGrid grid = read_nf2ff_result(std::filesystem::path(folder) / "far_cuts.h5");
    if (!grid.failure.empty()) {
        run->failure = grid.failure;
        return;
    }
    if (grid.phi_deg.size() < 2) {
        run->failure = "far_cuts.h5 holds no two plane cuts";
        return;
    }
    take_cut(grid, 0, false, run->h_plane);
    take_cut(grid, 1, true, run->e_plane);
}

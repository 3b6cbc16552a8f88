#include "test_support/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

PipedRun run_piped(const std::string& program, const std::string& keys, std::chrono::seconds limit) {
    PipedRun run;
    signal(SIGPIPE, SIG_IGN);  // the program may end before it has read every key
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return run;
    char folder[] = "/tmp/vantorix-piped-XXXXXX";
    if (mkdtemp(folder) == nullptr) return run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        if (chdir(folder) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const int key_fd = in[1];
    std::thread writer([key_fd, &keys] {
        std::size_t done = 0;
        while (done < keys.size()) {
            ssize_t n = write(key_fd, keys.data() + done, keys.size() - done);
            if (n <= 0) break;  // the program has ended
            done += static_cast<std::size_t>(n);
        }
    });
    const auto deadline = start + limit;
    char buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timed_out = true;
            break;
        }
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // every writer of the output has gone
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (run.timed_out) kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.peak_memory_kb = usage.ru_maxrss;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    writer.join();  // a write to the ended program fails at once
    close(key_fd);
    close(out[0]);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

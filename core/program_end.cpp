#include "core/program_end.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
std::atomic<int> raised_status{0};
std::mutex steps_mutex;
std::vector<std::function<void()>>& end_steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

// Runs the registered steps once, newest first, and flushes the streams.
void run_end_steps() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> lock(steps_mutex);
        steps.swap(end_steps());
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
    std::fflush(stdout);
}
}  // namespace

void at_program_end(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(steps_mutex);
    end_steps().push_back(std::move(step));
}

void raise_exit_status(int status) {
    int current = raised_status.load();
    while (status > current && !raised_status.compare_exchange_weak(current, status)) {
    }
}

void end_program(int status) {
    run_end_steps();
    std::fflush(stderr);
    std::_Exit(std::max(status, raised_status.load()));
}

void fatal(int status, std::string_view message) {
    run_end_steps();
    std::fprintf(stderr, "vantorix: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(status);
}

void end_program_on_signal(int signal_number) {
    run_end_steps();
    std::fflush(stderr);
    std::signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal_number);
    std::_Exit(128 + signal_number);
}

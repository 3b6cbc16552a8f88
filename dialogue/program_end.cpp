#include "dialogue/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
std::mutex steps_mutex;
std::vector<std::function<void()>>& end_steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
}  // namespace

void at_program_end(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(steps_mutex);
    end_steps().push_back(std::move(step));
}

void end_program(int status) {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> lock(steps_mutex);
        steps.swap(end_steps());
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void fatal(int status, std::string_view message) {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> lock(steps_mutex);
        steps.swap(end_steps());
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
    std::fprintf(stderr, "vantorix: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

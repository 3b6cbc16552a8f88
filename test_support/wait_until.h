#pragma once
// For tests: waiting for something another process does.
#include <chrono>
#include <thread>

// True as soon as `condition()` holds, checked every `interval`; false when
// it still does not hold after `limit`.
template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds interval = std::chrono::milliseconds(50)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

#pragma once
// For tests: runs the built program with its keys on a pipe and its output
// on another, without a display, as a person would pipe them; the keys are
// written from a thread of their own, so that floods of any size go in
// while the output is read. Standard input stays open after the keys until
// the program ends: only a key (ESC in the final wait) can end the run, not
// the end of the input. A run that does not end within the time limit is
// killed and reported as timed out, so that a hang fails instead of blocking.
#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

struct PipedRun {
    bool timed_out = false;
    int status = -1;         // as waitpid gives it
    std::string output;      // standard output and standard error together
    long peak_memory_kb = 0; // the child's maximum resident set size
    double seconds = 0;      // wall time from start to end

    bool exited_with(int code) const { return !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == code; }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::stringstream in(output);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The last line that holds more than blanks.
    std::string last_text_line() const {
        std::vector<std::string> all = lines();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->find_first_not_of(' ') != std::string::npos) return *it;
        return {};
    }
    bool has_line(const std::string& line) const {
        for (const std::string& l : lines())
            if (l == line) return true;
        return false;
    }
};

// Runs `program` with `keys` on its standard input, in a scratch folder,
// with DISPLAY and WAYLAND_DISPLAY removed; kills it after `limit`.
PipedRun run_piped(const std::string& program, const std::string& keys,
                   std::chrono::seconds limit = std::chrono::seconds(60));

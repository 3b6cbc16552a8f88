#pragma once
// The one way the program ends: the registered steps run in reverse order of
// registration (restore the terminal, report saved files, ...), then the
// process exits with the status.

#include <functional>
#include <string_view>

void at_program_end(std::function<void()> step);

[[noreturn]] void end_program(int status);

// Raises the status that end_program exits with: it ends the process with
// the larger of its own argument and the highest status raised here, so a
// failure noticed during the run (a drawing that could not be saved: 3)
// decides the status however the run ends.
void raise_exit_status(int status);

// Restores everything, writes "vantorix: <message>" on standard error and
// exits with the status.
[[noreturn]] void fatal(int status, std::string_view message);

// Restores everything like end_program, then ends the process by the signal
// with its default action (for SIGTERM, SIGINT and the like sent from
// outside, noted by a handler and acted on by the main thread).
[[noreturn]] void end_program_on_signal(int signal_number);

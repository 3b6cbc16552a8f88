#pragma once
// The one way the program ends: the registered steps run in reverse order of
// registration (restore the terminal, report saved files, ...), then the
// process exits with the status.

#include <functional>
#include <string_view>

void at_program_end(std::function<void()> step);

[[noreturn]] void end_program(int status);

// Restores everything, writes "vantorix: <message>" on standard error and
// exits with the status.
[[noreturn]] void fatal(int status, std::string_view message);

// Restores everything like end_program, then ends the process by the signal
// with its default action (for SIGTERM, SIGINT and the like sent from
// outside, noted by a handler and acted on by the main thread).
[[noreturn]] void end_program_on_signal(int signal_number);

#pragma once
// The subcommands for scripts beside the dialogue: design, analyse, sweep,
// verify, feed and waveguides, each with its own options in the GNU form and
// its own --help (design_command.h, ...; their shared options in
// command_options.h).

// True for "design", "analyse" (or "analyze"), "sweep", "verify", "feed"
// and "waveguides".
bool is_subcommand(const char* word);

// Runs the subcommand argv[0] with its arguments and returns the exit
// status: 0; 1 when the output could not be written; 2 for a wrong command
// line (one line on standard error, nothing on standard output); 3 when a
// saved drawing or the plot could not be written; 4 when the horn fails a
// check (the result is printed all the same).
int run_subcommand(int argc, char** argv);

// The subcommand a mistyped word most likely meant: one within two
// letters' edits (insert, delete, change or swap two neighbours) of the
// word, or none.
const char* nearest_subcommand(const char* word);

inline constexpr int subcommand_usage_status = 2;
inline constexpr int check_failure_status = 4;
// A design that fails a check and a file of it that could not be saved.
inline constexpr int check_and_save_failure_status = 5;

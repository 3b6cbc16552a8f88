#pragma once
// `vantorix verify KIND`: a designed or measured horn run full-wave through
// openEMS (full_wave_verify.h), beside aperture theory, and its plot.

#include "command_line/command_options.h"

// The run of the parsed command line; its exit status.
int run_verify_command(const Options& options);

// Its --help.
extern const char verify_help[];

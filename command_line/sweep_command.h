#pragma once
// `vantorix sweep KIND`: a designed or measured horn analysed across a band,
// a CSV or JSON row a frequency, and its plot.

#include "command_line/command_options.h"

// The run of the parsed command line; its exit status.
int run_sweep_command(const Options& options);

// Its --help.
extern const char sweep_help[];

#pragma once
// `vantorix design KIND`: a horn designed as the dialogue designs it (or many,
// one a CSV row, with --batch; or to an analysed gain or beamwidth), its
// report, and its files with --save.

#include "command_line/command_options.h"

// The run of the parsed command line; its exit status.
int run_design_command(const Options& options);

// Its --help.
extern const char design_help[];

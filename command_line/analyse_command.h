#pragma once
// `vantorix analyse KIND`: a horn measured from the metal, analysed at a
// frequency.

#include "command_line/command_options.h"

// The run of the parsed command line; its exit status.
int run_analyse_command(const Options& options);

// Its --help.
extern const char analyse_help[];

#pragma once
// `vantorix feed`: the best horn for a dish, its report (feed_report.h), its
// files with --save and its plot.

#include "command_line/command_options.h"

// The run of the parsed command line; its exit status.
int run_feed_command(const Options& options);

// Its --help.
extern const char feed_help[];

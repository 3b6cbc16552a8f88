#pragma once
// `vantorix feed` without its options: the dish feed asked for in the
// console in the dialogue's style (the same keys, colours and ways out):
// the frequency, the dish (prime-focus or offset, its sizes and focal
// length) and the horn's kind; then the feed's report, its 3D view, its
// template and its pattern window with the dish's rim marked.

#include "dialogue/program_flow.h"

struct Console;

// Returns the exit status (0 after ESC).
int run_feed_dialogue(Console& console, const RunOutputs& outputs);

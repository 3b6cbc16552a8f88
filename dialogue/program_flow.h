#pragma once
// The program's dialogue from the title screen to the dispatch to a design,
// and the common ending of every run.

#include "core/horn_design.h"

struct Console;
struct DrawingSurface;

// Runs the whole dialogue; returns the exit status (0 after ESC).
int run_dialogue(Console& console, DrawingSurface& surface);

// The same on a record of the caller's, which the start-up resets; the
// answers stored in it can be read afterwards.
int run_dialogue_on(HornDesign& design, Console& console, DrawingSurface& surface);

// Prints "  [esc] to end", waits for ESC in the console and returns; the
// caller then ends the run.
void end_of_run(Console& console);

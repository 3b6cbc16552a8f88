#pragma once
// The program's dialogue from the title screen to the dispatch to a design,
// and the common ending of every run.

#include "design/horn_design.h"

struct Console;
struct DrawingSurface;

// Runs the whole dialogue; returns the exit status (0 after ESC).
int run_dialogue(Console& console, DrawingSurface& surface);

// Prints "  [esc] to end", waits for ESC in the console and returns; the
// caller then ends the run.
void end_of_run(Console& console);

// Placeholder: the program flow is being written.
#include "dialogue/program_flow.h"

int run_dialogue(Console&, DrawingSurface&) { return 0; }
void end_of_run(Console&) {}

#pragma once
// `vantorix waveguides [--format text|json]`: the guides --waveguide takes
// by name, with their inside dimensions and bands.

// The run of the command line (argv[0] "waveguides"); its exit status.
int run_waveguides_command(int argc, char** argv);

// Placeholder.
#include "waveguide/waveguide_table.h"

WaveguideSpec read_waveguide_row(int) { return {}; }

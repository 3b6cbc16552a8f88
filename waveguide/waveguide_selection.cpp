// Placeholder.
#include "waveguide/waveguide_selection.h"

bool select_waveguide(HornDesign&, Console&) { return false; }

// Placeholder.
#include "design/conical.h"

void design_optimum_conical(HornDesign&, Console&, DrawingSurface&) {}

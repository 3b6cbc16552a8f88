// Placeholder.
#include "design/pyramidal.h"

float pyramidal_residual(const HornDesign&, float) { return 0; }
float solve_rho_e(const HornDesign&) { return 0; }
bool design_optimum_pyramidal(HornDesign&, Console&, DrawingSurface&) { return true; }

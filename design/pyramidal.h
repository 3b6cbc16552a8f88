#pragma once
// The optimum-gain pyramidal horn.

#include "design/horn_design.h"

struct Console;
struct DrawingSurface;

// The residual of the design equation at a trial E-plane slant radius (m),
// from wavelength, gain_term, wg_a and wg_b.
float pyramidal_residual(const HornDesign& design, float rho_e);

// The E-plane slant radius: the first sign change of the residual, refined
// by tenths.
float solve_rho_e(const HornDesign& design);

// Runs the whole design; false when no waveguide covers the frequency (the
// dialogue then returns to the frequency prompt), true after end_of_run.
bool design_optimum_pyramidal(HornDesign& design, Console& console, DrawingSurface& surface);

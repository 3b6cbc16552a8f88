#pragma once
// The optimum-gain pyramidal horn.

#include "core/horn_design.h"

struct Console;
struct DrawingSurface;

// The residual of the design equation at a trial E-plane slant radius (m),
// from wavelength, gain_term, wg_a and wg_b.
float pyramidal_residual(const HornDesign& design, float rho_e);

// The E-plane slant radius: the first sign change of the residual, refined
// by tenths (pyramidal.cpp states bracket, steps and limits).
float solve_rho_e(const HornDesign& design);

// From wavelength, gain_term, freq_mhz and the chosen waveguide: rho_e, the
// mouth, the lengths, the gain, the beamwidths and the summary line, in that
// order.
void compute_optimum_pyramidal(HornDesign& design);

// The report of the computed horn: mouth, lengths, gain and beamwidths, in
// colour 7, each line ended, from the start of a line.
void print_pyramidal_report(const HornDesign& design, Console& console);

// Runs the whole design: waveguide, computation, report, the 3D view and the
// half-cutting template, the closing rule and the wait for ESC. False when
// no waveguide covers the frequency (the dialogue then returns to the
// frequency prompt), true after end_of_run.
bool design_optimum_pyramidal(HornDesign& design, Console& console, DrawingSurface& surface);

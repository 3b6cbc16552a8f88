#pragma once
// The optimum-gain conical horn.

#include "core/horn_design.h"

struct Console;
struct DrawingSurface;

// A beamwidth estimate factor * wavelength / diameter in whole degrees: the
// largest whole number not above the ratio + 0.5 (halves round up).
float whole_beamwidth_deg(float factor, float wavelength, float diameter);

// The conical horn's numbers from wavelength, gain_db and freq_mhz: mouth
// diameter, slant length, beamwidths, segment angle and summary line.
void compute_optimum_conical(HornDesign& design);

// Computes, reports, draws and ends in end_of_run.
void design_optimum_conical(HornDesign& design, Console& console, DrawingSurface& surface);

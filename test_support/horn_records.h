#pragma once
// For tests: design records of known horns, filled in as the designs fill
// them, for the drawings and their geometry.
#include "core/horn_design.h"

// A rectangular horn given in millimetres (mouth A by B, waveguide a by b,
// E- and H-plane slant lengths), held in metres as the designs hold it.
HornDesign rectangular_horn(float A_mm, float B_mm, float a_mm, float b_mm, float e_slant_mm, float h_slant_mm);

// The optimum conical horn at 10 GHz for a required gain, as the conical
// design computes it: D = lambda 10^((2.82 + G) 0.05) / pi, L = D^2 / (3 lambda),
// theta = D 360 / 2 / L. At 20 dB: D 132.0 mm, L 193.8 mm, theta 122.6 degrees.
HornDesign conical_horn(float gain_db);

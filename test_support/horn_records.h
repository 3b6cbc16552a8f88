#pragma once
// For tests: the answers and waveguides that the designs start from, and
// design records of known horns, filled in as the designs fill them, for
// the drawings and their geometry.
#include <cstdint>

#include "core/horn_design.h"

// The typed frequency (GHz) and gain (dB) as the dialogue stores them.
HornInput horn_input(long double ghz, long double db);

// A waveguide given by its number and inner dimensions in inches, held in
// metres as the waveguide choice hands it over; WG16 is 0.9 by 0.4 inches.
FeedWaveguide guide_in_inches(std::int16_t wg_number, float broad_in, float narrow_in);
FeedWaveguide wg16();

// A rectangular horn given in millimetres (mouth A by B, waveguide a by b,
// E- and H-plane slant lengths), held in metres as the designs hold it.
HornDesign rectangular_horn(float A_mm, float B_mm, float a_mm, float b_mm, float e_slant_mm, float h_slant_mm);

// The optimum conical horn at 10 GHz for a required gain, as the conical
// design computes it: D = lambda 10^((2.82 + G) 0.05) / pi, L = D^2 / (3 lambda),
// theta = D 360 / 2 / L. At 20 dB: D 132.0 mm, L 193.8 mm, theta 122.6 degrees.
HornDesign conical_horn(float gain_db);

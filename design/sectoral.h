#pragma once
// The sectoral dialogue and the E-plane and H-plane sectoral horns.

#include "core/horn_design.h"

struct Console;
struct DrawingSurface;

// (1 - sgn x) * 1.5708 + atan(x / sqrt(1 - x^2)), radians: arcsin x for
// 0 < x < 1, 1.5708 for 0, pi/2 for 1; any x is accepted (above 1 the
// negative radicand passes through and the angle comes out negative).
float arc_angle(float x);

// Asks E or H (sectoral_choice), selects the waveguide and runs the design;
// false when no waveguide covers the frequency, true after end_of_run.
bool sectoral_menu(HornDesign& design, Console& console, DrawingSurface& surface);

// The upper limit of the E-plane horn's Fresnel integrals,
// B / sqrt(2 lambda rho_e) from aperture_b and rho_e: 1 up to rounding.
float e_sectoral_fresnel_limit(const HornDesign& design);

// The two limits of the H-plane horn's Fresnel integrals from aperture_a and
// rho_h: u = k (1/t + t) and v = k (t - 1/t), t = sqrt(rho_h lambda) / A,
// k = 1 / sqrt 2; about 1.633 and -0.8165 for every design.
struct HSectoralFresnelLimits {
    float u = 0;
    float v = 0;
};
HSectoralFresnelLimits h_sectoral_fresnel_limits(const HornDesign& design);

// The E-plane horn's numbers from wavelength, gain_db, freq_mhz, wg_number,
// wg_a and wg_b: the mouth, the lengths, the directivity and gain, the
// beamwidths and the summary line.
void compute_e_sectoral(HornDesign& design);

// The same for the H-plane horn.
void compute_h_sectoral(HornDesign& design);

// Computes, reports, draws and ends in end_of_run.
void design_e_sectoral(HornDesign& design, Console& console, DrawingSurface& surface);
void design_h_sectoral(HornDesign& design, Console& console, DrawingSurface& surface);

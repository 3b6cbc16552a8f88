#pragma once
// Loss in the metal walls of a waveguide and of a horn's taper.

#include "analysis/horn_dimensions.h"

enum class Metal { copper, brass, aluminium };

// DC conductivity, S/m, from Pozar, Microwave Engineering, 4th ed., Appendix
// F: copper 5.813e7, brass 2.564e7 (alloys range from about 1.5e7 up), aluminium
// 3.816e7.
double conductivity_s_per_m(Metal metal);

// Surface resistance R_s = sqrt(omega mu0 / (2 sigma)), ohm (Pozar, Sect. 1.7):
// holds where the wall is many skin depths thick and smooth.
double surface_resistance_ohm(Metal metal, double frequency_hz);

// TE10 conductor attenuation of an a x b rectangular guide above cut-off,
// Np/m (Pozar eq. 3.96): alpha = R_s (2 b pi^2 + a^3 k^2) / (a^3 b beta k eta0).
double te10_conductor_attenuation_np_per_m(double a_m, double b_m, double frequency_hz, Metal metal);

// TE11 conductor attenuation of a circular guide of the radius above cut-off,
// Np/m (Pozar eq. 3.133): alpha = R_s (kc^2 + k^2 / (p'11^2 - 1)) / (a k eta0 beta).
double te11_conductor_attenuation_np_per_m(double radius_m, double frequency_hz, Metal metal);

// Attenuation of a mode below its cut-off, Np/m: the evanescent field decays
// as exp(-z sqrt(kc^2 - k^2)) (Pozar, Sect. 3.3; Collin, Field Theory of Guided
// Waves). 0 at and above cut-off.
double evanescent_attenuation_np_per_m(double cutoff_hz, double frequency_hz);

// The taper's loss from the throat to the mouth, each cross-section taken as
// a guide of its own size (a local-mode model: flare half-angles well below
// 30 degrees), TE10 along a rectangular horn and TE11 along a cone.
//   - conductor_db: the conductor loss integrated over the part above
//     cut-off. Its density grows as 1/sqrt(z - z_c) towards the cross-section
//     z_c at cut-off and is integrated with the substitution z = z_c + s^2.
//   - evanescent_db: the decay through the part below cut-off next to the
//     throat (a narrow feed), where the wave does not propagate at all; this
//     is mostly reflection, not heat, and is kept apart from the wall loss.
//     For a full cone (throat diameter 0) the tip below cut-off is taken as
//     replaced by the feed and counts neither way.
//   - below_cutoff_length_m: the length of that part.
// Each part by 4 panels of 16-point Gauss-Legendre in s (1e-9 relative, see
// the tests); the horn must exist.
struct TaperLoss {
    double conductor_db = 0;
    double evanescent_db = 0;
    double below_cutoff_length_m = 0;
};
TaperLoss taper_loss(const HornDimensions& horn, Metal metal);

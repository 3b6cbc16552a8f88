#pragma once
// Directivity of a horn's mouth by aperture theory: the field of the mouth
// is the waveguide mode with the quadratic phase of a wave from each plane's
// apex, and nothing flows outside it (Balanis, Antenna Theory, 3rd ed., Ch.
// 13). Holds for mouths of a wavelength and more and flare half-angles below
// about 30 degrees; it ignores the currents on the outer walls.
//
// Directivities are power ratios; lengths in metres.

#include "analysis/horn_dimensions.h"

// The E-plane's phase efficiency (C(q)^2 + S(q)^2) / q^2, q = B / sqrt(2 lambda
// rho_1): the loss of a uniform line source B through its quadratic phase
// error s = B^2 / (8 lambda rho_1). 1 for an infinite rho_1 (no flare).
double e_plane_phase_efficiency(double mouth_b_m, double apex_to_mouth_e_m, double wavelength_m);

// The H-plane's efficiency, cosine taper and phase error together:
// (lambda rho_2 / A^2) {[C(u) - C(v)]^2 + [S(u) - S(v)]^2}, u and v of Balanis
// eq. 13-41a,b; 8/pi^2 for an infinite rho_2.
double h_plane_aperture_efficiency(double mouth_a_m, double apex_to_mouth_h_m, double wavelength_m);

// E-plane sectoral horn of broad side a, flared side B, apex rho_1 (Balanis
// eq. 13-19): D_E = 64 a rho_1 / (pi lambda B) [C^2(q) + S^2(q)].
double e_sectoral_directivity(double a_m, double mouth_b_m, double apex_to_mouth_e_m, double wavelength_m);

// H-plane sectoral horn of flared side A, narrow side b, apex rho_2 (Balanis
// eq. 13-41): D_H = 4 pi b rho_2 / (A lambda) {[C(u) - C(v)]^2 + [S(u) - S(v)]^2}.
double h_sectoral_directivity(double mouth_a_m, double b_m, double apex_to_mouth_h_m, double wavelength_m);

// Pyramidal horn (Balanis eq. 13-52): D_P = pi lambda^2 / (32 a b) D_E D_H, the
// sectoral directivities taken for the pyramidal mouth, D_E with a = A and
// rho_1, D_H with b = B and rho_2 (a and b cancel, so the product does not
// depend on them), each plane about its own axial apex distance.
double pyramidal_directivity(double mouth_a_m, double mouth_b_m, double apex_to_mouth_e_m,
                             double apex_to_mouth_h_m, double wavelength_m);

// The same rectangular aperture's directivity by numerical integration,
// D = (4 pi / lambda^2) |integral E dA|^2 / integral |E|^2 dA, the directivity
// of an aperture whose field radiates as a Huygens source (Stutzman & Thiele,
// Antenna Theory and Design, 2nd ed., Ch. 7), with the 16-point
// Gauss-Legendre panels of gauss_legendre.h times panel_factor.
double rectangular_directivity_numeric(const HornDimensions& horn, int panel_factor);

// The conical mouth's aperture efficiency D / (pi D / lambda)^2 by numerical
// integration of the TE11 field (aperture_fields.h), with the phase of the
// apex at the axial distance apex_to_mouth (infinite for an in-phase mouth):
//   eff = 2 |integral J0(kc rho) exp(-j alpha rho^2) rho drho|^2
//         / (R^2 integral (J0^2 + J2^2)(kc rho) rho drho)
// over 0..R; in phase it is 2 / (p'11^2 - 1) = 0.8368.
double conical_aperture_efficiency(double diameter_m, double apex_to_mouth_m, double wavelength_m,
                                   int panel_factor);

// The horn's directivity (power ratio) by its kind: the Fresnel forms above
// for the rectangular horns, the TE11 integration for the cone. The horn
// must exist (every length positive).
double aperture_directivity(const HornDimensions& horn);

// The horn's directivity over that of its mouth uniformly lit, 4 pi area /
// lambda^2.
double aperture_efficiency(const HornDimensions& horn, double directivity);

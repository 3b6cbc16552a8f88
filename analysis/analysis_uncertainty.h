#pragma once
// How far the analysis's directivity may lie from that of the metal, as
// full-wave runs of the reference grid (fullwave/reference/, remade by
// scripts/full_wave_grid; the table by scripts/full_wave_table) measured
// it at 10 GHz on WG16 and 24 GHz on WG20, against the finest mesh run:
//
//   pyramidal, flares of 30 degrees and less (16 dB and up):  -0.00 to +0.29 dB
//   pyramidal, flares to 36 degrees (15 dB)                   -0.34 to -0.23 dB
//   pyramidal, wider flares (12 dB: 53 degrees)               -0.80 to -0.75 dB
//   pyramidal, wider still (10 dB: the horn is 2 mm long)     -1.59 to -1.52 dB
//   E-plane sectoral, 10 to 15 dB                             -0.94 to -0.71 dB
//   H-plane sectoral, 10 to 15 dB                             +0.37 to +2.22 dB
//   conical, mouths of 2.5 wavelengths and more (15 dB and up) -0.01 to +0.30 dB
//   conical, smaller (12 dB)                                  +0.25 to +0.47 dB
//
// What the aperture field leaves out shows there: the diffraction at the
// E-plane edges, where the field is uniform up to the walls, raises the
// E-plane horns' directivity (Jull, Aperture Antennas and Diffraction Theory,
// 1981, ch. 5); the narrow E-plane mouth of the H-plane sectoral horn and
// the thin walls of every horn radiate backwards, which lowers it; and the
// field of a short, wide flare is no spherical wave from its apex.

#include "analysis/horn_dimensions.h"

// The flare half-angle up to which the pyramidal analysis holds within 0.3
// dB, and the smallest mouth (its wider side or the cone's diameter, in
// wavelengths) the grid holds it to (2.5 wavelengths); a smaller mouth, such
// as a dish feed's, is not validated.
inline constexpr double validated_flare_half_angle_deg = 30;
inline constexpr double validated_mouth_wavelengths = 2.5;
// The directivity's bound the analysis is held to.
inline constexpr double validated_directivity_db = 0.3;

// The uncertainty of the horn's analysed directivity, dB, from the table
// above: validated_directivity_db where the grid holds the analysis to it,
// more where it does not.
double directivity_uncertainty_db(const HornDimensions& horn);

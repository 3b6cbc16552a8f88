#pragma once
// How far the analysis's directivity may lie from that of the metal, as
// full-wave runs of the reference grid (fullwave/reference/, remade by
// scripts/full_wave_grid; the table by scripts/full_wave_table) measured
// it at 10 GHz on WG16, against the finest mesh run:
//
//   pyramidal, flares of 36 degrees and less (15 dB and up):  -0.24 to +0.20 dB
//   pyramidal, wider flares (12 dB: 53 degrees)               -0.81 dB
//   pyramidal, wider still (10 dB: the horn is 2 mm long)     -1.42 dB
//   E-plane sectoral, 10 to 15 dB                             -0.96 to -0.72 dB
//   H-plane sectoral, 10 to 15 dB                             +0.70 to +1.13 dB
//   conical, 12 to 20 dB                                      -0.01 to +0.47 dB
//
// What the aperture field leaves out shows there: the diffraction at the
// E-plane edges, where the field is uniform up to the walls, raises the
// E-plane horns' directivity (Jull, Aperture Antennas and Diffraction Theory,
// 1981, ch. 5); the narrow E-plane mouth of the H-plane sectoral horn and
// the thin walls of every horn radiate backwards, which lowers it; and the
// field of a short, wide flare is no spherical wave from its apex.

#include "analysis/horn_dimensions.h"

// The flare half-angle up to which the rectangular analysis holds within
// 0.3 dB, and the smallest mouth (its wider side, in wavelengths) the grid
// holds it to there (the 15 dB pyramid's 2.6 wavelengths); a smaller mouth,
// such as a dish feed's, is not validated.
inline constexpr double validated_flare_half_angle_deg = 36;
inline constexpr double validated_mouth_wavelengths = 2.5;
// The directivity's bound the analysis is held to.
inline constexpr double validated_directivity_db = 0.3;

// The uncertainty of the horn's analysed directivity, dB, from the table
// above: validated_directivity_db where the grid holds the analysis to it,
// more where it does not.
double directivity_uncertainty_db(const HornDimensions& horn);

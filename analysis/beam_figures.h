#pragma once
// The figures a builder reads off a far-field cut: beamwidths, the first side
// lobe and the phase centre.

#include "analysis/far_field_cut.h"

#include <optional>

struct BeamFigures {
    std::optional<double> beamwidth_3db_deg;           // full width between the half-power (-3.01 dB) points
    std::optional<double> beamwidth_10db_deg;          // full width between the -10 dB points
    std::optional<double> first_side_lobe_db;          // how far the first side lobe lies below the peak (positive)
    std::optional<double> phase_centre_behind_mouth_m;  // on the axis, positive behind the mouth
};

// 10 log10(1/2): the "-3 dB" beamwidth is the half-power beamwidth.
inline constexpr double half_power_db = -3.0102999566398120;

// The full width, in degrees, of the main beam at level_db (negative) below
// the peak: twice the angle where the level, going outwards from the peak,
// first falls below level_db, interpolated linearly in dB between the two
// samples around the crossing (error about step^2 |L''| / (8 |L'|): at 0.1
// degree steps the designs' widths lie within 0.003 degree of those at 0.005
// degree steps). None when the cut does not fall so far.
std::optional<double> beamwidth_deg(const FarFieldCut& cut, double level_db);

// The first side lobe: after the peak, the first local minimum, then the
// first local maximum beyond it, its level refined by the parabola through
// the three samples around it; returned as dB below the peak. None when the
// cut shows no local maximum after its first null (a shoulder, or a lobe that
// peaks beyond the cut's last angle).
std::optional<double> first_side_lobe_db(const FarFieldCut& cut);

// The phase centre: the point on the axis, d behind the mouth, about which
// the far-field phase is most nearly constant over 0 <= theta <= fit_to_deg.
// Referred to that point the phase is psi(theta) - k d (1 - cos theta) up to a
// constant, so d is k^-1 times the least-squares slope of psi against 1 - cos
// theta (the phase centre of Balanis, Antenna Theory, 3rd ed., Ch. 13, section
// "Phase center", after Muehldorf, IEEE Trans. AP-18, 1970, here fitted in the
// least-squares sense over the beam, each sample weighted by the trapezoidal
// rule and the phase at fit_to_deg interpolated, so that the fit is one over
// the continuous range).
// None with fewer than three samples.
std::optional<double> phase_centre_behind_mouth_m(const FarFieldCut& cut, double wavelength_m, double fit_to_deg);

// All four figures; the phase centre fitted over the -10 dB beam (half its
// full width), or over the whole cut when it does not fall by 10 dB.
BeamFigures beam_figures(const FarFieldCut& cut, double wavelength_m);

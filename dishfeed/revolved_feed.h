#pragma once
// The dual-mode (Potter) horn and the choke-ring feed: bodies of revolution
// fed by TE11 in a circular guide, whose E- and H-plane patterns are far
// closer to each other than a plain horn's, so that a deep dish loses less
// to spillover and cross-polar power. They have no aperture-theory model
// here: their starting proportions come from the published dimensioning in
// wavelengths, and the search over the dish runs them full-wave.
//
// Dual-mode (P. D. Potter, "A new horn antenna with suppressed sidelobes and
// equal beamwidths", Microwave Journal, vol. 6, June 1963, pp. 71-78; the
// W2IMU feed of the amateur literature, ARRL UHF/Microwave Experimenter's
// Manual, 1990, and the RSGB Microwave Handbook, vol. 3): an input guide
// that carries TE11 alone, a step (here a short taper) to a main guide wide
// enough for TM11, and a phasing length of that guide to the mouth. The
// step converts part of the TE11 into TM11; the two travel at different
// phase velocities, and where they reach the mouth in phase the TM11's
// field cancels the TE11's across the E-plane rim (where TE11 alone leaves
// a strong wall field and a narrower E-plane beam with side lobes), so that
// both planes taper alike and the cross-polar part falls.
//
// Choke-ring (A. Kumar, "Reduce cross-polarization in reflector-type
// antennas", Microwaves, March 1978, pp. 48-51; the VE4MA and Chaparral
// feeds of the amateur literature, the same books): an open circular guide
// inside a ring cavity about a quarter-wave deep, set a little behind the
// guide's mouth. Shorted at its floor, the cavity shows an open circuit at
// its face, which stops the E-plane currents that would flow back over the
// guide's outside and broadens the E-plane beam to the H-plane's (the
// "soft" surface of P.-S. Kildal, "Artificially soft and hard surfaces in
// electromagnetics", IEEE Trans. AP-38, 1990).

#include <vector>

#include "analysis/horn_dimensions.h"
#include "dishfeed/dish_geometry.h"

// The dual-mode horn at the frequency from its free dimensions in metres:
// throat (input guide) and mouth (main guide) diameters, the step's length
// along the axis, the phasing length.
HornDimensions dual_mode_horn(double frequency_hz, double throat_m, double mouth_m, double step_m, double phasing_m);

// The choke feed from its free dimensions in metres: the guide's inside
// diameter, the cavity's depth and width, its face's setback behind the
// guide's mouth.
HornDimensions choke_horn(double frequency_hz, double guide_m, double depth_m, double width_m, double setback_m);

// The free dimensions of either kind, in metres, in the order above.
std::vector<double> revolved_feed_dimensions(const HornDimensions& horn);
HornDimensions revolved_feed_horn(RevolvedFeed kind, double frequency_hz, const std::vector<double>& dimensions_m);

// Where the search may move them, in wavelengths: within the modes'
// cut-offs that make the kind work (below).
struct RevolvedFeedRange {
    std::vector<double> low, high;
};
RevolvedFeedRange revolved_feed_range(RevolvedFeed kind);

// The start of the search for the dish: the published proportions, and for
// the choke the guide's width by the dish's rim angle.
HornDimensions revolved_feed_start(RevolvedFeed kind, double frequency_hz, const DishGeometry& dish);

// "dual-mode" or "choke".
const char* revolved_feed_name(RevolvedFeed kind);

#pragma once
// The stored reference of the dual-mode and choke feeds' full-wave optima
// (dishfeed/reference/revolved_feeds.jsonl, made into
// revolved_reference_table.cpp by scripts/revolved_reference): for each kind
// and each prime-focus f/D run, the best horn's four free dimensions in
// wavelengths and the dish's efficiencies from that horn's own openEMS run.
// No aperture theory holds for these feeds, so this is what the fast
// `feed --kind auto` knows of them.
//
// In wavelengths the feed's far field is the same at any frequency (its
// walls are modelled as perfect conductors, its mesh set by the wavelength
// and by the horn's own dimensions), and so are the dish's spillover, taper, phase and
// cross-polar efficiencies at an f/D. The blockage is not: the feed's mouth
// (the choke's ring, the dual-mode's main guide) shades a disc of the
// aperture whose share depends on D / lambda. It is taken out of each
// stored point and put back for the dish asked, as the dish's own blockage
// term is found (dish_efficiency.h): (1 - C)^2, C the blocked disc's share
// of the aperture field, C = G(0) int_0^theta_b tan(theta/2) dtheta /
// int_0^theta_0 G tan(theta/2) dtheta with the feed's field flat over the
// small blocked cone, int_0^theta_b tan(theta/2) = -2 ln cos(theta_b/2).
// The stored run gives the aperture integral over G(0) from its own
// blockage; the flat field holds while theta_b is small: the reference is
// offered up to a blocked half-angle of max_reference_blocked_deg.
//
// Between the points of a kind each figure is interpolated in f/D by a
// monotone cubic (Fritsch and Carlson, "Monotone piecewise cubic
// interpolation", SIAM J. Numer. Anal. 17, 1980): smooth, and with no
// overshoot past the points. Outside the points' span nothing is offered.

#include <optional>

#include "analysis/horn_dimensions.h"
#include "dishfeed/dish_efficiency.h"
#include "dishfeed/dish_geometry.h"

// One stored point: the best horn of a search for a prime-focus dish.
struct RevolvedReferencePoint {
    RevolvedFeed kind = RevolvedFeed::none;
    double f_over_d = 0;
    double dimensions_wavelengths[4] = {0, 0, 0, 0};  // as revolved_feed_dimensions orders them
    double mouth_wavelengths = 0;   // the blocking disc's diameter: the ring's outside, the main guide
    double efficiency = 0;          // the dish's aperture efficiency from the run, with the blockage
    double spillover = 0, illumination = 0, phase = 0, polarisation = 0, blockage = 0;
    double blocked_half_angle_deg = 0;
    double edge_taper_e_db = 0, edge_taper_h_db = 0;
    double focus_behind_mouth_wavelengths = 0;
    double phase_centre_e_wavelengths = 0, phase_centre_h_wavelengths = 0;
    double frequency_ghz = 0, dish_diameter_mm = 0;  // where the run was made
    int search_runs = 0;
};

// The stored points (revolved_reference_table.cpp).
extern const RevolvedReferencePoint revolved_reference_points[];
extern const int revolved_reference_point_count;

// The blocked half-angle past which the reference is not offered, degrees.
inline constexpr double max_reference_blocked_deg = 15;

// A kind's f/D span in the reference; none when it holds no point of it.
struct ReferenceSpan {
    double low = 0, high = 0;
};
std::optional<ReferenceSpan> revolved_reference_span(RevolvedFeed kind);

// The reference's feed for a dish: the horn of the interpolated dimensions
// at the frequency, the dish's efficiencies (the blockage for this dish)
// and where the focus lies, and the uncertainty of its efficiency.
struct ReferenceFeed {
    HornDimensions horn;
    DishEfficiency efficiency;
    double focus_behind_mouth_m = 0;
    double phase_centre_e_m = 0, phase_centre_h_m = 0;
    double blocked_half_angle_rad = 0;
    double uncertainty_db = 0;  // revolved_reference_uncertainty_db
};

// None for an offset dish (the runs are of prime-focus dishes), an f/D
// outside the kind's span, or a dish so small that its feed's blocked
// half-angle passes max_reference_blocked_deg.
std::optional<ReferenceFeed> revolved_reference_feed(RevolvedFeed kind, double frequency_hz, const DishGeometry& dish);

// The reference's own scatter: each point held out that has points on
// both sides, its efficiency without blockage interpolated from the rest,
// and the rms of those predictions' errors, dB. NaN with no such point.
double revolved_reference_uncertainty_db(RevolvedFeed kind);

// The interpolation itself, over points (x ascending, y), at x inside them.
double monotone_cubic(const double* x, const double* y, int n, double at);

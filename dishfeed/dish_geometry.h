#pragma once
// The dish as the feed sees it from the focus.
//
// A prime-focus paraboloid of diameter D and focal length F subtends the
// half-angle theta_0 = 2 atan(D / (4 F)) at its focus.
//
// An offset dish is a piece of a paraboloid of focal length F (its parent)
// whose rim projects onto a circle of diameter W (the rim's width across)
// centred h off the parent's axis; along the offset plane the rim is longer,
// L^2 = W^2 + (h W / (2 F))^2 (the depth between its lower and upper edges,
// z = rho^2 / 4F), so h = 2 F sqrt(L^2 - W^2) / W. Seen from the focus its
// lower and upper edges lie at theta_L = 2 atan((h - W/2) / 2F) and theta_U =
// 2 atan((h + W/2) / 2F) from the parent's axis; the feed points along the
// bisector, tilted (theta_U + theta_L) / 2, and the rim subtends (theta_U -
// theta_L) / 2 about it. The offset dish is taken as its equivalent
// paraboloid of that half-angle (Rudge and Adatia, "Offset-parabolic-
// reflector antennas: a review", Proc. IEEE 66, 1978), with the feed out of
// the beam: no blockage.

#include <string>

struct DishGeometry {
    bool offset = false;
    double aperture_diameter_m = 0;  // D, or the offset dish's projected W
    double focal_length_m = 0;
    double edge_half_angle_rad = 0;  // what the feed sees about its axis
    double feed_tilt_rad = 0;        // offset: the feed's axis from the parent's
    double lower_edge_rad = 0, upper_edge_rad = 0;  // offset: the rim's edges from the parent's axis
    double offset_m = 0;             // offset: h, the projected aperture's centre off the parent's axis
    double rim_length_m = 0;         // offset: L
    std::string failure;             // why no dish: empty when it is one
};

// A prime-focus dish; none (its failure says why and what to give) for an
// f/D outside the 0.2 to 1.5 of dishes that are made: deeper, the focus
// lies far inside the dish and the rim's half-angle passes 130 degrees;
// shallower, no horn of a reasonable size illuminates it. A focal length
// typed as the f/D (0.4 for 400 mm) lands here.
inline constexpr double min_f_over_d = 0.2, max_f_over_d = 1.5;
DishGeometry prime_focus_dish(double diameter_m, double focal_length_m);

// The frequencies a feed is designed for, GHz: past them a horn is no
// longer a thing of sheet and solder (a 300 GHz cone's throat is 0.7 mm, a
// 0.3 GHz one's 670 mm), and the figures' names and sizes lose their sense.
inline constexpr double min_feed_ghz = 0.3, max_feed_ghz = 300;

// Why the dish is too small for the frequency to be fed (under 2
// wavelengths across, where it gathers next to nothing); empty when it is not.
std::string dish_size_failure(const DishGeometry& dish, double frequency_hz);
// An offset dish; none, as for the prime-focus dish, when the f/D of the
// prime-focus dish of its rim's half-angle lies outside 0.2 to 1.5.
DishGeometry offset_dish(double rim_length_m, double rim_width_m, double focal_length_m);

// The f/D of a prime-focus dish of the same edge half-angle: 1 / (4 tan(theta_0 / 2)).
double equivalent_f_over_d(double edge_half_angle_rad);

// 10 log10(eta (pi D / lambda)^2).
double dish_gain_db(const DishGeometry& dish, double aperture_efficiency, double wavelength_m);

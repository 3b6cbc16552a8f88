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

//
// An offset dish's focal length, when its maker does not give it, from
// what a tape and a straight edge measure on the dish (its rim L x W known):
//
// - The distances from the focus (the original LNB's mouth, about its phase
//   centre) to the top and the bottom of the rim, on its long axis. Every
//   point of a paraboloid lies as far from the focus as from the directrix
//   plane, r = F + z, so r_top - r_bottom = z_top - z_bottom = sqrt(L^2 -
//   W^2): the rim alone fixes their difference (a check of the tape), and
//   their sum S = 2F + (h^2 + a^2) / 2F with h = F sqrt(L^2 - W^2) / a,
//   a = W / 2, gives F (4 + (L^2 - W^2) / a^2) F^2 - 2 S F + a^2 = 0, of
//   which the larger root is the offset dish (the smaller one a deep dish
//   whose axis crosses the rim): F = (S + sqrt(S^2 - L^2)) / (4 + (L^2 -
//   W^2) / a^2).
// - The depth at the middle of the long axis, perpendicular to the rim's
//   plane, from a straight edge laid across the rim from top to bottom.
//   The rim is plane (the cylinder cuts the paraboloid z = rho^2 / 4F in
//   z = (a^2 - h^2 + 2 h x) / 4F), of slope s = h / 2F = sqrt(L^2 - W^2) /
//   W and so tilted by cos = W / L to the aperture; the normal from the
//   edge's middle meets the surface after t, s^2 c^2 t^2 + (4F / c) t - a^2
//   = 0 (c = W / L), which for the depth t is linear in F: F = c (a^2 -
//   s^2 c^2 t^2) / 4t. The deepest point lies there: the surface runs
//   parallel to the rim's plane at x = h.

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
    bool f_over_d_outside = false;   // the failure is the f/D's (the focal length given), not the rim's
    std::string focal_length_from;   // offset: how it was found, "" when given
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

// The offset dish of the rim L x W from the distances of its focus to the
// top and the bottom of the rim; none when the distances and the rim
// disagree (their difference off the rim's by more than 4 % of L), are
// swapped, or give no offset dish of an equivalent f/D up to 1.5.
DishGeometry offset_dish_from_distances(double rim_length_m, double rim_width_m, double to_top_m, double to_bottom_m);

// The offset dish of the rim L x W from its depth at the middle of the
// long axis; none when the depth is beyond the rim's deepest offset dish
// or gives an equivalent f/D beyond 1.5.
DishGeometry offset_dish_from_depth(double rim_length_m, double rim_width_m, double depth_m);

// What the three ways measure on an offset dish: its focus's distances to
// the top and the bottom of the rim, and the depth at the middle.
struct OffsetDishMeasures {
    double focus_to_top_m = 0, focus_to_bottom_m = 0, depth_m = 0;
};
OffsetDishMeasures offset_dish_measures(const DishGeometry& dish);

// Where an offset dish's feed goes, in what can be measured: its mouth's
// distances to the top and the bottom of the rim (on the long axis); the
// point its axis meets on the dish, as the distance from the top of the rim
// over the surface along the long axis (and straight); and the angle
// between its axis (towards the dish) and the line from the bottom of the
// rim to its top, 90 degrees square to the rim's plane. The mouth lies
// focus_behind_mouth_m ahead of the focus on the axis.
struct OffsetFeedPlacement {
    double mouth_to_top_m = 0, mouth_to_bottom_m = 0;
    double aim_from_top_surface_m = 0, aim_from_top_straight_m = 0;
    double axis_to_rim_line_rad = 0;
};
OffsetFeedPlacement offset_feed_placement(const DishGeometry& dish, double focus_behind_mouth_m);

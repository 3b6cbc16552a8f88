#pragma once
// How well a horn feeds a paraboloid: the dish's aperture efficiency and its
// factors from the feed's E- and H-plane patterns with their phase,
// integrated over the dish as seen from the focus.
//
// The feed's far field has the form of every horn fed by TE10 or TE11,
// E_theta = A(theta) cos phi, E_phi = -B(theta) sin phi, A the E-plane and B
// the H-plane cut; its co-polar part (Ludwig's third definition) is G = (A +
// B) / 2, its cross-polar part (A - B) / 2 cos 2 phi. A paraboloid of focal
// length F and edge half-angle theta_0 turns the ray at theta into the
// aperture point rho = 2 F tan(theta / 2), the field falling by 1 / r, r = F /
// cos^2(theta / 2); so that the aperture efficiency is (Silver, Microwave
// Antenna Theory and Design, 1949, sect. 12.6; Kildal, "Factorization of the
// feed efficiency of paraboloids and Cassegrain antennas", IEEE Trans.
// AP-33, 1985)
//
//   eta = 4 cot^2(theta_0 / 2) |int_0^theta_0 G tan(theta / 2) dtheta|^2
//         / int_0^pi (|A|^2 + |B|^2) sin theta dtheta,
//
// the product of
//   spillover     int_0^theta_0 (|A|^2 + |B|^2) sin / int_0^pi (|A|^2 + |B|^2) sin
//   polarisation  2 int_0^theta_0 |G|^2 sin / int_0^theta_0 (|A|^2 + |B|^2) sin
//   phase         |int G tan(theta / 2)|^2 / (int |G| tan(theta / 2))^2
//   illumination  the rest: 2 cot^2(theta_0 / 2) (int |G| tan)^2 / int |G|^2 sin,
// every integral over 0..theta_0 unless said. The blockage of a prime-focus
// dish by the feed's mouth, a disc of radius rho_b on the aperture, takes
// away that disc's share of the aperture's field: (1 - C)^2, C = int_0^theta_b
// G tan / int_0^theta_0 G tan (Stutzman and Thiele, Antenna Theory and
// Design, 2nd ed., sect. 7.5).

#include <complex>
#include <vector>

#include "dishfeed/dish_geometry.h"

// A feed's two cuts from theta = 0 to 180 degrees at equal steps, the
// phase referred to the point that is to lie at the focus.
struct FeedPattern {
    double step_rad = 0;
    std::vector<std::complex<double>> e_plane, h_plane;
};

struct DishEfficiency {
    double spillover = 0;
    double illumination = 0;   // the taper
    double phase = 0;
    double polarisation = 0;   // the cross-polar loss: Kildal's, all of (A - B) / 2; an offset
                               // dish's, the aperture's cross-polar part alone (its co-polar
                               // field's cos 2 phi part then lowers the illumination)
    double blockage = 1;       // 1 for an offset dish
    double aperture = 0;       // the product
    double edge_taper_e_db = 0;  // the feed's level at the rim in each plane, with the space loss
    double edge_taper_h_db = 0;  // of the longer path to the rim, below the centre's
    // An offset dish's, from the offset integral (offset_dish_efficiency):
    // the aperture's cross-polar share of the power the dish catches, and
    // each rim's taper for either polarisation (V: the feed's E-plane along
    // the dish's long axis, top to bottom), with the space loss against
    // the point the horn's axis meets.
    double cross_polar_power = 0;
    double other_polarisation_aperture = 0;  // the same horn turned a quarter turn (H)
    double edge_taper_top_v_db = 0, edge_taper_bottom_v_db = 0, edge_taper_sides_v_db = 0;
    double edge_taper_top_h_db = 0, edge_taper_bottom_h_db = 0, edge_taper_sides_h_db = 0;
};

// The efficiencies of the dish of edge half-angle theta_0 fed by the
// pattern; blocked_half_angle_rad the angle at the focus of the blocked
// disc's rim (0: no blockage).
DishEfficiency dish_efficiency(const FeedPattern& pattern, double edge_half_angle_rad,
                               double blocked_half_angle_rad);

// The offset dish integrated as it is (Rudge and Adatia, "Offset-parabolic-
// reflector antennas: a review", Proc. IEEE 66, 1978; Chu and Turrin,
// "Depolarization properties of offset reflector antennas", IEEE Trans.
// AP-21, 1973): the feed at the focus, its axis tilted to the bisector of
// the rim's edges, and its vector field reflected off the parent
// paraboloid, point by point, into the projected aperture.
//
// The rim is the paraboloid cut by a circular cylinder parallel to its
// axis; the map from the focus's directions to the aperture, rho = 2 F tan
// (theta / 2), is a stereographic projection, which takes circles to
// circles, so the rim seen from the focus is a circular cone: half-angle
// theta* about the bisector (dish_geometry.h). The integral runs over that
// cone in the feed's own angles theta', phi'. The ray of direction d meets
// the paraboloid at r = 2 F / (1 + cos theta) (theta from the parent's axis),
// the feed's field there, A cos phi' theta' - B sin phi' phi' (unit vectors),
// reflects as E_r = 2 (n.E) n - E with n the surface's normal, and the
// aperture's field is E_r / r, the path to the aperture plane being 2 F for
// every ray. The aperture's element is r^2 dOmega (the paraboloid sends the
// rays of a solid angle onto that much aperture), so that
//
//   eta = |int E_r . p r dOmega|^2 / (pi a^2 int_{4 pi} |E|^2 dOmega),
//
// p the aperture's co-polar direction (Ludwig's third definition in the
// aperture plane), a the projected aperture's radius. It splits as the
// prime-focus dish's: spillover (the power in the cone: the same as the
// equivalent dish's, the cone being round), polarisation (the co-polar
// share in the aperture, the offset geometry's own depolarisation
// included), illumination and phase. With no offset it is the prime-focus
// dish's integral without blockage.
//
// The weights of the integral on the feed's samples depend only on the dish
// and the samples' step: found once for a dish, then each pattern and each
// focus along the horn's axis is a sum over its samples.
struct OffsetWeights {  // one polarisation
    std::vector<double> field_a, field_b;             // int E_co dA = sum field_a A_i + field_b B_i
    std::vector<double> co_aa, co_ab, co_bb;          // int |E_co|^2 dA = sum co_aa |A_i|^2 + co_ab 2 Re A_i B_i* + co_bb |B_i|^2
    std::vector<double> cross_aa, cross_ab, cross_bb; // the same of the cross-polar part
    std::vector<double> alpha, beta, weight;          // per point (sample i, phi' j): E_co = (alpha A_i + beta B_i) / r
};

struct OffsetDishModel {
    double step_rad = 0;
    std::size_t samples = 0;       // the feed's samples from theta = 0
    std::size_t used = 0;          // those the integral reaches
    std::size_t phi_points = 0;
    double edge_half_angle_rad = 0;
    double aperture_area_m2 = 0;
    double space_loss_top_db = 0, space_loss_bottom_db = 0, space_loss_sides_db = 0;
    OffsetWeights vertical, horizontal;  // the feed's E-plane along the offset, across it
};

// The model of the dish for feeds sampled at step_rad from 0 to 180
// degrees in `samples` samples; the dish's offset_m, feed_tilt_rad,
// edge_half_angle_rad, focal length and width (aperture_diameter_m) are
// those used (an offset of 0 and a tilt of 0: the prime-focus dish).
OffsetDishModel offset_dish_model(const DishGeometry& dish, double step_rad, std::size_t samples);

// All the figures, the vertical polarisation's (the feed's E-plane along
// the dish's long axis) as the dish's, the horizontal's aperture
// efficiency beside it (the same, with the feed on the bisector, however
// its planes differ: the integral finds it so, and so does a brute-force
// one over the aperture).
DishEfficiency offset_dish_efficiency(const FeedPattern& pattern, const OffsetDishModel& model);

// The aperture efficiency alone, the mean of the two polarisations', with
// the pattern's phase referred to a point shift_m farther along the feed's
// axis (as shifted() does): the search's figure.
double offset_aperture_efficiency(const FeedPattern& pattern, const OffsetDishModel& model, double shift_m,
                                  double wavelength_m);

// The pattern with its phase referred to a point `shift_m` farther along
// the feed's axis (towards the dish) than the one it was referred to:
// exp(-j k shift cos theta) per sample.
FeedPattern shifted(const FeedPattern& pattern, double shift_m, double wavelength_m);

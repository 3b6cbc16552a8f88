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
    double polarisation = 0;   // the cross-polar loss
    double blockage = 1;       // 1 for an offset dish
    double aperture = 0;       // the product
    double edge_taper_e_db = 0;  // the feed's level at the rim in each plane, with the space loss
    double edge_taper_h_db = 0;  // of the longer path to the rim, below the centre's
};

// The efficiencies of the dish of edge half-angle theta_0 fed by the
// pattern; blocked_half_angle_rad the angle at the focus of the blocked
// disc's rim (0: no blockage).
DishEfficiency dish_efficiency(const FeedPattern& pattern, double edge_half_angle_rad,
                               double blocked_half_angle_rad);

// The pattern with its phase referred to a point `shift_m` farther along
// the feed's axis (towards the dish) than the one it was referred to:
// exp(-j k shift cos theta) per sample.
FeedPattern shifted(const FeedPattern& pattern, double shift_m, double wavelength_m);

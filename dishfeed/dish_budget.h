#pragma once
// The whole dish: its gain as a budget of named losses, the gain's
// uncertainty, its -3 dB beamwidths, and on the sky its antenna and system
// temperatures, G/T and the Sun's noise. Pure computations on the feed's
// two cuts (dish_efficiency.h) and the figures a user gives.
//
// Gain: G = (pi D / lambda)^2 times the feed's efficiencies on the dish
// (spillover, illumination, phase, cross-polar, the feed's blockage), the
// struts' blockage, the surface's (Ruze) and the mismatch of the probe, and
// the horn's wall loss.
//
//   Surface (J. Ruze, "Antenna tolerance theory - a review", Proc. IEEE 54,
//   1966): exp(-(4 pi eps / lambda)^2), eps the effective rms deviation of
//   the surface measured normal to it. A normal deviation eps_n lengthens
//   the path by 2 eps_n cos(theta/2); Ruze's effective tolerance weights
//   that over the illumination and lies below eps_n, so taking the typed rms
//   as eps states the loss on the safe side (by some 15 % of the loss in dB
//   at f/D 0.4). It holds for errors correlated over many wavelengths and
//   small beside the wavelength.
//
//   Struts (Stutzman and Thiele, Antenna Theory and Design, 2nd ed., sect.
//   7.5; Kildal, Foundations of Antennas, 2000, the blockage efficiency): N
//   straight struts of width w from the feed's blocked disc to the rim cast
//   their optical (plane-wave) shadow on the aperture, N strips of width w
//   from rho_b to the rim. With the aperture field E_a(rho) = G(theta)
//   cos^2(theta/2) / F at rho = 2 F tan(theta/2), the strips take the share
//     C_s = N w int_rho_b^R E_a drho / (2 pi int_0^R E_a rho drho)
//         = N w int_theta_b^theta_0 G dtheta / (4 pi F int_0^theta_0 G tan(theta/2) dtheta)
//   of the aperture's field, and the feed's disc C_f; the forward field
//   falls to 1 - C_f - C_s, the gain by (1 - C_f - C_s)^2, of which the
//   feed's (1 - C_f)^2 is the feed's blockage and the rest the struts'.
//   (1 - C)^2 ~ 1 - 2 C: under a uniform illumination half the loss is the
//   power the struts intercept, half the forward field their scattering
//   cancels. The optical shadow is the struts' scattering for struts of a
//   wavelength and wider; thinner struts scatter by their induced field
//   ratio, which differs with the polarisation (Kildal), and the shadow of
//   the feed's spherical wave on struts fixed inside the rim is left out.
//
//   Mismatch: 1 - |Gamma|^2, |Gamma| = 10^(S11 / 20) (Pozar, Microwave
//   Engineering, 4th ed., sect. 2.3), counted when the probe's S11 is known
//   (today typed; a probe model fills DishBudgetInput::s11_db later).
//
// Uncertainty: the feed's directivity uncertainty delta (dB) taken as an
// error of its beam's widths in both planes together (D ~ 41253 / (theta_E
// theta_H), Kraus, Antennas, 2nd ed., ch. 2): the cuts stretched in
// angle by 10^(+-delta/20), the dish's efficiency found again, the larger
// change of the gain.
//
// Beamwidth: the aperture's field integrated (Silver, Microwave Antenna
// Theory and Design, 1949, sect. 12.6). The feed's co-polar field (Ludwig's
// third definition) is (A + B)/2 + (A - B)/2 cos 2 phi; on the aperture it
// gives, in the plane phi_0,
//   F(psi) ~ (1 + cos psi)/2 int_theta_b^theta_0 tan(theta/2)
//            [(A + B)/2 J0(k rho sin psi) -+ (A - B)/2 J2(k rho sin psi)] dtheta,
// - in the E-plane (phi_0 = 0), + in the H-plane; the blocked disc left
// out, the struts too (their share is small beside the beam). A uniform
// aperture gives 58.9 lambda / D; the usual tapers of -10 to -12 dB at the
// rim 65 to 70 lambda / D (Silver, ch. 6).
//
// Noise (Kraus, Radio Astronomy, 2nd ed., 1986, ch. 3, the antenna's
// temperature as its pattern's mean of the brightness it sees): the feed's
// power, the mean (|A|^2 + |B|^2)/2 of the two linear polarisations, that
// falls on the dish goes to the sky at the beam's elevation; what passes the rim sees the ground (a black body at
// 290 K, no sky reflected) below the horizon and the sky above it. The
// feed's axis points back at -elevation, tilted up by an offset dish's feed
// tilt (the offset upwards, the feed's arm below, as dishes are mounted).
// The sky at elevation e: T_mr (1 - 10^(-A/10)) + T_cmb 10^(-A/10), T_mr =
// 275 K (ITU-R P.618, sky noise), T_cmb = 2.725 K, A the zenith attenuation
// of a clear standard atmosphere (7.5 g/m^3 of water vapour at the ground),
// a table of approximate values of ITU-R P.676's curve (to some 30 %: at
// 10 GHz a kelvin of the sky's few), times the path through a homogeneous
// shell 6 km thick over a round earth. The walls' loss L adds (1 - 1/L) 290 K. T_sys = T_A + T_LNA,
// T_LNA = 290 (10^(NF/10) - 1) (IEEE's standard noise figure), the
// receiver after the LNA left out.
//
// Sun (Kraus, Radio Astronomy, ch. 3 and 6; the ARRL UHF/Microwave
// Experimenter's Manual and the RSGB Microwave Handbook, Sun noise): the
// flux S (solar flux units, 1e-22 W m^-2 Hz^-1) in one polarisation raises
// the temperature by K S 1e-22 A_e / (2 k) through the atmosphere's
// transmission at the elevation, A_e = G lambda^2 / (4 pi); K = (1 -
// exp(-x)) / x, x = ln 2 (theta_s / theta_3dB)^2, the share a Gaussian beam
// sees of a uniform disc of theta_s = 0.5 degree (Baars, "The measurement of
// large antennas with cosmic radio sources", IEEE Trans. AP-21, 1973).
// Y = 1 + that rise / T_sys.

#include <optional>

#include "dishfeed/dish_efficiency.h"
#include "dishfeed/dish_geometry.h"

struct DishBudgetInput {
    DishGeometry dish;
    double wavelength_m = 0;
    FeedPattern pattern;              // the feed's cuts, the phase referred to the focus
    DishEfficiency efficiency;        // dish_efficiency of the pattern on the dish
    double blocked_half_angle_rad = 0;
    double feed_loss_db = 0;          // the horn's walls, positive
    std::optional<double> directivity_uncertainty_db;  // of the feed's cuts; none: not known
    double surface_rms_m = 0;         // 0: a perfect surface
    int struts = 0;
    double strut_width_m = 0;
    // The probe's reflection, dB (negative); none: not known, no mismatch
    // counted. The command line takes it typed; a model of the probe fills it.
    std::optional<double> s11_db;
    std::optional<double> elevation_deg;      // the sky's figures with it
    std::optional<double> lna_temperature_k;  // the system's with it (and the elevation)
    std::optional<double> solar_flux_sfu;     // the Sun's with it (and the system's)
};

struct DishBudget {
    double ideal_gain_db = 0;     // 10 log10 (pi D / lambda)^2
    // The efficiencies, 1 where nothing is lost or counted.
    double spillover = 1, illumination = 1, phase = 1, cross_polar = 1, feed_blockage = 1;
    double strut_blockage = 1, surface = 1, mismatch = 1, feed_loss = 1;
    double total_efficiency = 0;  // their product
    double gain_db = 0;
    std::optional<double> gain_uncertainty_db;
    double beamwidth_e_deg = 0, beamwidth_h_deg = 0;  // -3 dB, full width
    // With the elevation (the sky model's span: none beyond it).
    std::optional<double> sky_temperature_k;   // at the beam's elevation
    double dish_sky_k = 0;        // the part of the feed's power on the dish, looking at the sky (each part as at the port, through the walls)
    double spill_ground_k = 0;    // past the rim onto the ground
    double spill_sky_k = 0;       // past the rim to the sky
    double loss_k = 0;            // the walls'
    std::optional<double> antenna_temperature_k;
    // With the LNA as well.
    std::optional<double> system_temperature_k;
    std::optional<double> g_over_t_db;
    // With the solar flux as well.
    std::optional<double> sun_size_correction;  // K
    std::optional<double> sun_temperature_k;    // the rise
    std::optional<double> sun_y_db;
};

DishBudget dish_budget(const DishBudgetInput& input);

// The pieces, each as the header states it.
double ruze_efficiency(double rms_m, double wavelength_m);
double mismatch_efficiency(double s11_db);
double lna_temperature_k(double noise_figure_db);
// Of the struts alone, the feed's disc already blocked.
double strut_blockage_efficiency(const FeedPattern& pattern, const DishGeometry& dish, double blocked_half_angle_rad,
                                 int struts, double strut_width_m);
// The -3 dB full widths in the E- and H-plane, degrees.
struct DishBeamwidths {
    double e_deg = 0, h_deg = 0;
};
DishBeamwidths dish_beamwidths(const FeedPattern& pattern, const DishGeometry& dish, double blocked_half_angle_rad,
                               double wavelength_m);
// The clear sky's zenith attenuation, dB, from 1 to 50 GHz; none beyond
// (below, the galaxy; above, the oxygen band).
std::optional<double> zenith_attenuation_db(double frequency_hz);
// The sky's brightness at an elevation from 0 to 90 degrees.
double sky_temperature_k(double zenith_attenuation_db, double elevation_deg);
// The share of a uniform disc of the Sun's 0.5 degree a beam of that width sees.
double sun_size_correction(double beamwidth_deg);
// The cuts stretched in angle by the factor (the beam s times as wide).
FeedPattern stretched(const FeedPattern& pattern, double factor);

inline constexpr double ground_temperature_k = 290;
inline constexpr double sky_mean_radiating_k = 275;
inline constexpr double cosmic_background_k = 2.725;
inline constexpr double sun_disc_deg = 0.5;

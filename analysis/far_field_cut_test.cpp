#include "analysis/far_field_cut.h"

#include "analysis/aperture_fields.h"
#include "analysis/beam_figures.h"
#include "analysis/fresnel_cs.h"
#include "analysis/composite_gauss_legendre.h"
#include "analysis/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double lambda = 0.03;
constexpr double frequency_hz = speed_of_light_m_per_s / lambda;
constexpr double no_apex = std::numeric_limits<double>::infinity();

// Mouths about their apexes: the cuts need no more.
HornDimensions rectangular_mouth(double a_m, double b_m, double rho_1_m, double rho_2_m) {
    return {.kind = HornKind::pyramidal, .frequency_hz = frequency_hz, .mouth_a_m = a_m, .mouth_b_m = b_m,
            .apex_to_mouth_e_m = rho_1_m, .apex_to_mouth_h_m = rho_2_m};
}

HornDimensions conical_mouth(double diameter_m, double apex_to_mouth_m) {
    return {.kind = HornKind::conical, .frequency_hz = frequency_hz, .mouth_diameter_m = diameter_m,
            .cone_apex_to_mouth_m = apex_to_mouth_m};
}

// The 10 GHz 20 dB designs: the pyramidal horn of 134.2 x 104.2 mm and the
// cone of 132.0 mm, each about its own apexes.
HornDimensions pyramidal_20db() { return rectangular_mouth(0.13417, 0.10418, 0.17335, 0.18858); }
HornDimensions conical_20db() { return conical_mouth(0.1320, 0.18222); }

// In-phase mouths 100 wavelengths across, without the obliquity factor, cut
// finely near the axis: their beamwidths times size / lambda are the limits
// of large apertures (to 2e-4, the difference of sin theta and theta).
CutOptions fine_near_axis() {
    CutOptions options;
    options.step_deg = 0.0005;
    options.max_angle_deg = 2.0;
    options.obliquity = false;
    return options;
}

}  // namespace

// Uniform and cosine line sources (the E- and H-plane of an in-phase
// rectangular mouth) and the in-phase TE11 mouth: half-power widths (these
// limits are half-power widths: at exactly -3.000 dB each comes out 0.16 %
// narrower, 50.68 for the uniform source) and first side
// lobes against the closed-form patterns' values, sin u / u, cos u / (1 -
// (2u/pi)^2), 2 J1(Z)/Z and J1'(Z) / (1 - (Z/p'11)^2) (Balanis, 3rd ed.,
// Table 12.2, solved to 30 digits).
TEST(FarFieldCut, InPhaseLimits) {
    const double size = 100 * lambda;
    const FarFieldCuts rectangular = far_field_cuts(rectangular_mouth(size, size, no_apex, no_apex), fine_near_axis());
    const FarFieldCuts conical = far_field_cuts(conical_mouth(size, no_apex), fine_near_axis());
    struct Row {
        const char* name;
        const FarFieldCut& cut;
        double beamwidth_times_size_per_lambda_deg;
        double side_lobe_db;
    };
    const Row rows[] = {
        {"uniform (E-plane)", rectangular.e_plane, 50.7579, 13.2615},
        {"cosine (H-plane)", rectangular.h_plane, 68.1227, 22.9987},
        {"TE11 E-plane", conical.e_plane, 58.9570, 17.5701},
        {"TE11 H-plane", conical.h_plane, 74.3237, 26.0997},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(*beamwidth_deg(row.cut, half_power_db) * 100, row.beamwidth_times_size_per_lambda_deg, 0.01);
        EXPECT_NEAR(*first_side_lobe_db(row.cut), row.side_lobe_db, 0.001);
    }
}

// A mouth much smaller than the wavelength radiates the obliquity factor
// alone: (1 + cos 90)/2 is -6.02 dB at 90 degrees.
TEST(FarFieldCut, ObliquityFactorOfATinyMouth) {
    const FarFieldCuts cuts = far_field_cuts(rectangular_mouth(1e-4 * lambda, 1e-4 * lambda, no_apex, no_apex), {});
    EXPECT_EQ(cuts.e_plane.level_db.size(), 901u);
    EXPECT_NEAR(cuts.e_plane.level_db.back(), 20 * std::log10(0.5), 1e-6);
    EXPECT_NEAR(cuts.h_plane.level_db[450], 20 * std::log10((1 + std::cos(pi / 4)) / 2), 1e-6);
}

// A line source with quadratic phase has a closed form in Fresnel integrals
// (completing the square, as Balanis does for the sectoral horns):
//   integral over |y| < B/2 of exp(-j alpha y^2 + j beta y) dy
//   = sqrt(pi/(2 alpha)) exp(j beta^2/(4 alpha)) {[C(t2) - C(t1)] - j [S(t2) - S(t1)]},
//   t1,2 = sqrt(2 alpha/pi) (-+B/2 - beta/(2 alpha)),
// and the cosine source is two such sources shifted by +-pi/A. Both cuts of
// the 20 dB pyramidal horn follow it at every angle to 1e-9 dB.
TEST(FarFieldCut, RectangularCutsMatchTheFresnelClosedForm) {
    const HornDimensions horn = pyramidal_20db();
    const double k = 2 * pi / lambda;
    const auto line = [](double size, double alpha, double beta) {
        const double scale = std::sqrt(2 * alpha / pi), centre = beta / (2 * alpha);
        const FresnelCS f1 = fresnel_cs(scale * (-size / 2 - centre)), f2 = fresnel_cs(scale * (size / 2 - centre));
        const std::complex<double> bracket(static_cast<double>(f2.c - f1.c), -static_cast<double>(f2.s - f1.s));
        const double phase = beta * beta / (4 * alpha);
        return std::sqrt(pi / (2 * alpha)) * std::complex<double>(std::cos(phase), std::sin(phase)) * bracket;
    };
    const double alpha_e = k / (2 * horn.apex_to_mouth_e_m), alpha_h = k / (2 * horn.apex_to_mouth_h_m);
    CutOptions quadratic;
    quadratic.phase = MouthPhase::quadratic;  // the Fresnel forms' phase
    const FarFieldCuts cuts = far_field_cuts(horn, quadratic);
    std::vector<double> e_db, h_db;
    for (std::size_t i = 0; i < 901; ++i) {
        const double theta = i * 0.1 * pi / 180, beta = k * std::sin(theta), obliquity = (1 + std::cos(theta)) / 2;
        const double shift = pi / horn.mouth_a_m;
        e_db.push_back(20 * std::log10(obliquity * std::abs(line(horn.mouth_b_m, alpha_e, beta))));
        h_db.push_back(20 * std::log10(
                           obliquity * std::abs(line(horn.mouth_a_m, alpha_h, beta + shift) + line(horn.mouth_a_m, alpha_h, beta - shift))));
    }
    for (std::size_t i = 0; i < 901; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cuts.e_plane.level_db[i], e_db[i] - e_db[0], 1e-9);
        EXPECT_NEAR(cuts.h_plane.level_db[i], h_db[i] - h_db[0], 1e-9);
    }
}

// The cone's cuts by the radial integral against a brute-force integration
// of the TE11 field over the disc, with the exact path from the apex, E_rho = J1(kc rho)/(kc rho) cos phi and E_phi
// = -J1'(kc rho) sin phi (Pozar, 4th ed., Sect. 3.4) from the standard
// library's Bessel functions, with 8 x 16 Gauss points in rho and the
// trapezoidal rule over 96 points in phi (exact for a periodic integrand of
// so few harmonics).
TEST(FarFieldCut, ConicalCutsMatchIntegrationOverTheDisc) {
    const HornDimensions horn = conical_20db();
    const double radius = horn.mouth_diameter_m / 2, kc = te11_root / radius, k = 2 * pi / lambda;
    const double apex = horn.cone_apex_to_mouth_m;
    const auto disc_field = [&](double theta, double plane_phi) {
        std::complex<double> sum = 0;
        for (const QuadratureNode& node : composite_gauss_legendre(0.0, radius, 8)) {
            const double x = kc * node.x;
            const double e_rho = std::cyl_bessel_j(1.0, x) / x;
            const double e_phi = -(std::cyl_bessel_j(0.0, x) - std::cyl_bessel_j(2.0, x)) / 2;
            const double from_apex = k * (std::sqrt(apex * apex + node.x * node.x) - apex);
            const std::complex<double> spherical(std::cos(from_apex), -std::sin(from_apex));
            for (int m = 0; m < 96; ++m) {
                const double phi = 2 * pi * m / 96;
                const double e_x = e_rho * std::cos(phi) * std::cos(phi) - e_phi * std::sin(phi) * std::sin(phi);
                const double path = k * node.x * std::sin(theta) * std::cos(plane_phi - phi);
                sum += node.weight * node.x * e_x * spherical * std::complex<double>(std::cos(path), std::sin(path));
            }
        }
        return std::abs(sum) * (1 + std::cos(theta)) / 2;
    };
    const FarFieldCuts cuts = far_field_cuts(horn, {});
    const double e_axis = disc_field(0, 0), h_axis = disc_field(0, pi / 2);
    for (int degrees : {3, 7, 15, 30, 45, 70, 90}) {
        SCOPED_TRACE(degrees);
        const double theta = degrees * pi / 180;
        EXPECT_NEAR(cuts.e_plane.level_db[degrees * 10], 20 * std::log10(disc_field(theta, 0) / e_axis), 1e-8);
        EXPECT_NEAR(cuts.h_plane.level_db[degrees * 10], 20 * std::log10(disc_field(theta, pi / 2) / h_axis), 1e-8);
    }
}

// Convergence: three times the panels changes no level within 60 dB of the
// peak by more than 1e-9 dB, nor the phase there by more than 1e-9 rad, for
// the largest horns of the table (30 dB at 10 GHz, 14 wavelengths across).
TEST(FarFieldCut, CutsConverge) {
    const HornDimensions horns[] = {rectangular_mouth(0.41661, 0.33551, 1.8693, 1.9186), conical_mouth(0.4174, 1.9130),
                                    pyramidal_20db(), conical_20db()};
    for (const HornDimensions& horn : horns) {
        SCOPED_TRACE(horn.kind == HornKind::conical ? "conical" : "pyramidal");
        CutOptions finer;
        finer.panel_factor = 3;
        const FarFieldCuts base = far_field_cuts(horn, {}), fine = far_field_cuts(horn, finer);
        for (const auto& [a, b] : {std::pair{&base.e_plane, &fine.e_plane}, std::pair{&base.h_plane, &fine.h_plane}}) {
            double worst_db = 0, worst_rad = 0;
            for (std::size_t i = 0; i < a->level_db.size(); ++i) {
                if (b->level_db[i] < -60) continue;
                worst_db = std::fmax(worst_db, std::fabs(a->level_db[i] - b->level_db[i]));
                worst_rad = std::fmax(worst_rad, std::fabs(a->phase_rad[i] - b->phase_rad[i]));
            }
            EXPECT_LT(worst_db, 1e-9);
            EXPECT_LT(worst_rad, 1e-9);
        }
    }
}

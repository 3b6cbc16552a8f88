#include "analysis/aperture_directivity.h"

#include "analysis/aperture_fields.h"
#include "analysis/fresnel_cs.h"
#include "analysis/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double no_apex = std::numeric_limits<double>::infinity();

double db(double ratio) { return 10 * std::log10(ratio); }

// Balanis, Antenna Theory, 3rd ed., Example 13.6: 11 GHz, WR90 (0.9 x 0.4
// inch), mouth 16.37 x 12.86 cm, p_e = p_h = 27.29 cm from the waveguide to
// the mouth; each apex distance follows by similar triangles.
HornDimensions balanis_example_13_6() {
    return horn_from_measurement(RectangularMeasurement{HornKind::pyramidal, 11e9, 0.02286, 0.01016, 0.1637, 0.1286, 0.2729});
}

// A mouth A x B about its apexes (the directivity needs no more).
HornDimensions rectangular(HornKind kind, double frequency_hz, double a_m, double b_m, double rho_1_m, double rho_2_m) {
    return {.kind = kind, .frequency_hz = frequency_hz, .mouth_a_m = a_m, .mouth_b_m = b_m,
            .apex_to_mouth_e_m = rho_1_m, .apex_to_mouth_h_m = rho_2_m};
}

}  // namespace

// Balanis designs this horn for 22.6 dB with the optimum-horn formulas, which
// take the slant radii; about its axial apex distances (29.63 and 31.72 cm)
// the Fresnel forms give 22.52 dB.
TEST(ApertureDirectivity, BalanisExample13_6) {
    const HornDimensions horn = balanis_example_13_6();
    EXPECT_NEAR(horn.apex_to_mouth_e_m, 0.29631, 5e-5);
    EXPECT_NEAR(horn.apex_to_mouth_h_m, 0.31719, 5e-5);
    EXPECT_NEAR(db(aperture_directivity(horn)), 22.52, 0.01);
}

// The limits of the forms: an in-phase rectangular mouth (uniform in E,
// cosine in H) has efficiency 8/pi^2; the E-plane's phase error at the
// optimum, s = B^2/(8 lambda rho_1) = 1/4, costs C(1)^2 + S(1)^2 = 0.80028, i.e.
// 0.97 dB; an in-phase TE11 mouth has efficiency 2/(p'11^2 - 1) = 0.8368.
TEST(ApertureDirectivity, ClosedFormLimits) {
    const double lambda = 0.03, frequency = speed_of_light_m_per_s / lambda;
    const HornDimensions in_phase = rectangular(HornKind::pyramidal, frequency, 0.2, 0.15, no_apex, no_apex);
    EXPECT_NEAR(aperture_efficiency(in_phase, aperture_directivity(in_phase)), 8 / (pi * pi), 1e-15);
    EXPECT_NEAR(aperture_efficiency(in_phase, rectangular_directivity_numeric(in_phase, 1)), 8 / (pi * pi), 1e-14);
    const double b = 0.1, rho_1 = b * b / (2 * lambda);  // s = 1/4
    EXPECT_NEAR(-db(e_plane_phase_efficiency(b, rho_1, lambda)), 0.967446, 1e-6);
    EXPECT_NEAR(conical_aperture_efficiency(0.2, no_apex, lambda, 1), 2 / (te11_root * te11_root - 1), 1e-14);
    EXPECT_NEAR(2 / (te11_root * te11_root - 1), 0.837, 5e-4);
}

// Balanis 13-52 is the product of the sectoral forms: with one plane unflared
// the pyramidal horn is the other plane's sectoral horn.
TEST(ApertureDirectivity, PyramidalIsTheProductOfTheSectoralForms) {
    const double lambda = 0.03;
    EXPECT_NEAR(pyramidal_directivity(0.02286, 0.2435, 0.98, no_apex, lambda),
                e_sectoral_directivity(0.02286, 0.2435, 0.98, lambda), 1e-12);
    EXPECT_NEAR(pyramidal_directivity(0.1733, 0.01016, no_apex, 0.96, lambda),
                h_sectoral_directivity(0.1733, 0.01016, 0.96, lambda), 1e-12);
    // 13-19 written out: 64 a rho_1 / (pi lambda B) (C^2 + S^2).
    const FresnelCS f = fresnel_cs(0.2435 / std::sqrt(2 * lambda * 0.98));
    EXPECT_NEAR(e_sectoral_directivity(0.02286, 0.2435, 0.98, lambda),
                64 * 0.02286 * 0.98 / (pi * lambda * 0.2435) * static_cast<double>(f.c * f.c + f.s * f.s), 1e-12);
}

// The Fresnel forms and the numerical integration of the same aperture field
// agree far inside 0.01 dB, over horns from 9 to 30 dB and both sectoral kinds.
TEST(ApertureDirectivity, FresnelFormsAgreeWithIntegration) {
    const double f = 10e9;
    const HornDimensions horns[] = {
        balanis_example_13_6(),
        rectangular(HornKind::pyramidal, f, 0.05620, 0.03942, 0.01681, 0.02106),  // 12 dB design
        rectangular(HornKind::pyramidal, f, 0.13417, 0.10418, 0.17335, 0.18858),  // 20 dB design
        rectangular(HornKind::pyramidal, f, 0.41661, 0.33551, 1.8693, 1.9186),    // 30 dB design
        rectangular(HornKind::e_sectoral, f, 0.02286, 0.2435, 0.9814, no_apex),
        rectangular(HornKind::h_sectoral, f, 0.1733, 0.01016, no_apex, 0.3232),
        rectangular(HornKind::pyramidal, f, 0.3, 0.3, 0.05, 0.05),  // phase errors of several turns
    };
    for (const HornDimensions& horn : horns) {
        SCOPED_TRACE(horn.mouth_a_m);
        const double closed_db = db(aperture_directivity(horn));
        EXPECT_NEAR(db(rectangular_directivity_numeric(horn, 1)), closed_db, 1e-9);
        EXPECT_NEAR(db(rectangular_directivity_numeric(horn, 4)), closed_db, 1e-9);
    }
}

// The cone's integration converges: four times the panels changes its
// efficiency by less than 1e-13, from in phase to two turns of phase error.
TEST(ApertureDirectivity, ConicalIntegrationConverges) {
    const double lambda = 0.03, diameter = 0.3;
    for (double s : {0.0, 0.1, 0.375, 0.6, 2.0}) {
        SCOPED_TRACE(s);
        const double apex = s > 0 ? diameter * diameter / (8 * lambda * s) : no_apex;
        EXPECT_NEAR(conical_aperture_efficiency(diameter, apex, lambda, 1),
                    conical_aperture_efficiency(diameter, apex, lambda, 4), 1e-13);
    }
}

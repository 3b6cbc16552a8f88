// The directivity by the radiated power: its limits in closed form, its
// convergence, and the floor of the open feed guide.
#include "analysis/horn_directivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/aperture_directivity.h"
#include "analysis/horn_analysis.h"

namespace {

constexpr double lambda = 0.0299792458;  // 10 GHz
constexpr double inf = std::numeric_limits<double>::infinity();

double db(double ratio) { return 10 * std::log10(ratio); }

HornDimensions rectangle(double a_wavelengths, double b_wavelengths, double apex_e = inf, double apex_h = inf) {
    HornDimensions h;
    h.kind = HornKind::pyramidal;
    h.frequency_hz = 1e10;
    h.waveguide_a_m = 0.02286;
    h.waveguide_b_m = 0.01016;
    h.mouth_a_m = a_wavelengths * lambda;
    h.mouth_b_m = b_wavelengths * lambda;
    h.apex_to_mouth_e_m = apex_e;
    h.apex_to_mouth_h_m = apex_h;
    h.axial_length_m = 0.1;
    return h;
}

HornDimensions cone(double diameter_wavelengths, double apex_m) {
    HornDimensions h;
    h.kind = HornKind::conical;
    h.frequency_hz = 1e10;
    h.mouth_diameter_m = diameter_wavelengths * lambda;
    h.cone_apex_to_mouth_m = apex_m;
    h.axial_length_m = apex_m;
    return h;
}

// A mouth much smaller than the wavelength is one Huygens element, whose
// pattern ((1 + cos theta) / 2)^2 has the directivity 3 (Balanis, Antenna
// Theory, 3rd ed., Sect. 12.5.3): the mouth's power would give nearly 0.
TEST(HornDirectivity, ATinyMouthIsAHuygensElement) {
    EXPECT_NEAR(horn_directivity_integrated(rectangle(0.01, 0.01), 1), 3.0, 3e-3);
    EXPECT_NEAR(horn_directivity(cone(0.02, inf)), 3.0, 3e-3);
    EXPECT_LT(rectangular_directivity_numeric(rectangle(0.01, 0.01), 1), 0.01);
}

// A wide mouth radiates what flows through it: the sphere's power and the
// mouth's draw together as the mouth grows, in phase (8/pi^2 of 4 pi A B /
// lambda^2; the cone 0.8368 of (pi D / lambda)^2) and with flares, and meet
// within 0.015 dB where the analysis passes from the one to the other.
TEST(HornDirectivity, AWideMouthRadiatesThePowerThatCrossesIt) {
    double last = 1;
    for (double size : {5.0, 10.0, 20.0, max_integrated_mouth_wavelengths}) {
        SCOPED_TRACE(size);
        const double sphere = db(horn_directivity_integrated(rectangle(size, size * 0.8), 1));
        const double mouth = db(8 / (M_PI * M_PI) * 4 * M_PI * size * size * 0.8);
        const double apart = std::fabs(sphere - mouth);
        EXPECT_LT(apart, last);
        last = apart;
        const double cone_apart = db(horn_directivity_integrated(cone(size, inf), 1)) - db(0.8368 * std::pow(M_PI * size, 2));
        EXPECT_LT(std::fabs(cone_apart), size >= 20 ? 0.015 : 0.1);
    }
    EXPECT_LT(last, 0.015);
    // The 20 dB design's flares, scaled up six times: 0.015 dB apart.
    const HornDimensions widened = rectangle(4.47 * 6, 3.47 * 6, 0.17336 * 36, 0.18858 * 36);
    EXPECT_NEAR(db(horn_directivity_integrated(widened, 1)), db(horn_directivity(widened)), 0.015);
}

// Four times the panels move nothing: the quadrature has converged.
TEST(HornDirectivity, TheQuadratureHasConverged) {
    for (const HornDimensions& h : {rectangle(1.87, 1.31, 0.01683, 0.02106), rectangle(7.86, 6.25, 0.579, 0.606),
                                    rectangle(0.76, 2.57, 0.0911, inf), cone(2.48, 0.0488), cone(8, 0.6)}) {
        EXPECT_NEAR(db(horn_directivity_integrated(h, 4)), db(horn_directivity_integrated(h, 1)), 2e-3);
    }
}

// A horn that can be built never gives less than its open feed guide: the
// short, wide horns just above the pyramidal formulas' floor (9.75 dB) and
// the guide's own mouth in the same model (WG16 at 10 GHz: 6.6 dB; a
// full-wave run of the 10 dB pyramid, a 2 mm flare on it, gives 8.9 dB).
TEST(HornDirectivity, NoBuildableHornBelowItsOpenGuide) {
    HornDimensions guide = rectangle(0.02286 / lambda, 0.01016 / lambda);
    const double open_guide = db(horn_directivity(guide));
    EXPECT_NEAR(open_guide, 6.57, 0.01);
    // Mouths from the guide's size to twice it, on apexes from 2 mm to 1 m.
    for (double grow : {1.05, 1.3, 1.6, 2.0})
        for (double apex : {0.002, 0.005, 0.02, 0.1, 1.0}) {
            const HornDimensions h = rectangle(0.02286 * grow / lambda, 0.01016 * grow / lambda, apex, apex);
            EXPECT_GE(db(horn_directivity(h)), open_guide) << grow << " " << apex;
        }
}

}  // namespace

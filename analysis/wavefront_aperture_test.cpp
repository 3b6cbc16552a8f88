#include "analysis/wavefront_aperture.h"

#include "analysis/beam_figures.h"
#include "analysis/far_field_cut.h"
#include "analysis/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double lambda = 0.03;

double db(double ratio) { return 10 * std::log10(ratio); }

// A long flare (6 wavelengths over 40: 0.11 wavelength of phase error): the
// arc is nearly the mouth's plane, and the wavefront's H-plane is aperture
// theory's, its directivity within 0.05 dB and its widths within 1 %.
TEST(WavefrontAperture, LongFlareIsApertureTheory) {
    const HornDimensions horn{.kind = HornKind::h_sectoral, .frequency_hz = speed_of_light_m_per_s / lambda,
                              .mouth_a_m = 6 * lambda, .mouth_b_m = 0.34 * lambda,
                              .apex_to_mouth_e_m = std::numeric_limits<double>::infinity(),
                              .apex_to_mouth_h_m = 40 * lambda};
    const HPlaneWavefront flare = h_plane_wavefront(horn);
    EXPECT_NEAR(db(h_plane_wavefront_directivity(flare)), db(h_plane_aperture_directivity(flare)), 0.05);
    const BeamFigures aperture = beam_figures(far_field_cuts(horn, CutOptions{}).h_plane, lambda);
    const BeamFigures wavefront = beam_figures(h_plane_wavefront_cut(flare, CutOptions{}), lambda);
    EXPECT_NEAR(*wavefront.beamwidth_3db_deg / *aperture.beamwidth_3db_deg, 1.0, 0.01);
    EXPECT_NEAR(*wavefront.beamwidth_10db_deg / *aperture.beamwidth_10db_deg, 1.0, 0.01);
}

// Wide flares (the 12 dB pyramid's H-plane, 1.87 wavelengths opening at 53
// degrees; half as long, 69.5 degrees; the 10 dB one's, 1.52 at 79.7): the
// two directivities against an independent evaluation of the same integrals
// (the trapezoidal rule on 1201 points of the arc or mouth and 4001 angles,
// numpy), and their difference against what the full-wave runs put above
// aperture theory (0.6, 1.7 and 1.7 dB, calibration/reference/library.jsonl).
TEST(WavefrontAperture, WideFlaresAgainstAnIndependentIntegral) {
    const struct {
        double a, half_angle_deg, wavefront_db, aperture_db;
    } rows[] = {{1.87, 53.1, 8.54, 7.94}, {1.87, 69.5, 7.53, 5.91}, {1.52, 79.7, 6.98, 5.24}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.half_angle_deg);
        const double half_a = row.a * lambda / 2;
        const HPlaneWavefront flare{2 * half_a, half_a / std::tan(row.half_angle_deg * std::numbers::pi / 180), lambda};
        EXPECT_NEAR(db(h_plane_wavefront_directivity(flare)), row.wavefront_db, 0.02);
        EXPECT_NEAR(db(h_plane_aperture_directivity(flare)), row.aperture_db, 0.02);
    }
}

}  // namespace

#include "analysis/edge_diffraction.h"

#include "analysis/beam_figures.h"
#include "analysis/far_field_cut.h"
#include "analysis/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double lambda = 0.03;
constexpr double no_apex = std::numeric_limits<double>::infinity();

double level_db(const EPlaneEdges& edges, double theta_deg) {
    return 20 * std::log10(std::abs(e_plane_edge_field(edges, theta_deg * pi / 180)) /
                           std::abs(e_plane_edge_field(edges, 0.0)));
}

// The fast transition function against the one by the Fresnel integrals,
// across the series, the continued fraction and the asymptotic series, and
// its ends: 0 on the shadow boundary, 1 far from it.
TEST(EdgeDiffraction, TransitionFunctionMatchesTheFresnelIntegrals) {
    for (double x : {0.0, 1e-6, 0.01, 0.3, 1.0, 3.99, 4.01, 7.5, 15.0, 39.9, 40.1, 200.0}) {
        SCOPED_TRACE(x);
        EXPECT_LT(std::abs(utd_transition(x) - utd_transition_by_fresnel(x)), 3e-7);
    }
    EXPECT_EQ(std::abs(utd_transition(0.0)), 0.0);
    EXPECT_NEAR(std::abs(utd_transition(1e4) - 1.0), 0.0, 1e-4);
}

// The uniform coefficients make the pattern continuous where the wave from
// the apex ends (theta = psi), from a flare of 4 degrees to one of 81; and
// the rays diffracted across the mouth make up most of the jump where an
// edge's own ray runs into the horn (theta = 90 degrees): under a tenth
// left, against the ray's whole field without them.
TEST(EdgeDiffraction, PatternIsContinuousAcrossTheShadowBoundaries) {
    struct Case { double b, apex; };
    for (const Case c : {Case{6, 40}, Case{4, 6}, Case{1.3, 0.1}}) {
        const EPlaneEdges edges{c.b * lambda, c.apex * lambda, lambda};
        const double psi = std::atan2(c.b / 2, c.apex);
        const auto inside = e_plane_edge_field(edges, psi - 1e-7), outside = e_plane_edge_field(edges, psi + 1e-7);
        EXPECT_LT(std::abs(inside - outside), 1e-5 * std::abs(inside)) << c.b;
        const auto front = e_plane_edge_field(edges, pi / 2 - 1e-7), behind = e_plane_edge_field(edges, pi / 2 + 1e-7);
        EXPECT_LT(std::abs(front - behind), 0.1 * std::abs(front)) << c.b;
    }
}

// The open parallel-plate guide (an unflared E-plane): the two edges' rays
// on the axis add to the aperture integral's field, B sqrt(k / 2 pi) for a
// unit plane wave (Rudduck's pair of Keller rays), less what the rays
// diffracted across the mouth add, which falls as the mouth widens.
TEST(EdgeDiffraction, OpenGuideOnAxisMatchesTheApertureIntegral) {
    const double k = 2 * pi / lambda;
    for (double b : {1.0, 3.0, 10.0}) {
        const EPlaneEdges edges{b * lambda, no_apex, lambda};
        const double aperture = b * lambda * std::sqrt(k / (2 * pi));
        EXPECT_NEAR(std::abs(e_plane_edge_field(edges, 0.0)) / aperture, 1.0, 0.02 / b) << b;
    }
}

// A long flare (0.11 wavelength of phase error): the diffraction pattern's
// main beam is aperture theory's, the -3 and -10 dB widths within 2 %.
TEST(EdgeDiffraction, LongFlareMainBeamMatchesApertureTheory) {
    const HornDimensions horn{.kind = HornKind::e_sectoral, .frequency_hz = speed_of_light_m_per_s / lambda,
                              .mouth_a_m = 0.75 * lambda, .mouth_b_m = 6 * lambda,
                              .apex_to_mouth_e_m = 40 * lambda, .apex_to_mouth_h_m = no_apex};
    const BeamFigures aperture = beam_figures(far_field_cuts(horn, CutOptions{}).e_plane, lambda);
    const BeamFigures edges = beam_figures(e_plane_edge_cut(e_plane_edges(horn), CutOptions{}), lambda);
    ASSERT_TRUE(aperture.beamwidth_3db_deg && edges.beamwidth_3db_deg && edges.beamwidth_10db_deg);
    EXPECT_NEAR(*edges.beamwidth_3db_deg / *aperture.beamwidth_3db_deg, 1.0, 0.02);
    EXPECT_NEAR(*edges.beamwidth_10db_deg / *aperture.beamwidth_10db_deg, 1.0, 0.02);
}

// The narrow E-plane mouth of an H-plane sectoral horn (a third of a
// wavelength) radiates behind far more than the Huygens source, whose level
// at 150 degrees is ((1 + cos 150) / 2)^2, -17.5 dB: its directivity in the
// E-plane falls by more than half a dB. A wide mouth's hardly changes.
TEST(EdgeDiffraction, NarrowMouthRadiatesBackwards) {
    const EPlaneEdges narrow{0.34 * lambda, no_apex, lambda};
    EXPECT_GT(level_db(narrow, 150), -12.0);
    EXPECT_LT(10 * std::log10(e_plane_edge_directivity(narrow) / e_plane_aperture_directivity(narrow)), -0.5);
    const EPlaneEdges wide{6 * lambda, 40 * lambda, lambda};
    EXPECT_NEAR(10 * std::log10(e_plane_edge_directivity(wide) / e_plane_aperture_directivity(wide)), 0.0, 0.1);
}

}  // namespace

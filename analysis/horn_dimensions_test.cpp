#include "analysis/horn_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double inch = 0.0254;

// The 10 GHz 20 dB pyramidal design with WG16: slant radii 181.01 and
// 200.16 mm, mouth 134.17 x 104.18 mm, 156.45 mm from waveguide to mouth.
RectangularDesignFigures pyramidal_20db() {
    return {HornKind::pyramidal, 10e9, 0.9 * inch, 0.4 * inch, 0.134170, 0.104179, 0.181015, 0.200159, 0.156452};
}

}  // namespace

// Each plane's apex lies on the axis at the leg of its slant triangle, and a
// converged design's two flares meet the waveguide at its axial length.
TEST(HornDimensions, FromADesign) {
    const HornDimensions horn = horn_from_design(pyramidal_20db());
    EXPECT_NEAR(horn.apex_to_mouth_e_m, std::sqrt(0.181015 * 0.181015 - 0.104179 * 0.104179 / 4), 1e-15);
    EXPECT_NEAR(horn.apex_to_mouth_h_m, std::sqrt(0.200159 * 0.200159 - 0.134170 * 0.134170 / 4), 1e-15);
    const HornGeometry geometry = horn_geometry(horn);
    EXPECT_NEAR(geometry.flare_length_e_m, 0.156452, 2e-6);
    EXPECT_NEAR(geometry.flare_length_h_m, 0.156452, 2e-6);
    // Two apexes, 15.2 mm apart: the H-plane's lies farther behind the mouth.
    EXPECT_NEAR(geometry.apex_separation_m, 0.01523, 1e-5);
    EXPECT_NEAR(geometry.flare_half_angle_e_deg, 16.72, 0.01);
    EXPECT_NEAR(geometry.flare_half_angle_h_deg, 19.58, 0.01);
}

// Balanis's Example 13.6 as measured: from p = 27.29 cm the apexes follow by
// similar triangles, rho = p B / (B - b) and p A / (A - a).
TEST(HornDimensions, FromAMeasurement) {
    const HornDimensions horn =
        horn_from_measurement(RectangularMeasurement{HornKind::pyramidal, 11e9, 0.02286, 0.01016, 0.1637, 0.1286, 0.2729});
    EXPECT_NEAR(horn.apex_to_mouth_e_m, 0.2729 * 0.1286 / (0.1286 - 0.01016), 1e-15);
    EXPECT_NEAR(horn.apex_to_mouth_h_m, 0.2729 * 0.1637 / (0.1637 - 0.02286), 1e-15);
    const HornGeometry geometry = horn_geometry(horn);
    EXPECT_NEAR(geometry.flare_length_e_m, 0.2729, 1e-15);
    EXPECT_NEAR(geometry.flare_length_h_m, 0.2729, 1e-15);
    EXPECT_NEAR(geometry.apex_separation_m, 0.02089, 1e-5);
}

// A sectoral horn's unflared plane has no apex: a plane wave over it.
TEST(HornDimensions, SectoralHornsHaveOneApex) {
    const HornDimensions e = horn_from_design(
        RectangularDesignFigures{HornKind::e_sectoral, 10e9, 0.9 * inch, 0.4 * inch, 0.9 * inch, 0.2435, 0.9887, 0.0, 0.9407});
    EXPECT_TRUE(std::isinf(e.apex_to_mouth_h_m));
    EXPECT_NEAR(e.apex_to_mouth_e_m, std::sqrt(0.9887 * 0.9887 - 0.2435 * 0.2435 / 4), 1e-15);
    EXPECT_EQ(horn_geometry(e).flare_length_h_m, 0.9407);
    EXPECT_EQ(horn_geometry(e).apex_separation_m, 0);
    const HornDimensions h = horn_from_measurement(
        RectangularMeasurement{HornKind::h_sectoral, 10e9, 0.9 * inch, 0.4 * inch, 0.1733, 0.4 * inch, 0.2799});
    EXPECT_TRUE(std::isinf(h.apex_to_mouth_e_m));
    EXPECT_NEAR(h.apex_to_mouth_h_m, 0.2799 * 0.1733 / (0.1733 - 0.9 * inch), 1e-15);
}

// No apex behind the mouth: a slant radius no longer than the half mouth
// gives 0, a measured mouth narrower than the waveguide a negative distance.
TEST(HornDimensions, HornsThatDoNotExist) {
    RectangularDesignFigures short_slant = pyramidal_20db();
    short_slant.rho_e_m = 0.05;
    EXPECT_EQ(horn_from_design(short_slant).apex_to_mouth_e_m, 0);
    const HornDimensions narrow = horn_from_measurement(
        RectangularMeasurement{HornKind::pyramidal, 10e9, 0.9 * inch, 0.4 * inch, 0.0159, 0.0279, 0.001});
    EXPECT_LT(narrow.apex_to_mouth_h_m, 0);
    EXPECT_GT(narrow.apex_to_mouth_e_m, 0);
    EXPECT_EQ(horn_from_design(ConicalDesignFigures{10e9, 0.0332, 0.0122}).cone_apex_to_mouth_m, 0);
}

// The cone: apex to mouth sqrt(L^2 - D^2/4) from the design's slant (the 20 dB
// design, D = 132.0 mm, L = 193.8 mm, half-angle 19.9 degrees), L D / (D - d)
// from a measured one.
TEST(HornDimensions, Cones) {
    const HornDimensions designed = horn_from_design(ConicalDesignFigures{10e9, 0.1320, 0.1938});
    EXPECT_NEAR(designed.cone_apex_to_mouth_m, std::sqrt(0.1938 * 0.1938 - 0.066 * 0.066), 1e-15);
    EXPECT_EQ(designed.throat_diameter_m, 0);
    EXPECT_EQ(designed.axial_length_m, designed.cone_apex_to_mouth_m);
    EXPECT_NEAR(horn_geometry(designed).flare_half_angle_e_deg, 19.91, 0.01);
    const HornDimensions measured = horn_from_measurement(ConicalMeasurement{10e9, 0.1320, 0.0240, 0.15});
    EXPECT_NEAR(measured.cone_apex_to_mouth_m, 0.15 * 0.132 / (0.132 - 0.024), 1e-15);
}

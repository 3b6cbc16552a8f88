// The full-wave model: the metal where the horn's walls are, nothing inside
// the horn or the guide, the port's planes in order, and the mode
// fraction that the probes see.
#include "fullwave/horn_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

HornDimensions pyramid_15db() {
    HornDimensions h;
    h.kind = HornKind::pyramidal;
    h.frequency_hz = 10e9;
    h.waveguide_a_m = 22.86e-3;
    h.waveguide_b_m = 10.16e-3;
    h.mouth_a_m = 77.35e-3;
    h.mouth_b_m = 57.15e-3;
    h.axial_length_m = 38.13e-3;
    return h;
}

HornDimensions cone_20db() {
    HornDimensions h;
    h.kind = HornKind::conical;
    h.frequency_hz = 10e9;
    h.mouth_diameter_m = 120e-3;
    h.throat_diameter_m = 20e-3;
    h.axial_length_m = 100e-3;
    return h;
}

// The cell size of the mesh at v along a direction.
double cell_at(const std::vector<double>& lines, double v) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (v >= lines[i] && v <= lines[i + 1]) return lines[i + 1] - lines[i];
    return 0;
}

TEST(HornModel, RectangularWallsLieOnTheHornWithinHalfACell) {
    for (HornKind kind : {HornKind::pyramidal, HornKind::e_sectoral, HornKind::h_sectoral}) {
        HornDimensions h = pyramid_15db();
        h.kind = kind;
        if (kind == HornKind::e_sectoral) h.mouth_a_m = h.waveguide_a_m;
        if (kind == HornKind::h_sectoral) h.mouth_b_m = h.waveguide_b_m;
        const FullWaveModel m = horn_model(h, 8e9, 12e9, MeshLevel::normal);
        ASSERT_TRUE(m.failure.empty()) << m.failure;
        const double a = 22.86 / 2, b = 10.16 / 2, A = h.mouth_a_m * 500, B = h.mouth_b_m * 500, L = 38.13;
        for (double z = 0.5; z < L; z += 1.0) {
            const double x = a + (A - a) * z / L, y = b + (B - b) * z / L;
            const double tx = cell_at(m.lines_mm[0], x), ty = cell_at(m.lines_mm[1], y), tz = cell_at(m.lines_mm[2], z);
            const double tolerance = std::max({tx, ty, tz});
            // On the broad wall's middle and the narrow wall's middle.
            EXPECT_TRUE(metal_at(m, {x / 2, y, z}, tolerance)) << static_cast<int>(kind) << " broad wall at z " << z;
            EXPECT_TRUE(metal_at(m, {x, y / 2, z}, tolerance)) << static_cast<int>(kind) << " narrow wall at z " << z;
            // Nothing inside, two cells clear of the walls.
            EXPECT_FALSE(metal_at(m, {std::max(0.0, x - 2 * tolerance - 1), std::max(0.0, y - 2 * tolerance - 1), z}, 0))
                << static_cast<int>(kind) << " metal inside the horn at z " << z;
        }
        // The guide's walls, the back short behind the source, the open mouth.
        EXPECT_TRUE(metal_at(m, {a / 2, b, -5}, 1e-6));
        EXPECT_TRUE(metal_at(m, {a, b / 2, -5}, 1e-6));
        EXPECT_TRUE(metal_at(m, {a / 2, b / 2, m.port.short_z_mm}, 1e-6));
        EXPECT_FALSE(metal_at(m, {a / 2, b / 2, m.port.excite_z_mm}, 1e-6));
        EXPECT_FALSE(metal_at(m, {A / 2, B / 2, L + 1}, 0));
        EXPECT_LT(m.port.short_z_mm, m.port.excite_z_mm);
        EXPECT_LT(m.port.excite_z_mm, m.port.measure_z_mm);
        EXPECT_LT(m.port.measure_z_mm, 0);
        // The far-field box clear of the metal and of the absorbing layers.
        EXPECT_GT(m.box_stop_mm[0], A);
        EXPECT_GT(m.box_stop_mm[1], B);
        EXPECT_LT(m.box_start_mm[2], m.port.short_z_mm);
        EXPECT_GT(m.box_stop_mm[2], L);
        for (int d = 0; d < 3; ++d)
            EXPECT_LT(m.box_stop_mm[d], m.lines_mm[d][m.lines_mm[d].size() - 1 - m.absorbing_cells]);
    }
}

TEST(HornModel, ConeWallAndThroatGuideAreClosedMetal) {
    const FullWaveModel m = horn_model(cone_20db(), 9.5e9, 12e9, MeshLevel::normal);  // TE11 cut-off 8.79 GHz
    ASSERT_TRUE(m.failure.empty()) << m.failure;
    EXPECT_EQ(m.port.mode, PortMode::te11);
    EXPECT_DOUBLE_EQ(m.port.radius_mm, 10);
    for (double z = 1; z < 100; z += 3) {
        const double r = 10 + 50 * z / 100;
        for (double angle : {0.0, 0.4, 0.8, 1.2, 1.5}) {
            const double inside = r + 0.2;  // the wall grows outwards from the inside surface
            EXPECT_TRUE(metal_at(m, {inside * std::cos(angle), inside * std::sin(angle), z}, 0)) << z;
            EXPECT_FALSE(metal_at(m, {(r - 2) * std::cos(angle), (r - 2) * std::sin(angle), z}, 0)) << z;
        }
    }
    EXPECT_TRUE(metal_at(m, {10.2, 0, -10}, 0));
    EXPECT_FALSE(metal_at(m, {5, 5, -10}, 0));
}

TEST(HornModel, ADesignedConeIsCutAtItsThroatGuide) {
    // The designed cone runs to its apex; as built it starts at the throat
    // guide of 20.1 mm at 10 GHz, so the cone keeps its angle and is shorter.
    HornDimensions h;
    h.kind = HornKind::conical;
    h.frequency_hz = 10e9;
    h.mouth_diameter_m = 74.245e-3;
    h.cone_apex_to_mouth_m = 48.77e-3;
    h.axial_length_m = h.cone_apex_to_mouth_m;
    const FullWaveModel m = horn_model(h, 9.3e9, 12e9, MeshLevel::coarse);
    ASSERT_TRUE(m.failure.empty()) << m.failure;
    const double d = 2 * m.port.radius_mm;
    EXPECT_NEAR(d, 20.08, 0.01);
    EXPECT_NEAR(m.mouth_z_mm, 48.77 * (1 - d / 74.245), 1e-6);
    // The wall's slope is the designed cone's: (D - d) / 2 over that length.
    const auto& wall = m.revolved.front().rho_z_mm;
    EXPECT_NEAR((wall[1][0] - wall[0][0]) / (wall[1][1] - wall[0][1]), 74.245 / 2 / 48.77, 1e-9);
}

// A horn whose model would not fit a machine is refused before a line is
// laid: the 10 GHz E-plane sectoral horn of 30 dB is 393 m long.
TEST(HornModel, AModelTooLargeIsRefusedWithItsSize) {
    HornDimensions h = pyramid_15db();
    h.kind = HornKind::e_sectoral;
    h.mouth_a_m = h.waveguide_a_m;
    h.mouth_b_m = 4.86;
    h.axial_length_m = 393;
    const FullWaveModel m = horn_model(h, 8e9, 12e9, MeshLevel::coarse);
    EXPECT_NE(m.failure.find("cells"), std::string::npos) << m.failure;
    EXPECT_TRUE(m.lines_mm[2].empty());
    h.mouth_b_m = 1e30;
    h.axial_length_m = 1e30;
    EXPECT_FALSE(horn_model(h, 8e9, 12e9, MeshLevel::coarse).failure.empty());
    EXPECT_LT(model_cells(horn_model(pyramid_15db(), 8e9, 12e9, MeshLevel::fine)), max_model_cells);
}

TEST(HornModel, RefusesABandAtOrBelowTheCutOff) {
    HornDimensions h = pyramid_15db();
    EXPECT_FALSE(horn_model(h, 6e9, 12e9, MeshLevel::coarse).failure.empty());  // TE10 cut-off 6.56 GHz
    h.frequency_hz = 6e9;
    EXPECT_FALSE(horn_model(h, 7e9, 12e9, MeshLevel::coarse).failure.empty());
    h = pyramid_15db();
    h.axial_length_m = 0;
    EXPECT_FALSE(horn_model(h, 8e9, 12e9, MeshLevel::coarse).failure.empty());
}

TEST(HornModel, FinerMeshesHaveMoreCellsAndSeeMoreOfTheMode) {
    double last_fraction = 0;
    long long last_cells = 0;
    for (MeshLevel level : {MeshLevel::coarse, MeshLevel::normal, MeshLevel::fine}) {
        const FullWaveModel m = horn_model(pyramid_15db(), 8e9, 12e9, level);
        const double fraction = port_mode_fraction(m);
        EXPECT_GT(fraction, last_fraction);
        EXPECT_LT(fraction, 1);
        EXPECT_GT(model_cells(m), last_cells);
        last_fraction = fraction;
        last_cells = model_cells(m);
        // The largest cell: the rule's fraction of the shortest wavelength.
        EXPECT_NEAR(m.cell_mm, 299.792458 / 12 / mesh_rule(level).per_wavelength, 1e-9);
    }
}

TEST(HornModel, TheFractionLeavesOutTheFirstLineOfNodes) {
    // A uniform mesh of n cells across the TE10 guide's quarter: the first
    // column (x = 0, half a cell wide) and the first row (y = 0) are not seen.
    FullWaveModel m;
    m.port.mode = PortMode::te10;
    m.port.a_mm = 20;
    m.port.b_mm = 10;
    for (int i = 0; i <= 10; ++i) m.lines_mm[0].push_back(i * 1.0);
    for (int j = 0; j <= 5; ++j) m.lines_mm[1].push_back(j * 1.0);
    double all = 0, column = 0;
    for (int i = 0; i <= 10; ++i) {
        const double w = (i == 0 || i == 10 ? 0.5 : 1.0) * std::pow(std::cos(M_PI * i / 20), 2);
        all += w;
        if (i == 0) column += w;
    }
    // Rows: y = 0 is half of a cell out of five.
    const double expected = (all - column) / all * (4.5 - 0.0) / 5.0;
    EXPECT_NEAR(port_mode_fraction(m), expected, 1e-12);
}

}  // namespace

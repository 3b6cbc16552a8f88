// The full-wave model: the metal where the horn's walls are, nothing inside
// the horn or the guide, the port's planes in order, and the mode
// fraction that the probes see.
#include "fullwave/horn_model.h"

#include "workshop/conical_throat.h"
#include "workshop/rectangular_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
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


// A wide, short cone's wall lies nearer the transverse planes than the
// axis, and the z cells set where its staircase is: along the flare it
// steps at most a cell in rho per cell in z, at every mesh, and a shallow
// cone keeps its cells (the throat radius over 18 at the normal mesh).
TEST(HornModel, ASteepConeWallStepsAtMostACellPerCellAlongItsFlare) {
    struct Case {
        double mouth_mm, length_mm;
    };
    // The 12 dB cone at 10 GHz (59 degrees), the 11 dB (74), the 20 dB one (27).
    for (const Case c : {Case{52.561, 9.828}, Case{46.845, 3.907}, Case{120, 100}}) {
        for (MeshLevel level : {MeshLevel::coarse, MeshLevel::normal, MeshLevel::fine}) {
            HornDimensions h = cone_20db();
            h.mouth_diameter_m = c.mouth_mm / 1000;
            h.throat_diameter_m = 20.08e-3;
            h.axial_length_m = c.length_mm / 1000;
            const FullWaveModel m = horn_model(h, 9.5e9, 12e9, level);
            ASSERT_TRUE(m.failure.empty()) << m.failure;
            const double slope = (c.mouth_mm - 20.08) / 2 / c.length_mm;
            const auto& z = m.lines_mm[2];
            int flare_cells = 0;
            for (std::size_t i = 0; i + 1 < z.size(); ++i) {
                if (z[i] < -1e-9 || z[i + 1] > c.length_mm + 1e-9) continue;
                ++flare_cells;
                const double r = 10.04 + slope * (z[i] + z[i + 1]) / 2;
                EXPECT_LE(slope * (z[i + 1] - z[i]), cell_at(m.lines_mm[1], r) * (1 + 1e-9))
                    << c.mouth_mm << " mm cone, mesh " << static_cast<int>(level) << ", z " << z[i];
            }
            // Not finer than it needs: the flare's cells as many as the rule
            // asks (the throat radius over 1.5 per_narrow_side, over the slope).
            const double along = 10.04 / (mesh_rule(level).per_narrow_side * 1.5) / std::max(1.0, slope);
            EXPECT_EQ(flare_cells, static_cast<int>(std::ceil(c.length_mm / along - 1e-9))) << c.mouth_mm;
        }
    }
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

TEST(HornModel, TheProbesLeaveOutTheFirstLinesAndReadTheCurrentHalfACellOn) {
    // A uniform mesh of 1 mm cells over the TE10 guide's quarter, a = 21,
    // b = 10: x lines at -0.5, 0.5, ..., 10.5 (the narrow wall), 11.5; y
    // lines at 0, ..., 5 (the broad wall), 6. The probes leave out the
    // first line in each direction; the broad wall's node sees the field of
    // its inside alone (half of it). The voltage's template is at the
    // nodes, the current's at the cells' middles, one cell wide.
    FullWaveModel m;
    m.port.mode = PortMode::te10;
    m.port.a_mm = 21;
    m.port.b_mm = 10;
    for (int i = 0; i <= 12; ++i) m.lines_mm[0].push_back(i - 0.5);
    for (int j = 0; j <= 6; ++j) m.lines_mm[1].push_back(j);
    double e = 0, h_cross = 0, h_norm = 0;
    for (int i = 1; i <= 11; ++i) {
        const double at = std::cos(M_PI * (i - 0.5) / 21), on = std::cos(M_PI * i / 21);
        e += at * at;
        h_cross += at * on;
        h_norm += on * on;
    }
    const double whole_x = std::sqrt(21.0 / 4), whole_y = std::sqrt(5.0);
    const double y_part = (4 + 0.5) / std::sqrt(5.0) / whole_y;  // four whole nodes, the wall's half
    const PortProbeFactors f = port_probe_factors(m);
    EXPECT_NEAR(f.voltage, std::sqrt(e) / whole_x * y_part, 1e-12);
    EXPECT_NEAR(f.current, h_cross / std::sqrt(h_norm) / whole_x * y_part, 1e-12);
    EXPECT_NEAR(port_mode_fraction(m), f.voltage * f.current, 1e-15);
}

TEST(HornModel, TheProbesReadTheWholeModeOnAFineMesh) {
    // The half model's probes leave out no line in x; on fine cells either
    // model reads the mode within a per cent, the TE10 and the TE11 alike.
    for (ModelSymmetry symmetry : {ModelSymmetry::quarter, ModelSymmetry::half})
        for (const HornDimensions& h : {pyramid_15db(), cone_20db()}) {
            FullWaveModel m = horn_model(h, 9.5e9, 12e9, MeshLevel::normal, symmetry);
            ASSERT_TRUE(m.failure.empty()) << m.failure;
            const PortProbeFactors coarse = port_probe_factors(m);
            for (auto& lines : m.lines_mm) {
                std::vector<double> finer;
                for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                    for (int k = 0; k < 9; ++k) finer.push_back(lines[i] + (lines[i + 1] - lines[i]) * k / 9);
                finer.push_back(lines.back());
                lines = finer;
            }
            if (symmetry == ModelSymmetry::quarter) {
                // Keep the wall on the dual line: the first cell, split in
                // nine, has a middle one that straddles x = 0.
                auto& x = m.lines_mm[0];
                x.erase(x.begin(), std::find_if(x.begin(), x.end(), [](double v) { return v > 0; }) - 1);
                ASSERT_NEAR(x[0] + x[1], 0, 1e-9);
            }
            const PortProbeFactors fine = port_probe_factors(m);
            EXPECT_NEAR(fine.voltage, 1, 0.01) << static_cast<int>(symmetry);
            EXPECT_NEAR(fine.current, 1, 0.01) << static_cast<int>(symmetry);
            EXPECT_GT(fine.voltage, coarse.voltage);
            EXPECT_GT(fine.current, coarse.current);
        }
}

TEST(HornModel, TheMagneticWallLiesOnTheDualLineBetweenTheFirstTwo) {
    // openEMS holds the wall on the H of the first line's cells, half a cell
    // in: the first two lines straddle x = 0, the guide's narrow wall is on
    // a line and the far-field box starts at the first line (no field).
    for (const HornDimensions& h : {pyramid_15db(), cone_20db()})
        for (MeshLevel level : {MeshLevel::coarse, MeshLevel::normal, MeshLevel::fine}) {
            const FullWaveModel m = horn_model(h, 9.5e9, 12e9, level);
            ASSERT_TRUE(m.failure.empty()) << m.failure;
            const auto& x = m.lines_mm[0];
            EXPECT_LT(x[0], 0);
            EXPECT_NEAR(x[0] + x[1], 0, 1e-12);
            EXPECT_NEAR(x[2] - x[1], x[1] - x[0], 1e-9);
            const double side = h.kind == HornKind::conical ? m.port.radius_mm : m.port.a_mm / 2;
            EXPECT_TRUE(std::any_of(x.begin(), x.end(), [&](double v) { return std::fabs(v - side) < 1e-9; }));
            EXPECT_DOUBLE_EQ(m.box_start_mm[0], x[0]);
            EXPECT_EQ(m.lines_mm[1][0], 0);  // the electric wall on a line
        }
}

TEST(HornModel, TheHalfModelIsTheQuarterAndItsMirrorImage) {
    for (const HornDimensions& h : {pyramid_15db(), cone_20db()}) {
        const FullWaveModel q = horn_model(h, 9.5e9, 12e9, MeshLevel::coarse);
        const FullWaveModel f = horn_model(h, 9.5e9, 12e9, MeshLevel::coarse, ModelSymmetry::half);
        ASSERT_TRUE(f.failure.empty()) << f.failure;
        // The same lines for x > 0, mirrored; y and z as the quarter's.
        std::vector<double> positive;
        for (double v : q.lines_mm[0])
            if (v > 0) positive.push_back(v);
        const auto& x = f.lines_mm[0];
        ASSERT_EQ(x.size(), 2 * positive.size());
        for (std::size_t i = 0; i < positive.size(); ++i) {
            EXPECT_DOUBLE_EQ(x[positive.size() + i], positive[i]);
            EXPECT_DOUBLE_EQ(x[positive.size() - 1 - i], -positive[i]);
        }
        EXPECT_EQ(f.lines_mm[1], q.lines_mm[1]);
        EXPECT_EQ(f.lines_mm[2], q.lines_mm[2]);
        EXPECT_DOUBLE_EQ(f.box_start_mm[0], -f.box_stop_mm[0]);
        EXPECT_GT(model_cells(f), model_cells(q) * 19 / 10);
        // The metal at each point of the quarter is at its image too.
        for (double z : {-5.0, 1.0, 20.0, 37.0})
            for (double xi = 0.25; xi < 70; xi += 1.5)
                for (double y : {2.0, 5.08, 15.0, 28.5})
                    EXPECT_EQ(metal_at(f, {-xi, y, z}, 0.01), metal_at(q, {xi, y, z}, 0.01)) << xi << " " << y << " " << z;
        // A symmetric mode is read alike by both models' probes (the
        // current's template, half a cell on, shifts the same way across
        // the half's two sides: a few tenths of a per cent apart).
        const PortProbeFactors pq = port_probe_factors(q), pf = port_probe_factors(f);
        EXPECT_NEAR(pq.voltage, pf.voltage, 0.003);
        EXPECT_NEAR(pq.current, pf.current, 0.01);
    }
}

}  // namespace

// The probe model: the pin and its hole where the build sheet puts them
// (workshop/rectangular_feed.h, workshop/conical_throat.h), from the model's
// numbers as the run gets them.
namespace {

struct ProbeCase {
    const char* name;
    HornDimensions horn;
    double low_hz;
    double sheet_from_short_mm, sheet_length_mm;  // the build sheet's
    double sheet_to_throat_mm;  // the section from the pin to the horn's throat: half a guide wavelength and the margin
};

std::vector<ProbeCase> probe_cases() {
    const RectangularFeed f = rectangular_feed(10, 22.86L, 10.16L);
    HornDimensions cone;  // a designed cone: the build sheet's throat guide
    cone.kind = HornKind::conical;
    cone.frequency_hz = 10e9;
    cone.mouth_diameter_m = 74.245e-3;
    cone.cone_apex_to_mouth_m = 48.77e-3;
    cone.axial_length_m = cone.cone_apex_to_mouth_m;
    const CircularThroat t = circular_throat(10);
    return {{"pyramid", pyramid_15db(), 8e9, static_cast<double>(f.probe_from_short_mm),
             static_cast<double>(f.probe_length_mm), static_cast<double>(f.guide_wavelength_mm / 2 + section_margin_mm)},
            {"cone", cone, 9.3e9, static_cast<double>(t.probe_from_short_mm), static_cast<double>(t.probe_length_mm),
             static_cast<double>(t.guide_wavelength_mm / 2 + section_margin_mm)}};
}

bool on_a_line(const std::vector<double>& lines, double v) {
    return std::any_of(lines.begin(), lines.end(), [&](double l) { return std::fabs(l - v) < 1e-6; });
}

}  // namespace

TEST(ProbeModel, ThePinAndItsHoleStandWhereTheBuildSheetPutsThem) {
    for (const ProbeCase& c : probe_cases()) {
        for (MeshLevel level : {MeshLevel::coarse, MeshLevel::normal}) {
            const FullWaveModel m = probe_horn_model(c.horn, c.low_hz, 12e9, level, build_sheet_probe(c.horn));
            ASSERT_TRUE(m.failure.empty()) << c.name << ": " << m.failure;
            ASSERT_EQ(m.feed, FeedModel::probe);
            ASSERT_EQ(m.symmetry, ModelSymmetry::magnetic_half);
            const CoaxProbe& p = m.probe;
            const double rp = 1.27 / 2, ro = 4.1 / 2;
            // The broad wall (the tube's wall) where the pin enters: y = -b/2, -d/2.
            const double inside = c.horn.kind == HornKind::conical ? cone_throat_diameter_mm(c.horn) / 2 : 10.16 / 2;
            EXPECT_NEAR(p.wall_y_mm, -inside, 1e-9) << c.name;
            // The pin's axis a quarter guide wavelength in front of the short,
            // its length from the inside wall a quarter wavelength, on lines.
            EXPECT_NEAR(p.axis_z_mm - m.port.short_z_mm, c.sheet_from_short_mm, 1e-6) << c.name;
            EXPECT_NEAR(p.tip_y_mm - p.wall_y_mm, c.sheet_length_mm, 1e-6) << c.name;
            // And as far from the horn's throat (z = 0) as the section's cut.
            EXPECT_NEAR(-p.axis_z_mm, c.sheet_to_throat_mm, 1e-6) << c.name;
            EXPECT_TRUE(on_a_line(m.lines_mm[2], p.axis_z_mm) && on_a_line(m.lines_mm[2], m.port.short_z_mm)) << c.name;
            EXPECT_TRUE(on_a_line(m.lines_mm[1], p.wall_y_mm) && on_a_line(m.lines_mm[1], p.tip_y_mm)) << c.name;
            // The magnetic wall x = 0 on the pin's axis: the first two lines either side of it.
            EXPECT_NEAR(m.lines_mm[0][0], -m.lines_mm[0][1], 1e-9) << c.name;
            // Metal along the pin from the wall to its tip, none past the tip.
            for (double y = p.wall_y_mm + 0.2; y < p.tip_y_mm; y += 0.5)
                EXPECT_TRUE(metal_at(m, {rp / 2, y, p.axis_z_mm}, 0)) << c.name << " pin at y " << y;
            EXPECT_FALSE(metal_at(m, {0, p.tip_y_mm + 0.5, p.axis_z_mm}, 0)) << c.name;
            EXPECT_FALSE(metal_at(m, {rp + 0.3, p.wall_y_mm + 1, p.axis_z_mm}, 0)) << c.name << " beside the pin";
            // The hole through the wall round the pin: PTFE, not metal, out to
            // its radius; the wall beyond it.
            for (double r : {rp + 0.2, (rp + ro) / 2, ro - 0.2}) {
                EXPECT_FALSE(metal_at(m, {0, p.wall_y_mm, p.axis_z_mm + r}, 0)) << c.name << " hole at " << r;
                EXPECT_TRUE(dielectric_at(m, {0, p.wall_y_mm - 1, p.axis_z_mm + r})) << c.name;
            }
            EXPECT_TRUE(metal_at(m, {0, p.wall_y_mm, p.axis_z_mm + ro + 1}, 0)) << c.name << " the wall by the hole";
            EXPECT_TRUE(metal_at(m, {0, p.wall_y_mm - 1, p.axis_z_mm + ro + 0.1}, 0)) << c.name << " outer conductor";
            // The back short across the guide, and the guide open in front of the pin.
            EXPECT_TRUE(metal_at(m, {inside / 2, 0, m.port.short_z_mm}, 1e-6)) << c.name;
            EXPECT_FALSE(metal_at(m, {inside / 2, 0, p.axis_z_mm + 5}, 0)) << c.name;
            // The pin's radius and the line's dielectric resolved: two cells
            // or more across the pin's radius, in x and in z.
            EXPECT_LE(cell_at(m.lines_mm[0], rp / 2), rp / 1.5 + 1e-9) << c.name;
            EXPECT_LE(cell_at(m.lines_mm[2], p.axis_z_mm + rp / 2), rp / 1.5 + 1e-9) << c.name;
            EXPECT_LE(model_cells(m), max_model_cells);
        }
    }
}

TEST(ProbeModel, BothBroadWallsAndTheHornsLowerHalfAreMetal) {
    const FullWaveModel m = probe_horn_model(pyramid_15db(), 8e9, 12e9, MeshLevel::normal, build_sheet_probe(pyramid_15db()));
    ASSERT_TRUE(m.failure.empty()) << m.failure;
    const double a = 22.86 / 2, b = 10.16 / 2, A = 77.35 / 2, B = 57.15 / 2, L = 38.13;
    for (double sy : {1.0, -1.0}) {
        EXPECT_TRUE(metal_at(m, {a / 2, sy * b, m.port.short_z_mm / 2}, 1e-6)) << sy;
        for (double z = 0.5; z < L; z += 1.0) {
            const double x = a + (A - a) * z / L, y = b + (B - b) * z / L;
            const double t = std::max({cell_at(m.lines_mm[0], x), cell_at(m.lines_mm[1], sy * y), cell_at(m.lines_mm[2], z)});
            EXPECT_TRUE(metal_at(m, {x / 2, sy * y, z}, t)) << "broad wall " << sy << " at z " << z;
            EXPECT_TRUE(metal_at(m, {x, sy * y / 2, z}, t)) << "narrow wall " << sy << " at z " << z;
            EXPECT_FALSE(metal_at(m, {x - 2 * t - 1, sy * (y - 2 * t - 1), z}, 0)) << "inside " << sy << " at z " << z;
        }
    }
    // The far-field box round both halves, from the line behind the magnetic wall.
    EXPECT_NEAR(m.box_start_mm[1], -m.box_stop_mm[1], 2 * m.cell_mm);
    EXPECT_EQ(m.box_start_mm[0], m.lines_mm[0].front());
}

TEST(ProbeModel, TheFiguresOfASearchMoveThePinAndTheShort) {
    ProbeFigures p = build_sheet_probe(pyramid_15db());
    p.pin_length_mm = 5.5;
    p.short_distance_mm = 8;
    p.pin_diameter_mm = 2;
    const FullWaveModel m = probe_horn_model(pyramid_15db(), 8e9, 12e9, MeshLevel::coarse, p);
    ASSERT_TRUE(m.failure.empty()) << m.failure;
    EXPECT_NEAR(m.probe.axis_z_mm - m.port.short_z_mm, 8, 1e-6);
    EXPECT_NEAR(m.probe.tip_y_mm - m.probe.wall_y_mm, 5.5, 1e-6);
    EXPECT_TRUE(metal_at(m, {0.9, m.probe.wall_y_mm + 1, m.probe.axis_z_mm}, 0));
    // A pin reaching the far wall, or a hole over the short, is refused.
    for (auto change : {+[](ProbeFigures& q) { q.pin_length_mm = 10; }, +[](ProbeFigures& q) { q.short_distance_mm = 1.5; },
                        +[](ProbeFigures& q) { q.dielectric_diameter_mm = 1; }}) {
        ProbeFigures bad = build_sheet_probe(pyramid_15db());
        change(bad);
        EXPECT_FALSE(probe_horn_model(pyramid_15db(), 8e9, 12e9, MeshLevel::coarse, bad).failure.empty());
    }
}

// The probe's transition alone (probe_transition_model): the same probe
// and the same cells round it as the whole probe model, in the same frame;
// the guide's plane half a guide wavelength of the band's low edge past
// the pin, its source beyond, the guide's walls on through its absorbing
// layer and nothing else in it; the guide port's probes read the whole
// height. Refused for the cone, whose throat guide carries TM01, and for a
// guide that carries a second mode within the band.
TEST(ProbeTransition, ItIsTheWholeModelsFeedSectionRunOn) {
    const HornDimensions h = pyramid_15db();
    const ProbeFigures p = build_sheet_probe(h);
    for (MeshLevel level : {MeshLevel::coarse, MeshLevel::normal}) {
        const FullWaveModel whole = probe_horn_model(h, 8e9, 12e9, level, p);
        for (TransitionDrive drive : {TransitionDrive::coax, TransitionDrive::guide}) {
            const FullWaveModel t = probe_transition_model(h, 8e9, 12e9, level, p, drive);
            ASSERT_TRUE(t.failure.empty()) << t.failure;
            EXPECT_TRUE(t.transition);
            EXPECT_EQ(t.drive, drive);
            EXPECT_EQ(t.symmetry, ModelSymmetry::magnetic_half);
            const CoaxProbe& a = t.probe;
            const CoaxProbe& b = whole.probe;
            for (auto [x, y] : {std::pair{a.axis_z_mm, b.axis_z_mm}, {a.wall_y_mm, b.wall_y_mm}, {a.tip_y_mm, b.tip_y_mm},
                                {a.cap_y_mm, b.cap_y_mm}, {a.port_top_y_mm, b.port_top_y_mm},
                                {a.block_half_mm, b.block_half_mm}, {a.port_resistance_ohm, b.port_resistance_ohm}})
                EXPECT_NEAR(x, y, 1e-9);
            EXPECT_NEAR(t.port.short_z_mm, whole.port.short_z_mm, 1e-6);
            // The cells round the pin, across and along it, as the whole
            // model's (within the grading between the lines each keeps).
            for (int axis = 0; axis < 3; ++axis) {
                const double at = axis == 0 ? p.pin_diameter_mm / 4
                                  : axis == 1 ? (a.wall_y_mm + a.tip_y_mm) / 2
                                              : a.axis_z_mm + p.pin_diameter_mm / 4;
                EXPECT_NEAR(cell_at(t.lines_mm[axis], at), cell_at(whole.lines_mm[axis], at),
                            0.02 * cell_at(whole.lines_mm[axis], at))
                    << axis;
            }
            const double k = 2 * M_PI * 8e9 / 299792458e3, kc = 2 * M_PI * t.port.cutoff_hz / 299792458e3;
            const double low_guide_wavelength = 2 * M_PI / std::sqrt(k * k - kc * kc);
            EXPECT_NEAR(t.guide_measure_z_mm - a.axis_z_mm, low_guide_wavelength / 2, cell_at(t.lines_mm[2], 0) + 1e-6);
            EXPECT_GT(t.guide_source_z_mm, t.guide_measure_z_mm);
            EXPECT_GT(t.lines_mm[2].back(), t.guide_source_z_mm + t.absorbing_cells * 0.5);
            const double y = 10.16 / 2, x = 22.86 / 2, z = t.guide_measure_z_mm;
            EXPECT_TRUE(metal_at(t, {x / 2, y, z}, 1e-6));
            EXPECT_TRUE(metal_at(t, {x / 2, -y, z}, 1e-6));
            EXPECT_TRUE(metal_at(t, {x, 0, t.lines_mm[2].back()}, 1e-6));
            EXPECT_TRUE(metal_at(t, {x / 2, 0, t.port.short_z_mm}, 1e-6));
            EXPECT_FALSE(metal_at(t, {x / 2, y / 2, z}, 0));
            EXPECT_FALSE(metal_at(t, {x / 2, 0, t.guide_source_z_mm}, 0));
            EXPECT_TRUE(metal_at(t, {0, a.wall_y_mm + 1, a.axis_z_mm}, 0));  // the pin
            // Its guide port sees the whole height's mode: the probes' sample
            // of it within a few per cent of the mode's integral.
            const PortProbeFactors f = port_probe_factors(t);
            EXPECT_NEAR(f.voltage, 1, 0.05);
            EXPECT_NEAR(f.current, 1, 0.05);
            EXPECT_LT(model_cells(t), model_cells(whole) / 4);
        }
    }
    HornDimensions cone = cone_20db();
    EXPECT_FALSE(probe_transition_model(cone, 9e9, 12e9, MeshLevel::coarse, build_sheet_probe(cone),
                                        TransitionDrive::coax)
                     .failure.empty());
    EXPECT_FALSE(probe_cascade_refusal(cone, 11e9).empty());
    EXPECT_TRUE(probe_cascade_refusal(h, 12.4e9).empty());
    EXPECT_FALSE(probe_cascade_refusal(h, 13.2e9).empty());  // WR-90's TE20 at 13.1 GHz
}

// A W2IMU-like dual-mode horn and a choke feed at 10.368 GHz (lambda 28.9
// mm), their profiles as dishfeed/revolved_feed.cpp makes them.
HornDimensions dual_mode_horn_for_test(double step_mm) {
    HornDimensions h;
    h.kind = HornKind::conical;
    h.revolved = RevolvedFeed::dual_mode;
    h.frequency_hz = 10.368e9;
    h.throat_diameter_m = 20.5e-3;
    h.mouth_diameter_m = 37.9e-3;
    h.step_length_m = step_mm / 1000;
    h.phasing_length_m = 54.6e-3;
    h.axial_length_m = h.step_length_m + h.phasing_length_m;
    h.cone_apex_to_mouth_m = h.axial_length_m;
    return h;
}

HornDimensions choke_for_test(double setback_mm) {
    HornDimensions h;
    h.kind = HornKind::conical;
    h.revolved = RevolvedFeed::choke;
    h.frequency_hz = 10.368e9;
    h.throat_diameter_m = 21.0e-3;
    h.choke_depth_m = 7.5e-3;
    h.choke_width_m = 13.0e-3;
    h.choke_setback_m = setback_mm / 1000;
    h.axial_length_m = h.choke_depth_m + h.choke_setback_m;
    const double wall = 299792458.0 / h.frequency_hz * choke_wall_wavelengths;
    h.mouth_diameter_m = h.throat_diameter_m + 2 * (2 * wall + h.choke_width_m);
    h.cone_apex_to_mouth_m = h.axial_length_m;
    return h;
}

// Is there metal at (rho, z) all round the quarter (three angles)?
bool metal_round(const FullWaveModel& m, double rho, double z) {
    for (double angle : {0.05, 0.8, 1.5})
        if (!metal_at(m, {rho * std::cos(angle), rho * std::sin(angle), z}, 0)) return false;
    return true;
}

bool air_round(const FullWaveModel& m, double rho, double z) {
    for (double angle : {0.05, 0.8, 1.5})
        if (metal_at(m, {rho * std::cos(angle), rho * std::sin(angle), z}, 0)) return false;
    return true;
}

TEST(HornModel, ADualModeHornIsItsInputGuideStepAndMainGuide) {
    // A 30 degree taper and a sheer step.
    for (double step : {15.0, 0.0}) {
        const FullWaveModel m = horn_model(dual_mode_horn_for_test(step), 9.5e9, 11.5e9, MeshLevel::coarse);
        ASSERT_TRUE(m.failure.empty()) << m.failure;
        const double t = 1.5 * cell_at(m.lines_mm[0], 5);  // the wall's thickness
        const double r0 = 10.25, r1 = 18.95, mouth = step + 54.6;
        EXPECT_NEAR(m.mouth_z_mm, mouth, 1e-9);
        EXPECT_EQ(m.port.mode, PortMode::te11);
        EXPECT_NEAR(m.port.radius_mm, r0, 1e-9);
        // The input guide behind the throat, hollow inside.
        EXPECT_TRUE(metal_round(m, r0 + t / 2, -10)) << step;
        EXPECT_TRUE(air_round(m, r0 - 1, -10)) << step;
        // The main guide from the step to the mouth, and nothing past it.
        for (double z : {step + 1, (step + mouth) / 2, mouth - 0.5}) {
            EXPECT_TRUE(metal_round(m, r1 + t / 2, z)) << step << " " << z;
            EXPECT_TRUE(air_round(m, r1 - 1, z)) << step << " " << z;
            EXPECT_TRUE(air_round(m, r0 - 1, z)) << step << " " << z;
        }
        EXPECT_TRUE(air_round(m, r1 + t / 2, mouth + 2)) << step;
        // The step: the taper's wall halfway, or the sheer step's ring
        // facing the mouth just behind the throat's plane.
        if (step > 0) {
            EXPECT_TRUE(metal_round(m, (r0 + r1) / 2 + t / 2, step / 2)) << step;
            EXPECT_TRUE(air_round(m, (r0 + r1) / 2 - 1.5, step / 2)) << step;
        } else {
            EXPECT_TRUE(metal_round(m, (r0 + r1) / 2, -t / 2));
            EXPECT_TRUE(air_round(m, (r0 + r1) / 2, 1));
        }
    }
}

TEST(HornModel, AChokeFeedIsItsGuideInARingCavity) {
    // The ring's face behind the guide's mouth, and ahead of it.
    for (double setback : {3.0, -2.0}) {
        const FullWaveModel m = horn_model(choke_for_test(setback), 9.5e9, 11.5e9, MeshLevel::coarse);
        ASSERT_TRUE(m.failure.empty()) << m.failure;
        // The built wall's thickness, or a cell and a half where that is
        // thicker (the coarse mesh's cells are over a millimetre).
        const double wall = std::max(1.5 * cell_at(m.lines_mm[0], 5), 299792458.0e3 / 10.368e9 / 30);
        const double rg = 10.5, inner = rg + wall, outer = inner + 13.0, depth = 7.5, mouth = depth + setback;
        EXPECT_NEAR(m.mouth_z_mm, mouth, 1e-9);
        // The guide through the cavity to its mouth, hollow.
        for (double z : {-10.0, depth / 2, mouth - 0.3}) {
            EXPECT_TRUE(metal_round(m, rg + wall / 2, z)) << setback << " " << z;
            EXPECT_TRUE(air_round(m, rg - 1, z)) << setback << " " << z;
        }
        EXPECT_TRUE(air_round(m, rg + wall / 2, mouth + 0.5)) << setback;
        // The cavity: its floor behind the throat's plane, open inside up
        // to its face and beyond, the ring's wall up to the face.
        EXPECT_TRUE(metal_round(m, (inner + outer) / 2, -0.2)) << setback;
        for (double z : {0.5, depth / 2, depth - 0.3, depth + 1})
            EXPECT_TRUE(air_round(m, (inner + outer) / 2, z)) << setback << " " << z;
        for (double z : {0.5, depth / 2, depth - 0.3})
            EXPECT_TRUE(metal_round(m, outer + wall / 2, z)) << setback << " " << z;
        EXPECT_TRUE(air_round(m, outer + wall / 2, depth + 0.5)) << setback;
        EXPECT_TRUE(air_round(m, outer + wall + 1, depth / 2)) << setback;
        // The mesh and the far-field box reach past the ring's face when
        // it stands ahead of the mouth.
        EXPECT_GT(m.box_stop_mm[2], std::max(mouth, depth));
        EXPECT_GT(m.box_stop_mm[0], outer + wall);
    }
}

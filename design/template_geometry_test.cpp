#include "design/template_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "test_support/horn_records.h"

namespace {

float mm(float metres) { return metres * 1000; }

struct TemplateCase {
    const char* name;
    HornDesign design;
    float rotation_deg;                 // expected side rotation
    float corners_mm[6][2];             // expected P0 to P5
    float sheet_width_mm, sheet_height_mm;  // expected extent, without the 5 mm
    float tolerance_mm;
};

}  // namespace

// The 100 by 80 mm horn, the 10 GHz 20 dB pyramidal horn on WG16 and the two
// sectoral horns of the designs' reports: rotation, corners and extent.
TEST(HalfTemplateGeometry, CornersRotationAndExtent) {
    const TemplateCase cases[] = {
        {"100 by 80 mm", rectangular_horn(100, 80, 22.86f, 10.16f, 150, 140), 28.43f,
         {{0, 0}, {0, 100}, {150, 61.43f}, {150, 38.57f}, {38.08f, 170.35f}, {154.84f, 70.37f}},
         154.84f, 170.35f, 0.05f},
        // Rotation about 34.6 degrees, sheet about 174 by 225 mm; P4 the
        // highest corner, P5 the farthest in x.
        {"pyramidal 10 GHz 20 dB", rectangular_horn(134.2f, 104.2f, 22.86f, 10.16f, 163.4f, 166.1f),
         34.6f,
         {{0, 0}, {0, 134.2f}, {163.4f, 78.53f}, {163.4f, 55.67f}, {59.20f, 219.95f},
          {169.17f, 86.89f}},
         169.17f, 219.95f, 0.1f},
        // E-plane sectoral: A = a, the broad face is the rectangle a by
        // e_flare_slant and the rotation is the narrow face's angle alone.
        {"E-plane 10 GHz 17 dB", rectangular_horn(22.86f, 243.5f, 22.86f, 10.16f, 947.9f, 940.7f),
         7.07f,
         {{0, 0}, {0, 22.86f}, {947.9f, 22.86f}, {947.9f, 0}, {29.97f, 264.51f},
          {949.15f, 32.94f}},
         949.15f, 264.51f, 0.1f},
        // H-plane sectoral: B = b, the rotation is the broad face's angle alone.
        {"H-plane 10 GHz 12 dB", rectangular_horn(173.3f, 10.16f, 22.86f, 10.16f, 279.9f, 289.8f),
         15.04f,
         {{0, 0}, {0, 173.3f}, {279.9f, 98.08f}, {279.9f, 75.22f}, {2.64f, 183.11f},
          {282.54f, 107.89f}},
         282.54f, 183.11f, 0.1f},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HalfTemplateGeometry g = half_template_geometry(c.design);
        EXPECT_NEAR(g.side_rotation_deg, c.rotation_deg, 0.05f);
        EXPECT_FLOAT_EQ(g.side_rotation, g.broad_face_half_angle + g.narrow_face_half_angle);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(mm(g.corners[k].x_m), c.corners_mm[k][0], c.tolerance_mm);
            EXPECT_NEAR(mm(g.corners[k].y_m), c.corners_mm[k][1], c.tolerance_mm);
        }
        EXPECT_NEAR(mm(g.sheet_width_m), c.sheet_width_mm, c.tolerance_mm);
        EXPECT_NEAR(mm(g.sheet_height_m), c.sheet_height_mm, c.tolerance_mm);
        // Both axes share one scale, and the larger extent spans 500 units.
        EXPECT_FLOAT_EQ(g.template_scale * std::max(g.sheet_width_m, g.sheet_height_m), 500);
    }
}

TEST(HalfTemplateGeometry, HundredByEightyHornScaleAndSheetLabels) {
    const HalfTemplateGeometry g = half_template_geometry(rectangular_horn(100, 80, 22.86f, 10.16f, 150, 140));
    EXPECT_NEAR(g.template_scale, 2935, 1);  // P4, the highest corner, at y = 500
    EXPECT_FLOAT_EQ(g.template_scale * g.corners[4].y_m, 500);
    EXPECT_NEAR(sheet_width_label_mm(g), 159.84, 0.01);  // shown as 160
    EXPECT_NEAR(sheet_height_label_mm(g), 175.35, 0.01);  // shown as 175
}

TEST(HalfTemplateGeometry, SectoralFacesAreRectangles) {
    // E-plane: no broad-face flare, P3 on the x axis.
    const HalfTemplateGeometry e = half_template_geometry(rectangular_horn(22.86f, 243.5f, 22.86f, 10.16f, 947.9f, 940.7f));
    EXPECT_EQ(e.broad_face_half_angle, 0);
    EXPECT_EQ(e.corners[3].y_m, 0);
    EXPECT_EQ(e.corners[2].y_m, e.corners[1].y_m);
    EXPECT_EQ(e.side_rotation, e.narrow_face_half_angle);
    // H-plane: no narrow-face flare, P1 P4 and P2 P5 both b long and parallel.
    const HornDesign h_horn = rectangular_horn(173.3f, 10.16f, 22.86f, 10.16f, 279.9f, 289.8f);
    const HalfTemplateGeometry h = half_template_geometry(h_horn);
    EXPECT_EQ(h.narrow_face_half_angle, 0);
    EXPECT_EQ(h.side_rotation, h.broad_face_half_angle);
    const auto& p = h.corners;
    EXPECT_NEAR(std::hypot(p[4].x_m - p[1].x_m, p[4].y_m - p[1].y_m), h_horn.guide.wg_b_m, 1e-7);
    EXPECT_NEAR(std::hypot(p[5].x_m - p[2].x_m, p[5].y_m - p[2].y_m), h_horn.guide.wg_b_m, 1e-7);
    EXPECT_NEAR(p[4].x_m - p[1].x_m, p[5].x_m - p[2].x_m, 1e-7);
    EXPECT_NEAR(p[4].y_m - p[1].y_m, p[5].y_m - p[2].y_m, 1e-7);
}

TEST(HalfTemplateGeometry, NarrowMouthStillMeasuresFromOrigin) {
    // A mouth narrower than the waveguide turns the faces the other way;
    // corners fall below y = 0 and the sheet still starts at the origin.
    const HalfTemplateGeometry g = half_template_geometry(rectangular_horn(15.9f, 20, 22.86f, 10.16f, 30, -1.2f));
    EXPECT_LT(g.broad_face_half_angle, 0);
    EXPECT_LT(g.corners[3].y_m, 0);
    EXPECT_GE(g.sheet_width_m, 0);
    EXPECT_GE(g.sheet_height_m, 0);
    EXPECT_TRUE(std::isfinite(g.template_scale));
}

TEST(HalfTemplateGeometry, DegenerateHornGivesNoScale) {
    // Everything zero: the half angles are undefined and the extent is 0,
    // so the scale is the infinity of 500 / 0; nothing stops.
    const HalfTemplateGeometry g = half_template_geometry(HornDesign{});
    EXPECT_TRUE(std::isnan(g.side_rotation));
    EXPECT_EQ(g.sheet_width_m, 0);
    EXPECT_TRUE(std::isinf(g.template_scale));
}

// Leader labels are millimetres rounded to tenths on the coordinate's exact
// value; 1/32 m and 3/32 m are exact ties (31.25 mm and 93.75 mm).
TEST(LeaderLabel, RoundsExactTiesToEvenTenth) {
    const struct {
        float metres;
        long double expected_mm;
    } cases[] = {
        {1.0f / 32, 31.2L},     // tie, down to the even tenth
        {3.0f / 32, 93.8L},     // tie, up to the even tenth
        {-1.0f / 32, -31.2L},
        {5.0f / 32, 156.2L},
        {0.0614f, 61.4L},       // 61.39999836 mm
        {0.1f, 100.0L},
        {0.00004f, 0.0L},       // 0.04 mm: rounds to 0
        {-0.00004f, 0.0L},      // and not to -0
        {0.00005f, 0.0L},       // 0.0499999987 mm: just below the tie, decided exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        const Real label = leader_label_mm(c.metres);
        EXPECT_EQ(label, c.expected_mm);
        EXPECT_FALSE(std::signbit(label) && label == 0);
    }
    EXPECT_TRUE(std::isinf(leader_label_mm(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(leader_label_mm(std::numeric_limits<float>::quiet_NaN())));
}

TEST(CornerEdges, SlantedSidesOfTheTrapezoids) {
    // The 100 by 80 mm horn: sqrt(38.57^2 + 150^2) and sqrt(34.92^2 + 140^2).
    const CornerEdges edges = corner_edges(rectangular_horn(100, 80, 22.86f, 10.16f, 150, 140));
    EXPECT_NEAR(edges.broad_face_m * 1000, 154.88f, 0.01f);
    EXPECT_NEAR(edges.narrow_face_m * 1000, 144.29f, 0.01f);
    // A sectoral horn's unflared face is a rectangle: its edge is its height.
    const HornDesign e_horn = rectangular_horn(22.86f, 243.5f, 22.86f, 10.16f, 947.9f, 940.7f);
    EXPECT_EQ(corner_edges(e_horn).broad_face_m, e_horn.e_flare_slant_m);
}

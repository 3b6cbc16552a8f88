#include "design/cone_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "test_support/horn_records.h"

namespace {

HornDesign sector(float radius_m, float angle_deg) {
    HornDesign design;
    design.cone_slant_length_m = radius_m;
    design.segment_angle_deg = angle_deg;
    return design;
}

}  // namespace

// 10 GHz, 20 dB: Angle 122.6, cutout 237.4, Radius 193.8 mm, chord 340.0 mm,
// sheet 345 by 199.
TEST(ConeTemplateGeometry, TenGigahertzTwentyDecibels) {
    const HornDesign design = conical_horn(20);
    const ConeTemplateGeometry g = cone_template_geometry(design);
    EXPECT_NEAR(g.segment_angle_deg, 122.6f, 0.05f);
    EXPECT_NEAR(g.cutout_angle_deg, 237.4f, 0.05f);
    EXPECT_NEAR(g.cutting_radius_m * 1000, 193.8f, 0.05f);
    EXPECT_NEAR(g.end_angle_deg, 28.69f, 0.01f);
    EXPECT_NEAR(cone_chord_label_mm(design, g), 340.04, 0.01);
    EXPECT_NEAR(g.chord_m * 1000, 340.04f, 0.01f);
    EXPECT_NEAR(cone_sheet_width_label_mm(design, g), 345.04, 0.01);
    EXPECT_NEAR(cone_sheet_height_label_mm(design, g), 198.82, 0.01);
    // The chord's ends lie on the circle of 250 units.
    EXPECT_NEAR(std::hypot(g.half_chord_world, g.chord_height_world), 250, 0.001);
}

// Up to a half circle the sheet is the chord wide and L high; beyond it as
// wide as the circle and as high as the sector reaches below the apex.
TEST(ConeTemplateGeometry, SheetAroundHalfCircle) {
    const struct {
        const char* name;
        HornDesign design;
        float width_mm, height_mm;  // labels, 5 mm included
        float chord_height;         // sy, world units
    } cases[] = {
        {"exactly 180", sector(0.1f, 180), 205, 105, 0},
        {"15 dB, 218.0 degrees", conical_horn(15), 127.58f, 86.27f, -81.48f},
        {"270 degrees", sector(0.1f, 270), 205, 175.71f, -176.78f},
        {"10 dB, past a full turn", conical_horn(10), 43.76f, 43.20f, -242.71f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConeTemplateGeometry g = cone_template_geometry(c.design);
        EXPECT_NEAR(cone_sheet_width_label_mm(c.design, g), c.width_mm, 0.01);
        EXPECT_NEAR(cone_sheet_height_label_mm(c.design, g), c.height_mm, 0.01);
        EXPECT_NEAR(g.chord_height_world, c.chord_height, 0.1f);
        EXPECT_NEAR(g.sheet_width_m * 1000 + 5, c.width_mm, 0.01f);
    }
    // At exactly 180 degrees the chord is the horizontal diameter through the apex.
    const HornDesign half = sector(0.1f, 180);
    const ConeTemplateGeometry g = cone_template_geometry(half);
    EXPECT_EQ(g.end_angle, 0);
    EXPECT_EQ(g.half_chord_world, 250);
    EXPECT_NEAR(cone_chord_label_mm(half, g), 200, 1e-4);
    // Past a full turn the chord comes out negative and is kept so.
    EXPECT_LT(cone_template_geometry(conical_horn(10)).chord_m, 0);
    EXPECT_LT(cone_template_geometry(conical_horn(5)).chord_m, 0);
}

TEST(ConeArc, HalfDegreeStepsUpToTheEnd) {
    const struct {
        float angle_deg;
        long long points;   // arc points the loop visits
        int drawn;          // of them drawn
        float last_deg;     // where the closing edge starts
    } cases[] = {
        {122.6f, 246, 246, 151.2f},    // 28.7 + 245 * 0.5: 0.1 short of 151.3
        {180, 361, 361, 180},          // the end met exactly
        {360, 721, 721, 270},          // a full turn
        {360.5f, 722, 721, 270.25f},   // the 722nd point lies on the first
        {400, 801, 721, 290},
        {0, 1, 1, 90},                 // the single point straight up
        {-1, 0, 0, 90.5f},             // no arc: the sector is closed at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle_deg);
        const ConeArc arc = cone_arc(sector(0.1f, c.angle_deg));
        EXPECT_TRUE(arc.loop_ends);
        EXPECT_EQ(arc.loop_points, c.points);
        EXPECT_EQ(arc.drawn_points, c.drawn);
        if (c.points > 0) {
            EXPECT_FLOAT_EQ(arc.last_deg, c.last_deg);
        }
        EXPECT_FLOAT_EQ(arc.first_deg, 90 - c.angle_deg / 2);
    }
}

// However large the angle, the loop is scanned in bounded time and draws
// one full turn at most.
TEST(ConeArc, EndsForEveryAngle) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float angle_deg;
        bool loop_ends;
        int drawn;
    } cases[] = {
        {1.0e7f, true, 721},        // 2 * 10^7 steps, all exact
        {1.6e7f, true, 721},        // from -7999910, just inside the exact half steps
        {3.0e7f, false, 1},         // t = -14999910: the tie t + 0.5 rounds back to t
        {3.0e7f + 2, false, 2},     // -14999911 moves once, to the even -14999910
        {1.0e30f, false, 1},
        {infinity, false, 1},
        {-infinity, true, 0},       // t starts at +infinity, beyond the end
        {std::numeric_limits<float>::quiet_NaN(), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle_deg);
        const ConeArc arc = cone_arc(sector(0.1f, c.angle_deg));
        EXPECT_EQ(arc.loop_ends, c.loop_ends);
        EXPECT_EQ(arc.drawn_points, c.drawn);
        EXPECT_LE(arc.drawn_points, arc_points_per_turn);
    }
}

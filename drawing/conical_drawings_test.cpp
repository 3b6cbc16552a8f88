#include "drawing/conical_drawings.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "surface/drawing_surface.h"
#include "test_support/horn_records.h"
#include "test_support/surface_checks.h"

namespace {

// The optimum conical horn at 10 GHz and 20 dB (D 132.0 mm, L 193.8 mm,
// theta 122.6 degrees) with the summary its design prints.
HornDesign conical_horn_20_db() {
    HornDesign design = conical_horn(20);
    design.summary_line = "Optimum Gain Conical  10.00 GHz    Gain 20.0 dB";
    return design;
}

// The template's calls for a sector, recorded off-screen.
std::vector<std::string> template_calls(HornDesign design) {
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    draw_conical_template(design, surface);
    return recorded_surface_calls(surface);
}

}  // namespace

// The sketch is fixed; only Diameter 132.0, L = 193.8 and the summary
// carry the design.
TEST(ConicalView, DrawsSketchLabelsAndSummaryInOrder) {
    HornDesign design = conical_horn_20_db();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    const WindowHandle window = draw_conical_3d_view(design, surface);
    const std::vector<std::string> expected = {
        R"~(open_window("3D View   (not to scale)", 100, 100, 500, 500))~",
        "select_window(" + std::to_string(window) + ")",
        "set_world(0, 120, 120, 0)",
        "move_to(20, 110)", R"(draw_text("Dimensions  mm"))", "end_text_line()",
        "draw_ellipse(30, 30, 60, 70)",
        "set_line_style(dotted)",
        "move_to(45, 70)", "line_to(90, 65)",
        "move_to(55, 35)", "line_to(92, 65)",
        "set_foreground(16711680)",
        "move_to(25, 50)", R"(draw_text("Diameter 132.0"))", "end_text_line()",
        "move_to(60, 75)", R"(draw_text("L = 193.8"))", "end_text_line()",
        "set_foreground(5263360)",
        "move_to(5, 5)", R"(draw_text("Optimum Gain Conical  10.00 GHz    Gain 20.0 dB"))",
        "end_text_line()",
    };
    EXPECT_EQ(recorded_surface_calls(surface), expected);
    EXPECT_NE(window, 0);
}

// 10 GHz, 20 dB: Angle 122.6, cutout 237.4, Radius 193.8 mm, chord 340.0 mm
// and a sheet of 345 by 199; the arc in 246 half-degree points.
TEST(ConicalTemplate, TenGigahertzTwentyDecibels) {
    const std::vector<std::string> calls = template_calls(conical_horn_20_db());
    ASSERT_GE(calls.size(), 8u);
    EXPECT_EQ(calls[0], R"(open_window("Conical Horn Cutting Template", 620, 100, 500, 500))");
    EXPECT_EQ(calls[2], "set_world(-20, 540, 520, -20)");
    EXPECT_EQ(calls[3], "move_to(60, 530)");
    const std::vector<std::string> texts = {
        R"(draw_text("CONICAL HORN CUTTING TEMPLATE    mm"))",
        "draw_text(\"Angle 122.6\xB0\")",
        "draw_text(\"237.4\xB0\")",
        R"(draw_text("Radius  193.8mm"))",
        R"(draw_text(" 340.0mm"))",
        R"(draw_text("Minimum sheet size  345  x   199"))",
    };
    EXPECT_EQ(calls_starting(calls, {"draw_text"}), texts);
    EXPECT_EQ(calls_starting(calls, {"draw_ellipse"}),
              std::vector<std::string>{"draw_ellipse(0, 0, 500, 500)"});
    EXPECT_EQ(calls_starting(calls, {"set_line_style", "set_line_width"}),
              (std::vector<std::string>{"set_line_style(dotted)", "set_line_style(dash_dot)",
                                        "set_line_style(dash_dot)", "set_line_style(solid)",
                                        "set_line_width(2)"}));
    // Radius, chord, 246 arc points and the closing edge.
    EXPECT_EQ(calls_starting(calls, {"line_to"}).size(), 1u + 1u + 246u + 1u);
    EXPECT_EQ(calls.back(), "line_to(250, 250)");
}

// At exactly 180 degrees the chord is the diameter through the apex and the
// sheet is 2L + 5 by L + 5; beyond a full turn the arc stops after one
// turn and the closing edge starts where the loop ends.
TEST(ConicalTemplate, HalfCircleAndPastAFullTurn) {
    HornDesign half = conical_horn_20_db();
    half.cone_slant_length_m = 0.1f;
    half.segment_angle_deg = 180;
    const std::vector<std::string> half_calls = template_calls(half);
    EXPECT_EQ(calls_starting(half_calls, {"move_to(0, 250)"}).size(), 1u);
    // The chord's right end and the sector's right-hand edge, both at (500, 250).
    EXPECT_EQ(calls_starting(half_calls, {"line_to(500, 250)"}).size(), 2u);
    EXPECT_EQ(calls_starting(half_calls, {R"(draw_text("Minimum sheet size  205  x   105"))"}).size(), 1u);

    HornDesign turned = half;
    turned.segment_angle_deg = 400;  // arc from -110 to 290 degrees
    const std::vector<std::string> calls = template_calls(turned);
    EXPECT_EQ(calls_starting(calls, {"line_to"}).size(), 1u + 1u + 721u + 1u);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_TRUE(calls[calls.size() - 2].starts_with("move_to(335.5")) << calls[calls.size() - 2];
    EXPECT_EQ(calls.back(), "line_to(250, 250)");
    // The chord past a full turn is negative and printed so; the sheet is
    // the full circle wide and reaches L |sin a| below the apex.
    EXPECT_EQ(calls_starting(calls, {R"(draw_text(" -68.4mm"))"}).size(), 1u);
    EXPECT_EQ(calls_starting(calls, {R"(draw_text("Minimum sheet size  205  x   199"))"}).size(), 1u);
}

// An infinite or undefined segment angle still gives a closed figure in a
// moment: at most one arc point, then the closing edge.
TEST(ConicalTemplate, UnboundedAnglesEnd) {
    for (float angle : {std::numeric_limits<float>::infinity(), 1e30f,
                        std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(angle);
        HornDesign design = conical_horn_20_db();
        design.segment_angle_deg = angle;
        const std::vector<std::string> calls = template_calls(design);
        EXPECT_LE(calls_starting(calls, {"line_to"}).size(), 1u + 1u + 1u + 1u);
        EXPECT_EQ(calls.back(), "line_to(250, 250)");
    }
}

// The picture: dotted grey circle, red angle label above the apex, blue
// radius label, the thick black sector edge, and the dark teal summary of
// the 3D view at the bottom left.
TEST(ConicalTemplate, TellingPixels) {
    HornDesign design = conical_horn_20_db();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    const WindowHandle view = draw_conical_3d_view(design, surface);
    const WindowHandle sheet = draw_conical_template(design, surface);
    EXPECT_GT(count_pixels(surface, view, 15, 478, 260, 499, rgb(0, 80, 80)), 20);
    EXPECT_GT(count_pixels(surface, view, 100, 290, 200, 306, color_blue), 10) << "Diameter";
    // World (x, y) is pixel ((x + 20) 500/540, (540 - y) 500/560).
    EXPECT_GT(count_pixels(surface, sheet, 230, 205, 300, 220, color_red), 10) << "Angle";
    EXPECT_GT(count_pixels(surface, sheet, 252, 330, 330, 345, color_blue), 10) << "Radius";
    EXPECT_GT(count_pixels(surface, sheet, 346, 200, 356, 210, color_black), 5)
        << "right-hand edge of the sector";
    EXPECT_GT(count_pixels(surface, sheet, 0, 250, 30, 270, color_mid_grey), 0)
        << "the circle's leftmost part";
}

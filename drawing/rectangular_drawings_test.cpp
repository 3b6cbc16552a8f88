#include "drawing/rectangular_drawings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "surface/drawing_surface.h"
#include "test_support/horn_records.h"
#include "test_support/surface_checks.h"

namespace {

// A horn of A 100, B 80 mm on WG16, slant lengths 150 and 140 mm.
HornDesign horn_100_by_80() { return rectangular_horn(100, 80, 22.86f, 10.16f, 150, 140); }

// The E-plane sectoral horn at 10 GHz and 17 dB on WG16, as its report shows it.
HornDesign e_sectoral_17_db() {
    HornDesign design = rectangular_horn(22.86f, 243.5f, 22.86f, 10.16f, 947.9f, 940.7f);
    design.summary_line = "E-Plane Sectoral";
    return design;
}

// The calls recorded while drawing runs on an off-screen surface.
struct RecordedDrawing {
    DrawingSurface surface;
    std::vector<std::string> calls;
};

}  // namespace

TEST(RectangularViewLayout, LayoutOfEachKind) {
    const struct {
        RectangularKind kind;
        ViewLayout layout;
    } cases[] = {
        {RectangularKind::pyramidal, {30, 70, 30, 60, 95, 100, 100, 97}},
        {RectangularKind::e_sectoral, {30, 40, 30, 60, 100, 106, 100, 97}},
        {RectangularKind::h_sectoral, {30, 70, 30, 40, 90, 100, 100, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const ViewLayout& v = rectangular_view_layout(c.kind);
        EXPECT_EQ(v.view_mouth_left, c.layout.view_mouth_left);
        EXPECT_EQ(v.view_mouth_right, c.layout.view_mouth_right);
        EXPECT_EQ(v.view_mouth_bottom, c.layout.view_mouth_bottom);
        EXPECT_EQ(v.view_mouth_top, c.layout.view_mouth_top);
        EXPECT_EQ(v.view_throat_left, c.layout.view_throat_left);
        EXPECT_EQ(v.view_throat_right, c.layout.view_throat_right);
        EXPECT_EQ(v.view_throat_top, c.layout.view_throat_top);
        EXPECT_EQ(v.view_throat_bottom, c.layout.view_throat_bottom);
    }
}

// Every call of the E-plane sketch in order, with the labels of the
// 10 GHz 17 dB horn: 22.9 below the mouth, 243.5 left of it, 22.9 above the
// throat, 10.2 right of it, 947.9 above the top face, 940.7 on the right
// face and the edge 947.9.
TEST(RectangularView, DrawsSketchLabelsAndSummaryInOrder) {
    HornDesign design = e_sectoral_17_db();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    const WindowHandle window = draw_rectangular_3d_view(design, RectangularKind::e_sectoral, surface);
    const std::vector<std::string> expected = {
        R"~(open_window("3D View   (not to scale)", 30, 100, 500, 500))~",
        "select_window(" + std::to_string(window) + ")",
        "set_world(0, 120, 120, 0)",
        "move_to(20, 110)", R"(draw_text("Dimensions  mm"))", "end_text_line()",
        "move_to(30, 30)", "line_to(30, 60)", "line_to(40, 60)", "line_to(40, 30)",
        "line_to(30, 30)",
        "move_to(30, 60)", "line_to(100, 100)", "line_to(106, 100)",
        "move_to(40, 60)", "line_to(106, 100)",
        "move_to(40, 30)", "line_to(106, 97)", "line_to(106, 100)",
        "set_foreground(255)", "set_text_background(standard)", "set_line_style(dash_dot)",
        "move_to(35, 60)", "line_to(103, 100)",
        "move_to(40, 45)", "line_to(106, 98.5)",
        "set_foreground(16711680)",
        "move_to(35, 27)", R"(draw_text("  22.9"))", "end_text_line()",
        "move_to(20, 45)", R"(draw_text(" 243.5"))", "end_text_line()",
        "move_to(100, 105)", R"(draw_text(" 22.9"))", "end_text_line()",
        "move_to(107, 100)", R"(draw_text(" 10.2"))", "end_text_line()",
        "set_foreground(255)",
        "move_to(68, 85)", R"(draw_text(" 947.9"))", "end_text_line()",
        "move_to(73, 78.5)", R"(draw_text(" 940.7"))", "end_text_line()",
        "set_foreground(16711935)",
        "move_to(73, 60)", R"(draw_text("Edge  947.9"))", "end_text_line()",
        "set_foreground(5263360)",
        "move_to(5, 5)", R"(draw_text("E-Plane Sectoral"))", "end_text_line()",
    };
    EXPECT_EQ(recorded_surface_calls(surface), expected);
    EXPECT_NE(window, 0);
}

// The picture itself: black outline, red dash-dot centre lines, blue labels
// and the dark teal summary at the bottom left.
TEST(RectangularView, TellingPixels) {
    HornDesign design = horn_100_by_80();
    design.summary_line = "Optimum Gain Pyramidal  10.00 GHz  WG16  Gain 20.0 dB";
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    const WindowHandle w = draw_rectangular_3d_view(design, RectangularKind::pyramidal, surface);
    const Color teal = rgb(0, 80, 80);
    // World (x, y) is pixel (x * 500/120, 500 - y * 500/120).
    EXPECT_EQ(picture_pixel(surface, w, 125, 300), color_black) << "mouth's left edge at x 30";
    EXPECT_EQ(picture_pixel(surface, w, 200, 250), color_black) << "mouth's top edge at y 60";
    EXPECT_GT(count_pixels(surface, w, 15, 478, 260, 499, teal), 20) << "summary at (5, 5)";
    EXPECT_EQ(count_pixels(surface, w, 0, 0, 499, 470, teal), 0);
    // The top face's centre line from (50, 60) to (97.5, 100), pixels
    // (208, 250) to (406, 83), away from the red slant label.
    EXPECT_GT(count_pixels(surface, w, 230, 190, 270, 240, color_red), 10);
    EXPECT_GT(count_pixels(surface, w, 190, 380, 260, 400, color_blue), 5) << "A below the mouth";
}

// The 100 by 80 mm horn: the sheet size, the leader labels and the blue
// edge lengths.
TEST(HalfCuttingTemplate, HundredByEightyHornLabels) {
    HornDesign design = horn_100_by_80();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    const WindowHandle window = draw_half_cutting_template(design, surface);

    const std::vector<std::string> calls = recorded_surface_calls(surface);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], R"(open_window("Half - Cutting Template", 550, 100, 500, 500))");
    EXPECT_EQ(calls[2], "set_world(-100, 650, 650, -100)");
    const std::vector<std::string> texts = {
        R"(draw_text("HALF CUTTING TEMPLATE  (X , Y) Coordinates,  mm"))",
        R"(draw_text("Minimum sheet size  160  x   175"))",
        R"(draw_text("0"))", "draw_number(100)", "draw_number(61.4)", "draw_number(38.6)",
        "draw_number(170.4)", "draw_number(70.4)",
        R"(draw_text("0"))", "draw_number(150)", "draw_number(38.1)", "draw_number(154.8)",
        R"(draw_text(" 154.9"))", R"(draw_text(" 100.0"))", R"(draw_text("  80.0"))",
        R"(draw_text("A =   22.9"))", R"(draw_text("B =   10.2"))",
    };
    EXPECT_EQ(calls_starting(calls, {"draw_text", "draw_number"}), texts);
    // Leaders in grey over transparent labels; the last row ends at the
    // bottom margin; then the outline in thick black, ending on the joint.
    EXPECT_EQ(calls_starting(calls, {"set_line_width", "set_line_style"}),
              (std::vector<std::string>{"set_line_width(1)", "set_line_style(dotted)",
                                        "set_line_style(solid)", "set_line_width(2)"}));
    const std::string grey = "set_foreground(" + std::to_string(rgb(140, 140, 140)) + ")";
    EXPECT_EQ(calls_starting(calls, {grey}).size(), 10u);
    EXPECT_EQ(calls_starting(calls, {"set_text_background(transparent)"}).size(), 21u);
    EXPECT_EQ(calls.back(), calls_starting(calls, {"line_to("}).back());
    // P4, the highest corner, at y 500, and the outline's last point P2 at
    // the scale of 500 / 0.17035 units per metre.
    EXPECT_EQ(calls_starting(calls, {"line_to(580, 500)"}).size(), 1u);
    EXPECT_NE(window, 0);
}

TEST(HalfCuttingTemplate, TellingPixels) {
    HornDesign design = horn_100_by_80();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    const WindowHandle w = draw_half_cutting_template(design, surface);
    // World (x, y) is pixel ((x + 100) * 2/3, (650 - y) * 2/3): the mouth
    // edge P0 P1 runs up the column of x = 0 from row 433 to about 237,
    // two pixels wide.
    EXPECT_GT(count_pixels(surface, w, 65, 340, 69, 360, color_black), 30);
    // Blue labels: A = and B = at the right bottom corner.
    EXPECT_GT(count_pixels(surface, w, 430, 405, 499, 445, color_blue), 10);
}

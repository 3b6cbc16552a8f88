#include "drawing/radiation_pattern.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "surface/drawing_surface.h"
#include "test_support/file_text.h"
#include "test_support/scratch_folder.h"
#include "test_support/surface_checks.h"

namespace {

// Two cuts at 1 degree steps: E falls by 1 dB a degree, with a null (-400
// dB) at 50 degrees; H lies at -3 dB from 10 degrees on.
PatternCuts test_cuts() {
    PatternCuts cuts;
    cuts.step_deg = 1;
    for (int angle = 0; angle <= 90; ++angle) {
        cuts.e_plane_db.push_back(angle == 50 ? -400.0 : -double(angle));
        cuts.h_plane_db.push_back(angle < 10 ? 0.0 : -3.0);
    }
    return cuts;
}

const PlotStroke* stroke_of_color(const PatternPicture& picture, Color color, int width) {
    for (const PlotStroke& stroke : picture.strokes)
        if (stroke.color == color && stroke.width == width && stroke.points.size() > 2) return &stroke;
    return nullptr;
}

const PlotLabel* label(const PatternPicture& picture, const std::string& text) {
    for (const PlotLabel& l : picture.labels)
        if (l.text == text) return &l;
    return nullptr;
}

}  // namespace

// The plot area spans 0 to 90 degrees over x 50 to 480 and 0 to -40 dB over
// y 355 down to 55: each sample is a point, a level below the floor (the
// null, the E cut past 40 degrees) lies on it.
TEST(RadiationPatternPicture, CutsOnTheAxes) {
    const PatternPicture picture = radiation_pattern_picture(test_cuts(), "Pyramidal horn, 10 GHz");
    const PlotStroke* e = stroke_of_color(picture, e_plane_color, 2);
    const PlotStroke* h = stroke_of_color(picture, h_plane_color, 2);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(e->points.size(), 91u);
    EXPECT_FLOAT_EQ(e->points[0].x, 50);
    EXPECT_FLOAT_EQ(e->points[0].y, 355);
    EXPECT_FLOAT_EQ(e->points[90].x, 480);
    EXPECT_FLOAT_EQ(e->points[20].y, 205);  // -20 dB: half way down
    EXPECT_FLOAT_EQ(e->points[50].y, 55);   // the null on the floor
    EXPECT_FLOAT_EQ(e->points[60].y, 55);
    EXPECT_FLOAT_EQ(h->points[45].y, 332.5f);
}

// The -3 and -10 dB levels are dashed lines across the plot, each named;
// the grid has a line every 10 degrees and every 5 dB; the legend names
// both cuts in their colours; the heading stands at the top.
TEST(RadiationPatternPicture, LevelsGridLegendAndHeading) {
    const PatternPicture picture = radiation_pattern_picture(test_cuts(), "Pyramidal horn, 10 GHz");
    std::vector<float> dashed;
    int grid = 0;
    for (const PlotStroke& stroke : picture.strokes) {
        if (stroke.style == LineStyle::dashed) dashed.push_back(stroke.points.front().y);
        if (stroke.color == 0xAAAAAA) ++grid;
    }
    EXPECT_EQ(dashed, (std::vector<float>{332.5f, 280}));
    EXPECT_EQ(grid, 10 + 9);
    ASSERT_NE(label(picture, "-3 dB"), nullptr);
    ASSERT_NE(label(picture, "-10 dB"), nullptr);
    ASSERT_NE(label(picture, "E-plane"), nullptr);
    EXPECT_EQ(label(picture, "E-plane")->color, e_plane_color);
    EXPECT_EQ(label(picture, "H-plane")->color, h_plane_color);
    ASSERT_NE(label(picture, "Pyramidal horn, 10 GHz"), nullptr);
    EXPECT_GT(label(picture, "Pyramidal horn, 10 GHz")->top_left.y, 370);
    for (const char* number : {"0", "90", "-40"}) EXPECT_NE(label(picture, number), nullptr) << number;
    // Every label starts inside the window.
    for (const PlotLabel& l : picture.labels) {
        EXPECT_GE(l.top_left.x, 0) << l.text;
        EXPECT_LE(l.top_left.x + 6 * float(l.text.size()), float(pattern_window_width)) << l.text;
        EXPECT_LE(l.top_left.y, float(pattern_window_height)) << l.text;
    }
}

// The window opens at its place with its caption, a pixel world with y up,
// and draws the cuts in their colours.
TEST(RadiationPatternWindow, OpensAndDrawsThePicture) {
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    const PatternPicture picture = radiation_pattern_picture(test_cuts(), "heading");
    const WindowHandle window = draw_radiation_pattern(surface, picture);
    const std::vector<std::string> calls = recorded_surface_calls(surface);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "open_window(\"Radiation pattern\", 1140, 100, 500, 400)");
    EXPECT_EQ(calls_starting(calls, {"set_world("}), std::vector<std::string>{"set_world(0, 400, 500, 0)"});
    EXPECT_EQ(calls_starting(calls, {"draw_text(\"heading\")"}).size(), 1u);
    // The E cut's first segment from the axis: pixel row 400 - 355 = 45.
    EXPECT_GT(count_pixels(surface, window, 50, 44, 60, 50, e_plane_color), 0);
    EXPECT_GT(count_pixels(surface, window, 200, 60, 480, 80, h_plane_color), 50);  // H along -3 dB
}

// The SVG is the window's size, keeps its texts as text and draws the cuts.
TEST(RadiationPatternSvg, WritesTheSamePlot) {
    ScratchFolder folder{"vantorix-pattern-"};
    const std::string path = folder.file("pattern.svg");
    EXPECT_EQ(write_radiation_pattern_svg(radiation_pattern_picture(test_cuts(), "A & B <horn>"), path), "");
    const std::string svg = file_text(path);
    EXPECT_NE(svg.find("width=\"500px\" height=\"400px\""), std::string::npos);
    EXPECT_NE(svg.find(">A &amp; B &lt;horn&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">-10 dB</text>"), std::string::npos);
    EXPECT_NE(svg.find("rgb(200,0,0)\">E-plane</text>"), std::string::npos);
    EXPECT_NE(svg.find("rgb(78.431373%,0%,0%)"), std::string::npos);  // the E cut's stroke, red 200
    EXPECT_EQ(svg.rfind("</svg>"), svg.size() - 7);
    EXPECT_NE(write_radiation_pattern_svg({}, folder.file("no-such-folder/pattern.svg")), "");
}

// A horn of low gain whose cuts fall slowly pass where the legend stands
// for most horns (top right): the legend moves where no sample falls on
// its names.
TEST(RadiationPatternPicture, TheLegendStandsWhereNoCutPasses) {
    const struct {
        const char* what;
        double db_per_degree;
    } cases[] = {{"steep cuts", 1.0}, {"cuts through the top right", 1.0 / 6}, {"nearly flat cuts", 1.0 / 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PatternCuts cuts;
        cuts.step_deg = 0.5;
        for (int i = 0; i <= 180; ++i) {
            cuts.e_plane_db.push_back(-0.5 * i * c.db_per_degree);
            cuts.h_plane_db.push_back(-0.5 * i * c.db_per_degree * 1.2);
        }
        const PatternPicture picture = radiation_pattern_picture(cuts, "Pyramidal horn, 10 GHz");
        for (const char* name : {"E-plane", "H-plane"}) {
            const PlotLabel* l = label(picture, name);
            ASSERT_NE(l, nullptr);
            const float left = l->top_left.x - 34, right = l->top_left.x + 6 * 7, top = l->top_left.y,
                        bottom = top - 13;
            for (const PlotStroke* cut : {stroke_of_color(picture, e_plane_color, 2),
                                          stroke_of_color(picture, h_plane_color, 2)})
                for (const PlotPoint& p : cut->points)
                    EXPECT_FALSE(p.x >= left && p.x <= right && p.y <= top && p.y >= bottom)
                        << name << " crossed at " << p.x << ", " << p.y;
        }
    }
}

// The window's place on screens of several sizes: beside the templates when
// it fits, under the drawings on a tall screen, else inside the right edge.
TEST(RadiationPatternWindow, PlacedOnTheScreenItHas) {
    const struct {
        const char* what;
        std::optional<ScreenArea> screen;
        int x, y;
    } cases[] = {
        {"no display known", std::nullopt, 1140, 100},
        {"1920 x 1080", ScreenArea{0, 0, 1920, 1080}, 1140, 100},
        {"1640 x 520, just wide enough", ScreenArea{0, 0, 1640, 520}, 1140, 100},
        {"1280 x 1080: under the drawings", ScreenArea{0, 0, 1280, 1080}, 30, 640},
        {"1366 x 768: inside the right edge", ScreenArea{0, 0, 1366, 768}, 866, 100},
        {"a panel at the top", ScreenArea{0, 150, 1024, 618}, 524, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace place = pattern_window_place(c.screen);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
    }
}

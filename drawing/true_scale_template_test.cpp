#include "drawing/true_scale_template.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "design/cone_geometry.h"
#include "design/template_geometry.h"
#include "drawing/rectangular_drawings.h"
#include "test_support/horn_records.h"

namespace {

// A rectangular horn given in millimetres, with the pyramidal summary.
HornDesign pyramidal_horn(float A_mm, float B_mm, float a_mm, float b_mm, float e_mm, float h_mm) {
    HornDesign design = rectangular_horn(A_mm, B_mm, a_mm, b_mm, e_mm, h_mm);
    design.summary_line = "Optimum Gain Pyramidal";
    return design;
}

HornDesign cone(float L_mm, float theta_deg) {
    HornDesign design;
    design.cone_slant_length_m = store(Real(L_mm) / 1000);
    design.segment_angle_deg = theta_deg;
    design.summary_line = "Optimum Gain Conical";
    return design;
}

TEST(RectangularTrueScale, CornersAndPageOfTheHundredByEightyHorn) {
    // A 100, B 80, WG16, slants 150 and 140 mm: the window's sheet is
    // 160 x 175 with its 5 mm, so the extent is 154.8 x 170.4 mm.
    const HornDesign design = pyramidal_horn(100, 80, 22.86f, 10.16f, 150, 140);
    const HalfTemplateGeometry g = half_template_geometry(design);
    const TrueScaleDrawing d = rectangular_true_scale(design);
    ASSERT_EQ(d.corners.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.corners[i].x, 1000 * Real(g.corners[i].x_m));
        EXPECT_EQ(d.corners[i].y, 1000 * Real(g.corners[i].y_m));
    }
    EXPECT_EQ(d.extent_width_mm, 1000 * Real(g.sheet_width_m));
    EXPECT_EQ(d.extent_height_mm, 1000 * Real(g.sheet_height_m));
    EXPECT_EQ(d.page_width_mm, d.extent_width_mm + 30);
    EXPECT_EQ(d.page_height_mm, d.extent_height_mm + 30);
    // P0 sits 15 mm from the left edge and 15 mm above the bottom edge.
    const ScalePoint p0 = page_point(d, d.corners[0]);
    EXPECT_EQ(p0.x, 15);
    EXPECT_EQ(p0.y, d.page_height_mm - 15);
    // The seven edges of the two faces are the outline.
    int outline = 0;
    for (const ScaleLine& line : d.lines) outline += line.kind == ScaleLineKind::outline;
    EXPECT_EQ(outline, 7);
}

TEST(RectangularTrueScale, CornerLabelsAsTheLeadersWriteThem) {
    HornDesign design = pyramidal_horn(100, 80, 22.86f, 10.16f, 150, 140);
    const TrueScaleDrawing d = rectangular_true_scale(design);
    std::vector<std::string> texts;
    for (const ScaleText& t : d.texts) texts.push_back(t.text);
    for (const char* label : {"(0, 0)", "(0, 100)", "(150, 61.4)", "(150, 38.6)", "(38.1, 170.4)",
                              "(154.8, 70.4)", "154.9", "100.0", "80.0", "A =   22.9", "B =   10.2",
                              "Minimum sheet size  160  x   175", scale_bar_words})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST(RectangularTrueScale, CornerLabelsStayWhereTheStepsPutThem) {
    // Each corner's label sits at the first 0.2 mm step along the corner's
    // bisector where it fits inside its face: anchors as the plain stepped
    // search places them (it took 3 s for the kilometre-long face, which
    // is now solved rather than stepped). The narrow face of the long horn
    // is too narrow for its labels: they take the fallback beside the corner.
    const HornDesign worked = pyramidal_horn(100, 80, 22.86f, 10.16f, 150, 140);
    const HornDesign long_horn = rectangular_horn(17327.7f, 10.16f, 22.86f, 10.16f, 1e6f, 1e6f);
    struct Label {
        const HornDesign* horn;
        const char* text;
        Real x, y;  // mm, metal frame
        TextAnchor anchor;
    } labels[] = {
        {&worked, "(0, 0)", 4.166817869851L, 4.686290918848L, TextAnchor::middle},
        {&worked, "(0, 100)", 5.514906004214L, 92.200131156347L, TextAnchor::middle},
        {&worked, "(150, 61.4)", 142.729582952611L, 55.105040297760L, TextAnchor::middle},
        {&worked, "(150, 38.6)", 142.729582952611L, 43.519961192356L, TextAnchor::middle},
        {&worked, "(38.1, 170.4)", 40.413798394343L, 157.081610813332L, TextAnchor::middle},
        {&worked, "(154.8, 70.4)", 144.610461039431L, 67.782554830541L, TextAnchor::middle},
        {&long_horn, "(0, 0)", 4.224246946937L, 3.573455025730L, TextAnchor::middle},
        {&long_horn, "(0, 17327.7)", 8.026069199180L, 17318.916346705995L, TextAnchor::middle},
        {&long_horn, "(1000000, 8675.3)", 999988.495421430528L, 8663.186650552841L, TextAnchor::middle},
        {&long_horn, "(1000000, 8652.4)", 999988.495421430528L, 8663.138010702041L, TextAnchor::middle},
        {&long_horn, "(.1, 17337.9)", 1.287905296823L, 17334.785107421875L, TextAnchor::start},
        {&long_horn, "(1000000.1, 8685.4)", 999998.861035156250L, 8686.639109802246L, TextAnchor::end},
    };
    const TrueScaleDrawing worked_drawing = rectangular_true_scale(worked);
    const TrueScaleDrawing long_drawing = rectangular_true_scale(long_horn);
    for (const Label& label : labels) {
        SCOPED_TRACE(label.text);
        const TrueScaleDrawing& d = label.horn == &worked ? worked_drawing : long_drawing;
        auto found = std::find_if(d.texts.begin(), d.texts.end(),
                                  [&](const ScaleText& t) { return t.text == label.text; });
        ASSERT_NE(found, d.texts.end());
        EXPECT_EQ(found->anchor, label.anchor);
        EXPECT_NEAR(found->at.x, label.x, 1e-9);
        EXPECT_NEAR(found->at.y, label.y, 1e-9);
    }
}

TEST(TrueScaleLayout, EndsPromptlyWhateverTheSize) {
    // An H-plane sectoral horn of 41 dB at 10 GHz is 210 km long: its
    // labels once took a billion 0.2 mm steps each. Every layout now takes
    // milliseconds, whatever the size, undefined sizes included, and holds
    // only finite lines and texts.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float length_mm, mouth_mm;  // slant lengths and broad mouth; the cone's radius
    } cases[] = {
        {"1 km", 1e6f, 17327.7f},
        {"210 km", 2.10606e8f, 137638.7f},
        {"1e30 m", 1e33f, 1e31f},
        {"infinite", inf, inf},
        {"undefined", nan, nan},
    };
    using Clock = std::chrono::steady_clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HornDesign horn = rectangular_horn(c.mouth_mm, 10.16f, 22.86f, 10.16f, c.length_mm, c.length_mm);
        const Clock::time_point start = Clock::now();
        const TrueScaleDrawing rectangular = rectangular_true_scale(horn);
        const TrueScaleDrawing conical = conical_true_scale(cone(c.length_mm, 2.5f));
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
        for (const TrueScaleDrawing* d : {&rectangular, &conical}) {
            EXPECT_TRUE(std::isfinite(d->page_width_mm) && std::isfinite(d->page_height_mm));
            if (std::isfinite(c.length_mm)) {
                EXPECT_GE(std::max(d->page_width_mm, d->page_height_mm), c.length_mm);
            }
            for (const ScaleLine& line : d->lines)
                EXPECT_TRUE(std::isfinite(line.from.x + line.from.y + line.to.x + line.to.y));
            for (const ScaleText& t : d->texts) EXPECT_TRUE(std::isfinite(t.at.x + t.at.y)) << t.text;
        }
    }
}

TEST(RectangularTrueScale, ScaleBarIsOneHundredMillimetres) {
    const TrueScaleDrawing d = rectangular_true_scale(pyramidal_horn(100, 80, 22.86f, 10.16f, 150, 140));
    Real longest = 0;
    for (const ScaleLine& line : d.lines)
        if (line.kind == ScaleLineKind::scale_bar)
            longest = std::max(longest, std::hypot(line.to.x - line.from.x, line.to.y - line.from.y));
    EXPECT_EQ(longest, 100);
}

TEST(RectangularTrueScale, SmallTemplateGetsRoomForTheLegend) {
    // A 40 GHz horn on WG22 is some 20 mm across: the page widens for the
    // heading and grows to hold the 100 mm bar, the template staying at its
    // place 15 mm from the top-left corner.
    const TrueScaleDrawing d = rectangular_true_scale(pyramidal_horn(20, 15, 5.69f, 2.84f, 18, 19));
    EXPECT_LT(d.extent_width_mm + 30, d.page_width_mm);
    EXPECT_EQ(d.page_height_mm, 130);
    const ScalePoint p0 = page_point(d, d.corners[0]);
    EXPECT_EQ(p0.x, 15);
    EXPECT_EQ(p0.y, 15 + d.extent_height_mm);
    for (const ScaleText& t : d.texts) {
        const ScalePoint at = page_point(d, t.at);
        const Real width = text_width_mm(t.text, t.height_mm);
        SCOPED_TRACE(t.text);
        if (t.angle_deg == 0) {
            EXPECT_LE(at.x + (t.anchor == TextAnchor::start ? width : width / 2), d.page_width_mm);
        }
    }
}

TEST(RectangularTrueScale, UndefinedValuesDrawNoLineButAPage) {
    HornDesign design = pyramidal_horn(100, 80, 22.86f, 10.16f, 150, 140);
    design.e_flare_slant_m = NAN;
    const TrueScaleDrawing d = rectangular_true_scale(design);
    for (const ScaleLine& line : d.lines) {
        EXPECT_TRUE(std::isfinite(line.from.x) && std::isfinite(line.to.y));
    }
    EXPECT_TRUE(std::isfinite(d.page_width_mm));
    EXPECT_GE(d.page_height_mm, 130);
}

TEST(ConicalTrueScale, SectorCornersExtentAndClosedArc) {
    struct Case {
        float L_mm, theta_deg;
    } cases[] = {{193.8f, 122.6f}, {150, 180}, {120, 250.3f}, {80, 30.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theta_deg);
        const HornDesign design = cone(c.L_mm, c.theta_deg);
        const ConeTemplateGeometry g = cone_template_geometry(design);
        const TrueScaleDrawing d = conical_true_scale(design);
        const Real L = 1000 * Real(design.cone_slant_length_m);
        EXPECT_NEAR(d.extent_width_mm, 1000 * Real(g.sheet_width_m), 1e-4);
        EXPECT_NEAR(d.extent_height_mm, 1000 * Real(g.sheet_height_m), 1e-4);
        // The arc points come from the window's long double figures, the
        // sheet and chord from stored floats: they agree to micrometres.
        // The ends of the sector lie on the chord, L from the apex, and the
        // sector's angle between them is theta.
        ASSERT_EQ(d.corners.size(), 3u);
        const ScalePoint right = d.corners[1], left = d.corners[2];
        EXPECT_NEAR(right.x, 500 * Real(g.chord_m), 1e-4);
        EXPECT_NEAR(left.x, -500 * Real(g.chord_m), 1e-4);
        EXPECT_NEAR(right.y, Real(g.chord_height_world) * L / 250, 1e-4);
        EXPECT_NEAR(left.y, right.y, 1e-4);
        EXPECT_NEAR(std::hypot(left.x, left.y), L, 1e-6);
        const Real angle = std::atan2(left.y, left.x) - std::atan2(right.y, right.x);
        const Real degrees = std::fmod(angle * 180 / 3.14159265358979323846L + 360, 360);
        EXPECT_NEAR(degrees, c.theta_deg, 1e-3);
        // The outline is one closed path: apex, arc, apex.
        const auto& first = d.lines.front();
        EXPECT_EQ(first.from.x, 0);
        EXPECT_EQ(first.from.y, 0);
        Real end_x = 0, end_y = 0;
        for (std::size_t i = 0; i < d.lines.size() && d.lines[i].kind == ScaleLineKind::outline; ++i) {
            if (i > 0) {
                EXPECT_EQ(d.lines[i].from.x, end_x);
                EXPECT_EQ(d.lines[i].from.y, end_y);
            }
            end_x = d.lines[i].to.x;
            end_y = d.lines[i].to.y;
        }
        EXPECT_EQ(end_x, 0);
        EXPECT_EQ(end_y, 0);
    }
}

TEST(TileLayout, SheetsForPaperAndOverlap) {
    // A4 frames are 190 x 277 mm, steps 180 x 267; letter 195.9 x 259.4.
    struct Case {
        double width, height;
        Paper paper;
        int columns, rows;
    } cases[] = {
        {190, 277, Paper::a4, 1, 1},       // fits exactly
        {190.01, 277, Paper::a4, 2, 1},    // a hair too wide
        {370, 277, Paper::a4, 2, 1},       // two frames less one overlap
        {370.01, 544.01, Paper::a4, 3, 3},
        {977.9, 300, Paper::a4, 6, 2},
        {195.89, 259.39, Paper::letter, 1, 1},  // just inside (195.9 in double is above 195.9L)
        {200, 260, Paper::letter, 2, 2},
        {10, 10, Paper::letter, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " " + paper_name(c.paper));
        const TileLayout t = tile_layout(c.width, c.height, c.paper);
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.rows, c.rows);
        // Together the frames cover the drawing, and one sheet fewer would not.
        EXPECT_GE((t.columns - 1) * t.step_x_mm + t.frame_width_mm, c.width - 1e-9);
        EXPECT_GE((t.rows - 1) * t.step_y_mm + t.frame_height_mm, c.height - 1e-9);
        if (t.columns > 1) {
            EXPECT_LT((t.columns - 2) * t.step_x_mm + t.frame_width_mm, c.width);
        }
        if (t.rows > 1) {
            EXPECT_LT((t.rows - 2) * t.step_y_mm + t.frame_height_mm, c.height);
        }
        EXPECT_EQ(t.frame_width_mm - t.step_x_mm, 10);
    }
}

}  // namespace

#include "workshop/sheet_tiling.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// The half templates as the true-scale page draws them (page frame, mm:
// y down from the top-left corner, the extent 15 mm in from the top and
// left edges): the broad face P0 P1 P2 P3 and the narrow face P1 P4 P5 P2,
// and the page's size.
struct SavedPage {
    long double width_mm, height_mm;
    std::vector<FlatPolygon> faces;
};

// 10.368 GHz, 20 dB pyramidal on WG16: minimum sheet 167 x 217 mm.
const SavedPage pyramidal_10368{
    192.4459L, 242.1378L,
    {{{15, 227.1367L}, {15, 97.6289L}, {171.6758L, 150.9531L}, {171.6758L, 173.8125L}},
     {{15, 97.6289L}, {72.0391L, 15}, {177.4453L, 142.5898L}, {171.6758L, 150.9531L}}}};

// 2.45 GHz, 15 dB pyramidal on WG6.
const SavedPage pyramidal_2450{
    246.3232L, 469.6319L,
    {{{15, 454.6328L}, {15, 138.7461L}, {185.0430L, 242.0781L}, {185.0430L, 351.3008L}},
     {{15, 138.7461L}, {212.5625L, 15}, {231.3242L, 213.0898L}, {185.0430L, 242.0781L}}}};

}  // namespace

// A4 frames: 190 x 277 mm portrait, steps 180 x 267 (10 mm overlap).
//
// 10.368 GHz: the page, 192.45 x 242.14 mm, is 2.45 mm too wide for one
// frame, so portrait has two columns; the second begins at x = 180 and the
// outline ends at x = 177.45: it is left out, one sheet. Landscape (277 x 190)
// needs two rows, and the broad face reaches y = 227.1 in the second (from
// y = 180): two sheets. Portrait, one sheet. The outline alone (the
// minimum sheet, 167 x 217) fits one portrait frame outright.
TEST(SheetTiling, Pyramidal10368MHzTakesOneA4Sheet) {
    const SavedPage& page = pyramidal_10368;
    const SheetTiling portrait = tile_in_orientation(page.width_mm, page.height_mm, page.faces, a4_paper,
                                                     PaperOrientation::portrait);
    EXPECT_EQ(portrait.columns, 2);
    EXPECT_EQ(portrait.rows, 1);
    ASSERT_EQ(portrait.sheets.size(), 1u);
    EXPECT_EQ(portrait.sheets[0].column, 0);
    const SheetTiling landscape = tile_in_orientation(page.width_mm, page.height_mm, page.faces, a4_paper,
                                                      PaperOrientation::landscape);
    EXPECT_EQ(landscape.sheets.size(), 2u);
    const SheetTiling best = tile_drawing(page.width_mm, page.height_mm, page.faces, a4_paper);
    EXPECT_EQ(best.orientation, PaperOrientation::portrait);
    EXPECT_EQ(best.sheets.size(), 1u);
    EXPECT_EQ(tile_drawing(167, 217, {}, a4_paper).sheets.size(), 1u);
}

// 2.45 GHz, 15 dB: the page is 246.32 x 469.63 mm.
//   portrait:  columns 1 + ceil((246.32 - 190) / 180) = 2,
//              rows    1 + ceil((469.63 - 277) / 267) = 2: 4 sheets, each
//              holding part of the outline (the narrow face's P5 at x 231 in
//              the top right one, P2 P3 at x 185 in the bottom right one);
//   landscape: frame 277 x 190, steps 267 x 180: one column (246.32 <= 277),
//              rows 1 + ceil((469.63 - 190) / 180) = 1 + ceil(1.553) = 3,
//              the outline in all (y 15 to 454.6): 3 sheets.
// Letter (frames 195.9 x 259.4, steps 185.9 x 249.4): portrait 2 x 2, but
// the bottom-right frame (x from 185.9, y from 249.4) holds nothing: P2 P3
// lies at x 185.04 and the narrow face above y 242.1; 3 sheets. Landscape
// 1 x (1 + ceil((469.63 - 195.9) / 185.9)) = 3. A tie: portrait.
TEST(SheetTiling, Pyramidal2450MHzTakesThreeSheets) {
    const SavedPage& page = pyramidal_2450;
    const SheetTiling portrait = tile_in_orientation(page.width_mm, page.height_mm, page.faces, a4_paper,
                                                     PaperOrientation::portrait);
    EXPECT_EQ(portrait.columns * portrait.rows, 4);
    EXPECT_EQ(portrait.sheets.size(), 4u);
    const SheetTiling a4 = tile_drawing(page.width_mm, page.height_mm, page.faces, a4_paper);
    EXPECT_EQ(a4.orientation, PaperOrientation::landscape);
    EXPECT_EQ(a4.paper_width_mm, 297);
    EXPECT_EQ(a4.columns, 1);
    EXPECT_EQ(a4.rows, 3);
    ASSERT_EQ(a4.sheets.size(), 3u);
    EXPECT_EQ(a4.sheets[2].number, 3);
    EXPECT_EQ(a4.sheets[2].row, 2);
    // The grid, 3 x 180 + 10 = 550 mm over 469.63, moves back within its
    // slack; its frames still cover the extent, one step apart.
    EXPECT_LE(a4.sheets[0].frame.y_min_mm, 0);
    EXPECT_GE(a4.sheets[2].frame.y_max_mm, page.height_mm);
    EXPECT_NEAR(double(a4.sheets[1].frame.y_min_mm - a4.sheets[0].frame.y_min_mm), 180, 1e-9);
    EXPECT_NEAR(double(a4.sheets[1].frame.y_max_mm - a4.sheets[1].frame.y_min_mm), 190, 1e-9);

    const SheetTiling letter = tile_drawing(page.width_mm, page.height_mm, page.faces, letter_paper);
    EXPECT_EQ(letter.orientation, PaperOrientation::portrait);
    EXPECT_EQ(letter.columns * letter.rows, 4);
    ASSERT_EQ(letter.sheets.size(), 3u);
    EXPECT_EQ(letter.sheets[2].row, 1);
    EXPECT_EQ(letter.sheets[2].column, 0);
    EXPECT_EQ(tile_in_orientation(page.width_mm, page.height_mm, page.faces, letter_paper,
                                  PaperOrientation::landscape).sheets.size(), 3u);
}

// An L-shaped outline over a 300 x 400 mm extent: the stem x 0..100, the
// foot y 300..400. Portrait A4 makes 2 x 2 frames; the top-right one
// (x 180..370, y 0..277) holds nothing of the L and is left out, the others
// numbered 1 to 3 row by row. Landscape makes 2 x 3; moved back within its
// slack, two of its right column's frames miss the L: 4. Portrait wins.
TEST(SheetTiling, EmptyCornerSheetLeftOut) {
    const std::vector<FlatPolygon> l_shape{{{0, 0}, {100, 0}, {100, 300}, {300, 300}, {300, 400}, {0, 400}}};
    const SheetTiling t = tile_drawing(300, 400, l_shape, a4_paper);
    EXPECT_EQ(t.orientation, PaperOrientation::portrait);
    EXPECT_EQ(t.columns * t.rows, 4);
    ASSERT_EQ(t.sheets.size(), 3u);
    const int expected[3][3] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};  // number, row, column
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.sheets[k].number, expected[k][0]);
        EXPECT_EQ(t.sheets[k].row, expected[k][1]);
        EXPECT_EQ(t.sheets[k].column, expected[k][2]);
    }
    EXPECT_EQ(tile_in_orientation(300, 400, l_shape, a4_paper, PaperOrientation::landscape).sheets.size(), 4u);
    // Without an outline every sheet counts.
    EXPECT_EQ(tile_drawing(300, 400, {}, a4_paper).sheets.size(), 4u);
    // An outline that only touches a frame's edge does not keep it: a box
    // ending exactly where the second column's frame begins.
    const std::vector<FlatPolygon> box{{{0, 0}, {180, 0}, {180, 100}, {0, 100}}};
    EXPECT_EQ(tile_in_orientation(200, 100, box, a4_paper, PaperOrientation::portrait).sheets.size(), 1u);
    // A piece over 3 x 3 portrait frames: the middle one lies wholly inside
    // it, no edge on it, and prints nothing: 8 sheets.
    const std::vector<FlatPolygon> big{{{0, 0}, {550, 0}, {550, 800}, {0, 800}}};
    const SheetTiling framed = tile_in_orientation(550, 800, big, a4_paper, PaperOrientation::portrait);
    EXPECT_EQ(framed.columns * framed.rows, 9);
    EXPECT_EQ(framed.sheets.size(), 8u);
    for (const PrintedSheet& sheet : framed.sheets) EXPECT_FALSE(sheet.row == 1 && sheet.column == 1);
}

// A corner that reaches 0.74 mm into a third column (370.74 mm over frames
// of 190, steps of 180) is not left alone on its sheet: the grid moves back
// so that every kept sheet holds a useful part of the piece.
TEST(SheetTiling, NoSheetHoldsOnlyASliver) {
    const std::vector<FlatPolygon> wedge{{{0, 0}, {370.74L, 50}, {0, 100}}};
    const SheetTiling t = tile_in_orientation(370.74L, 100, wedge, a4_paper, PaperOrientation::portrait);
    ASSERT_EQ(t.columns, 3);
    ASSERT_EQ(t.sheets.size(), 3u);
    for (const PrintedSheet& sheet : t.sheets) {
        SCOPED_TRACE(sheet.number);
        EXPECT_GT(std::fabs(signed_area_mm2(polygon_in_box(wedge[0], sheet.frame))), 500);
    }
    EXPECT_LE(t.sheets.front().frame.x_min_mm, 0);
    EXPECT_GE(t.sheets.back().frame.x_max_mm, 370.74L);
}

// The crosses lie only on strips two kept sheets share: of the L's three
// portrait sheets (rows and columns (0, 0), (1, 0), (1, 1)), the first has
// them on its foot only, not on its right edge, which faces the empty
// corner; the last on its left edge only. Both sheets of a strip put them
// at the same places.
TEST(SheetTiling, CrossesOnlyWhereTwoSheetsMeet) {
    const std::vector<FlatPolygon> l_shape{{{0, 0}, {100, 0}, {100, 300}, {300, 300}, {300, 400}, {0, 400}}};
    const SheetTiling t = tile_in_orientation(300, 400, l_shape, a4_paper, PaperOrientation::portrait);
    ASSERT_EQ(t.sheets.size(), 3u);
    auto crosses = [&](int k) { return registration_crosses(t, t.sheets[k]); };
    const FlatBox top = t.sheets[0].frame, foot = t.sheets[2].frame;
    for (const FlatPoint& p : crosses(0)) EXPECT_NEAR(double(p.y_mm), double(top.y_max_mm - 5), 1e-9);
    for (const FlatPoint& p : crosses(2)) EXPECT_NEAR(double(p.x_mm), double(foot.x_min_mm + 5), 1e-9);
    EXPECT_EQ(crosses(0).size(), 4u);  // every 50 mm over the 190 mm edge from 25 mm in
    EXPECT_EQ(crosses(2).size(), 5u);  // and over the 277 mm edge
    std::vector<FlatPoint> middle = crosses(1);  // the bottom-left sheet: both strips
    EXPECT_EQ(middle.size(), 9u);
    for (const FlatPoint& p : crosses(0))
        EXPECT_TRUE(std::any_of(middle.begin(), middle.end(), [&](const FlatPoint& q) {
            return std::fabs(double(p.x_mm - q.x_mm)) < 1e-9 && std::fabs(double(p.y_mm - q.y_mm)) < 1e-9;
        }));
}

// A degenerate extent neither hangs nor lists a million sheets.
TEST(SheetTiling, DegenerateExtent) {
    const SheetTiling t = tile_in_orientation(1e12L, 1e12L, {}, a4_paper, PaperOrientation::portrait);
    EXPECT_EQ(t.columns, 1000000);
    EXPECT_TRUE(t.sheets.empty());
    EXPECT_EQ(tile_drawing(0, 0, {}, a4_paper).sheets.size(), 1u);
}

// A cross on a cut line would be cut away with the piece: a piece whose
// edge runs through one of the L's crosses (on the strip the top sheet
// shares with the one below) moves that cross along the strip to 4 mm or
// more from every edge, and both sheets of the strip find it at the same
// place.
TEST(SheetTiling, CrossesKeepOffTheCutLines) {
    const std::vector<FlatPolygon> l_shape{{{0, 0}, {100, 0}, {100, 300}, {300, 300}, {300, 400}, {0, 400}}};
    const SheetTiling t = tile_in_orientation(300, 400, l_shape, a4_paper, PaperOrientation::portrait);
    ASSERT_EQ(t.sheets.size(), 3u);
    const std::vector<FlatPoint> plain = registration_crosses(t, t.sheets[0]);
    ASSERT_FALSE(plain.empty());
    const FlatPoint c = plain.front();
    // A piece whose left edge runs through that cross, across the strip.
    std::vector<FlatPolygon> pieces = l_shape;
    pieces.push_back({{c.x_mm, c.y_mm - 30}, {c.x_mm + 12, c.y_mm - 30}, {c.x_mm + 12, c.y_mm + 30}, {c.x_mm, c.y_mm + 30}});
    auto edge_distance = [&](const FlatPoint& p) {
        long double nearest = INFINITY;
        for (const FlatPolygon& o : pieces)
            for (std::size_t i = 0; i < o.size(); ++i) {
                const FlatPoint a = o[i], b = o[(i + 1) % o.size()];
                const long double dx = b.x_mm - a.x_mm, dy = b.y_mm - a.y_mm;
                const long double u =
                    std::clamp(((p.x_mm - a.x_mm) * dx + (p.y_mm - a.y_mm) * dy) / (dx * dx + dy * dy), 0.0L, 1.0L);
                nearest = std::min(nearest, std::hypot(p.x_mm - a.x_mm - u * dx, p.y_mm - a.y_mm - u * dy));
            }
        return nearest;
    };
    const std::vector<FlatPoint> top = registration_crosses(t, t.sheets[0], sheet_overlap_mm, pieces);
    const std::vector<FlatPoint> below = registration_crosses(t, t.sheets[1], sheet_overlap_mm, pieces);
    EXPECT_EQ(top.size(), plain.size());  // moved, not lost
    for (const FlatPoint& p : top) {
        EXPECT_GE(double(edge_distance(p)), 4.0) << p.x_mm << ", " << p.y_mm;
        EXPECT_TRUE(std::any_of(below.begin(), below.end(), [&](const FlatPoint& q) {
            return std::fabs(double(p.x_mm - q.x_mm)) < 1e-9 && std::fabs(double(p.y_mm - q.y_mm)) < 1e-9;
        }));
    }
}

#include "workshop/tabs.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void expect_polygon(const FlatPolygon& actual, const FlatPolygon& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(actual[k].x_mm, expected[k].x_mm, 1e-12L);
        EXPECT_NEAR(actual[k].y_mm, expected[k].y_mm, 1e-12L);
    }
}

}  // namespace

// A 100 mm edge along x with a 5 mm tab: the outer edge runs 5 mm in from
// each end, so each end is cut at 45 degrees; left of travel is +y.
TEST(TabOutline, TrapezoidWith45DegreeEnds) {
    expect_polygon(tab_outline({0, 0}, {100, 0}, 5, EdgeSide::left), {{0, 0}, {100, 0}, {95, 5}, {5, 5}});
    expect_polygon(tab_outline({0, 0}, {100, 0}, 5, EdgeSide::right), {{0, 0}, {100, 0}, {95, -5}, {5, -5}});
    // A slanted edge: the same shape turned; the ends stay at 45 degrees.
    const FlatPolygon t = tab_outline({10, 10}, {40, 50}, 4, EdgeSide::left);
    ASSERT_EQ(t.size(), 4u);
    const FlatPoint edge = unit_vector(t[1] - t[0]), end = unit_vector(t[3] - t[0]);
    EXPECT_NEAR(edge.x_mm * end.x_mm + edge.y_mm * end.y_mm, std::sqrt(0.5L), 1e-12L);
    EXPECT_GT(cross(edge, end), 0);  // on the left
    EXPECT_NEAR(distance_mm(t[2], t[3]), 50 - 8, 1e-12L);
}

// An edge up to twice the width long leaves a triangle half its length
// deep; no width or no edge leaves no tab.
TEST(TabOutline, ShortEdgesAndNoTab) {
    expect_polygon(tab_outline({0, 0}, {6, 0}, 5, EdgeSide::left), {{0, 0}, {6, 0}, {3, 3}});
    expect_polygon(tab_outline({0, 0}, {10, 0}, 5, EdgeSide::left), {{0, 0}, {10, 0}, {5, 5}});
    expect_polygon(tab_outline({0, 0}, {10, 0}, 0, EdgeSide::left), {{0, 0}, {10, 0}});
    expect_polygon(tab_outline({3, 3}, {3, 3}, 5, EdgeSide::left), {{3, 3}, {3, 3}});
}

TEST(TabOutline, SideAwayFromThePiece) {
    EXPECT_EQ(side_away_from({0, 0}, {10, 0}, {5, 5}), EdgeSide::right);
    EXPECT_EQ(side_away_from({0, 0}, {10, 0}, {5, -5}), EdgeSide::left);
}

// The tab goes outside the outline whichever way the outline runs: a
// 10 mm square with a 2 mm tab on its bottom edge grows by the trapezoid,
// (10 + 6) / 2 x 2 = 16 mm^2.
TEST(OutlineWithTab, OutsideForBothOrientations) {
    const FlatPolygon ccw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const FlatPolygon with_tab = outline_with_tab(ccw, 0, 2);
    expect_polygon(with_tab, {{0, 0}, {2, -2}, {8, -2}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_NEAR(signed_area_mm2(with_tab), 116, 1e-12L);

    const FlatPolygon cw{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const FlatPolygon cw_tab = outline_with_tab(cw, 3, 2);  // the edge (10, 0) -> (0, 0)
    expect_polygon(cw_tab, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {8, -2}, {2, -2}});
    EXPECT_NEAR(signed_area_mm2(cw_tab), -116, 1e-12L);
}

#include "workshop/plane_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(PlaneGeometry, LinesAndSegments) {
    const auto x = line_intersection({0, 0}, {2, 2}, {0, 2}, {2, 0});
    ASSERT_TRUE(x.has_value());
    EXPECT_NEAR(x->x_mm, 1, 1e-15L);
    EXPECT_NEAR(x->y_mm, 1, 1e-15L);
    EXPECT_FALSE(line_intersection({0, 0}, {1, 0}, {0, 1}, {5, 1}).has_value());  // parallel
    EXPECT_FALSE(line_intersection({0, 0}, {0, 0}, {0, 1}, {5, 1}).has_value());  // a point

    EXPECT_TRUE(segments_meet({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(segments_meet({0, 0}, {2, 0}, {2, 0}, {3, 5}));   // end on end
    EXPECT_TRUE(segments_meet({0, 0}, {4, 0}, {1, 0}, {2, 0}));   // overlapping in line
    EXPECT_FALSE(segments_meet({0, 0}, {1, 0}, {2, 0}, {3, 0}));  // in line, apart
    EXPECT_FALSE(segments_meet({0, 0}, {1, 1}, {0, 2}, {0.9L, 1.1L}));
}

// Only the open interior counts: a segment along a box's edge, or ending on
// it, does not enter.
TEST(PlaneGeometry, SegmentEntersBox) {
    const FlatBox box{0, 0, 10, 5};
    EXPECT_TRUE(segment_enters_box({-5, 2}, {15, 2}, box));   // through
    EXPECT_TRUE(segment_enters_box({5, 2}, {6, 3}, box));     // inside
    EXPECT_TRUE(segment_enters_box({-1, -1}, {11, 6}, box));  // the diagonal
    EXPECT_FALSE(segment_enters_box({-5, 5}, {15, 5}, box));  // along the top edge
    EXPECT_FALSE(segment_enters_box({-5, 2}, {0, 2}, box));   // ending on it
    EXPECT_FALSE(segment_enters_box({-5, 2}, {-1, 8}, box));
    EXPECT_FALSE(segment_enters_box({11, -1}, {14, 3}, box));
}

TEST(PlaneGeometry, BoxesAndAreas) {
    EXPECT_TRUE(boxes_overlap({0, 0, 2, 2}, {1, 1, 3, 3}));
    EXPECT_FALSE(boxes_overlap({0, 0, 2, 2}, {2, 0, 3, 2}));  // sharing an edge
    const FlatPoint n = nearest_box_point({0, 0, 2, 2}, {5, -1});
    EXPECT_EQ(n.x_mm, 2);
    EXPECT_EQ(n.y_mm, 0);
    EXPECT_EQ(signed_area_mm2({{0, 0}, {4, 0}, {4, 3}}), 6);
    EXPECT_EQ(signed_area_mm2({{0, 0}, {4, 3}, {4, 0}}), -6);
}

// Clipping keeps the area inside the box, for a convex and a concave
// polygon; nothing is left of a polygon outside.
TEST(PlaneGeometry, PolygonInBox) {
    const FlatBox box{0, 0, 10, 10};
    // The triangle x + y < 15 covers the box but its corner beyond the
    // line, a triangle of legs 5: 100 - 12.5.
    const FlatPolygon triangle{{0, 0}, {15, 0}, {0, 15}};
    EXPECT_NEAR(std::fabs(signed_area_mm2(polygon_in_box(triangle, box))), 87.5L, 1e-12L);
    const FlatPolygon u{{-5, -5}, {3, -5}, {3, 20}, {6, 20}, {6, -5}, {15, -5}, {15, 20}, {-5, 20}};
    // The U's arms cover the box less the slot 3 < x < 6: 100 - 30.
    EXPECT_NEAR(std::fabs(signed_area_mm2(polygon_in_box(u, box))), 70, 1e-12L);
    EXPECT_EQ(signed_area_mm2(polygon_in_box({{20, 20}, {30, 20}, {30, 30}}, box)), 0);
}

#pragma once
// Points, polygons and boxes in the plane of a flat sheet or a page, in
// millimetres, and the few tests the workshop computations need on them.
// The functions do not care which way y points; where a side or an
// orientation is named, it is that of a frame with x to the right and y up
// (counter-clockwise = to the left of travel).

#include <optional>
#include <vector>

struct FlatPoint {
    long double x_mm = 0;
    long double y_mm = 0;
};

// A closed polygon: the last corner joins the first.
using FlatPolygon = std::vector<FlatPoint>;

struct FlatSegment {
    FlatPoint from, to;
};

// An axis-parallel box.
struct FlatBox {
    long double x_min_mm = 0, y_min_mm = 0;
    long double x_max_mm = 0, y_max_mm = 0;
};

FlatPoint operator+(FlatPoint p, FlatPoint q);
FlatPoint operator-(FlatPoint p, FlatPoint q);
FlatPoint operator*(long double s, FlatPoint p);

long double distance_mm(FlatPoint p, FlatPoint q);

// The unit vector along v; (0, 0) for a zero or non-finite length.
FlatPoint unit_vector(FlatPoint v);

// v turned a quarter turn counter-clockwise: (-y, x).
FlatPoint left_normal(FlatPoint v);

// The z component of the cross product of u and v.
long double cross(FlatPoint u, FlatPoint v);

// The signed area (shoelace formula), positive for a
// counter-clockwise polygon in an x-right, y-up frame; mm^2.
long double signed_area_mm2(const FlatPolygon& polygon);

// Where the line through p1, p2 meets the line through q1, q2; none when
// they are parallel (or a line is a point).
std::optional<FlatPoint> line_intersection(FlatPoint p1, FlatPoint p2, FlatPoint q1, FlatPoint q2);

// Whether the closed segments p1 p2 and q1 q2 have a point in common.
bool segments_meet(FlatPoint p1, FlatPoint p2, FlatPoint q1, FlatPoint q2);

// The box grown by margin on every side (shrunk for a negative margin).
FlatBox grown_box(FlatBox box, long double margin_mm);

// Whether two boxes share more than an edge: overlapping interiors.
bool boxes_overlap(FlatBox a, FlatBox b);

// Whether the closed segment meets the open interior of the box.
bool segment_enters_box(FlatPoint from, FlatPoint to, FlatBox box);

// The point of the box nearest to p (p itself when inside).
FlatPoint nearest_box_point(FlatBox box, FlatPoint p);

// The part of the polygon inside the box (Sutherland-Hodgman clipping
// against the box's four sides). For a concave polygon the result may run
// along the box's edges between its pieces, which leaves its area right.
FlatPolygon polygon_in_box(const FlatPolygon& polygon, FlatBox box);

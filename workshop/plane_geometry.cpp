#include "workshop/plane_geometry.h"

#include <algorithm>
#include <cmath>

FlatPoint operator+(FlatPoint p, FlatPoint q) { return {p.x_mm + q.x_mm, p.y_mm + q.y_mm}; }
FlatPoint operator-(FlatPoint p, FlatPoint q) { return {p.x_mm - q.x_mm, p.y_mm - q.y_mm}; }
FlatPoint operator*(long double s, FlatPoint p) { return {s * p.x_mm, s * p.y_mm}; }

long double distance_mm(FlatPoint p, FlatPoint q) { return std::hypot(q.x_mm - p.x_mm, q.y_mm - p.y_mm); }

FlatPoint unit_vector(FlatPoint v) {
    const long double length = std::hypot(v.x_mm, v.y_mm);
    if (!(length > 0) || !std::isfinite(length)) return {0, 0};
    return {v.x_mm / length, v.y_mm / length};
}

FlatPoint left_normal(FlatPoint v) { return {-v.y_mm, v.x_mm}; }

long double cross(FlatPoint u, FlatPoint v) { return u.x_mm * v.y_mm - u.y_mm * v.x_mm; }

long double signed_area_mm2(const FlatPolygon& polygon) {
    long double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        twice += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return twice / 2;
}

std::optional<FlatPoint> line_intersection(FlatPoint p1, FlatPoint p2, FlatPoint q1, FlatPoint q2) {
    const FlatPoint u = p2 - p1, v = q2 - q1;
    const long double denominator = cross(u, v);
    // Parallel within the rounding of the products: no single crossing.
    const long double scale = std::hypot(u.x_mm, u.y_mm) * std::hypot(v.x_mm, v.y_mm);
    if (!(std::fabs(denominator) > 1e-15L * scale)) return std::nullopt;
    const long double s = cross(q1 - p1, v) / denominator;
    return p1 + s * u;
}

namespace {

// The sign of the turn from p to q to r: 1 left, -1 right, 0 in line.
int turn(FlatPoint p, FlatPoint q, FlatPoint r) {
    const long double c = cross(q - p, r - p);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// For r in line with p and q: whether it lies within their box.
bool within(FlatPoint p, FlatPoint q, FlatPoint r) {
    return std::min(p.x_mm, q.x_mm) <= r.x_mm && r.x_mm <= std::max(p.x_mm, q.x_mm) &&
           std::min(p.y_mm, q.y_mm) <= r.y_mm && r.y_mm <= std::max(p.y_mm, q.y_mm);
}

}  // namespace

bool segments_meet(FlatPoint p1, FlatPoint p2, FlatPoint q1, FlatPoint q2) {
    const int d1 = turn(q1, q2, p1), d2 = turn(q1, q2, p2);
    const int d3 = turn(p1, p2, q1), d4 = turn(p1, p2, q2);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && within(q1, q2, p1)) || (d2 == 0 && within(q1, q2, p2)) ||
           (d3 == 0 && within(p1, p2, q1)) || (d4 == 0 && within(p1, p2, q2));
}

FlatBox grown_box(FlatBox box, long double margin_mm) {
    return {box.x_min_mm - margin_mm, box.y_min_mm - margin_mm, box.x_max_mm + margin_mm,
            box.y_max_mm + margin_mm};
}

bool boxes_overlap(FlatBox a, FlatBox b) {
    return a.x_min_mm < b.x_max_mm && b.x_min_mm < a.x_max_mm && a.y_min_mm < b.y_max_mm &&
           b.y_min_mm < a.y_max_mm;
}

bool segment_enters_box(FlatPoint from, FlatPoint to, FlatBox box) {
    // Liang-Barsky: the parameter range of the segment inside each slab,
    // narrowed slab by slab; strict inequalities keep to the open interior.
    long double t0 = 0, t1 = 1;
    const long double d[2] = {to.x_mm - from.x_mm, to.y_mm - from.y_mm};
    const long double start[2] = {from.x_mm, from.y_mm};
    const long double low[2] = {box.x_min_mm, box.y_min_mm};
    const long double high[2] = {box.x_max_mm, box.y_max_mm};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (!(start[axis] > low[axis] && start[axis] < high[axis])) return false;
            continue;
        }
        long double a = (low[axis] - start[axis]) / d[axis];
        long double b = (high[axis] - start[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (!(t0 < t1)) return false;
    }
    return true;
}

FlatPoint nearest_box_point(FlatBox box, FlatPoint p) {
    return {std::clamp(p.x_mm, box.x_min_mm, box.x_max_mm), std::clamp(p.y_mm, box.y_min_mm, box.y_max_mm)};
}

FlatPolygon polygon_in_box(const FlatPolygon& polygon, FlatBox box) {
    // One pass per side: keep what lies on the inner side of it, adding the
    // crossing point wherever an edge passes the side.
    FlatPolygon current = polygon;
    for (int side = 0; side < 4 && !current.empty(); ++side) {
        auto inside = [&](FlatPoint p) {
            switch (side) {
                case 0: return p.x_mm >= box.x_min_mm;
                case 1: return p.x_mm <= box.x_max_mm;
                case 2: return p.y_mm >= box.y_min_mm;
                default: return p.y_mm <= box.y_max_mm;
            }
        };
        auto crossing = [&](FlatPoint p, FlatPoint q) {
            const bool vertical_side = side < 2;
            const long double edge = side == 0 ? box.x_min_mm
                                   : side == 1 ? box.x_max_mm
                                   : side == 2 ? box.y_min_mm
                                               : box.y_max_mm;
            const long double s = vertical_side ? (edge - p.x_mm) / (q.x_mm - p.x_mm)
                                                : (edge - p.y_mm) / (q.y_mm - p.y_mm);
            FlatPoint c = p + s * (q - p);
            (vertical_side ? c.x_mm : c.y_mm) = edge;
            return c;
        };
        FlatPolygon kept;
        for (std::size_t i = 0; i < current.size(); ++i) {
            const FlatPoint p = current[i], q = current[(i + 1) % current.size()];
            const bool p_in = inside(p), q_in = inside(q);
            if (p_in) kept.push_back(p);
            if (p_in != q_in) kept.push_back(crossing(p, q));
        }
        current = std::move(kept);
    }
    return current;
}

#include "design/cone_geometry.h"

#include <cmath>

ConeTemplateGeometry cone_template_geometry(const HornDesign& design) {
    const Real L = design.cone_slant_length_m;
    const Real theta = design.segment_angle_deg;
    ConeTemplateGeometry g;
    g.cutting_radius_m = design.cone_slant_length_m;
    g.segment_angle_deg = design.segment_angle_deg;
    g.cutout_angle_deg = store(360 - theta);
    g.end_angle = store(Real(pi) / 180 * (90 - theta / 2));
    g.end_angle_deg = store(90 - theta / 2);
    const Real a = g.end_angle;
    g.half_chord_world = store(250 * std::cos(a));
    g.chord_height_world = store(250 * std::sin(a));
    g.chord_m = store(2 * L * std::cos(a));
    const bool beyond_half_circle = design.segment_angle_deg > 180;
    g.sheet_width_m = store(beyond_half_circle ? 2 * L : 2 * L * std::cos(a));
    g.sheet_height_m = store(beyond_half_circle ? L * (std::fabs(std::sin(a)) + 1) : L);
    return g;
}

Real cone_chord_label_mm(const HornDesign& design, const ConeTemplateGeometry& geometry) {
    return 2000 * Real(design.cone_slant_length_m) * std::cos(Real(geometry.end_angle));
}

Real cone_sheet_width_label_mm(const HornDesign& design, const ConeTemplateGeometry& geometry) {
    // Beyond a half circle the sector reaches the cutting radius on both
    // sides of the apex: the sheet is as wide as the full circle.
    if (design.segment_angle_deg > 180) return 2000 * Real(design.cone_slant_length_m) + 5;
    return cone_chord_label_mm(design, geometry) + 5;
}

Real cone_sheet_height_label_mm(const HornDesign& design, const ConeTemplateGeometry& geometry) {
    // Up to a half circle the sector spans from the apex to the top of the
    // arc; beyond it, its ends lie L |sin a| below the apex as well.
    const Real L = design.cone_slant_length_m;
    float height_mm = store(1000 * L);
    if (design.segment_angle_deg > 180)
        height_mm = store(1000 * L * (std::fabs(std::sin(Real(geometry.end_angle))) + 1));
    return Real(height_mm) + 5;
}

float next_arc_step(float t_deg) {
    // A float plus 0.5 is exact in long double below 2^62 and leaves t
    // unchanged above, so the single-precision sum is the stored sum.
    return t_deg + 0.5f;
}

ConeArc cone_arc(const HornDesign& design) {
    const Real theta = design.segment_angle_deg;
    ConeArc arc;
    arc.first_deg = store(90 - theta / 2);
    arc.end_deg = store(90 + theta / 2);
    arc.last_deg = arc.first_deg;
    // Each step either raises t or leaves it where it is for good (from
    // |t| of about 2^23 up, where 0.5 is half a unit or less of the last
    // place). Raising, t reaches 2^23 after at most some 5 * 10^7 steps,
    // so the scan is bounded; a t that stays put ends it at once.
    float t = arc.first_deg;
    while (t <= arc.end_deg) {
        ++arc.loop_points;
        if (arc.drawn_points < arc_points_per_turn) ++arc.drawn_points;
        arc.last_deg = t;
        const float next = next_arc_step(t);
        if (next == t) {
            arc.loop_ends = false;
            // The repeated point draws nothing new: the closing edge starts
            // from the last point drawn.
            break;
        }
        t = next;
    }
    if (!arc.loop_ends && arc.loop_points > arc.drawn_points) {
        float last_drawn = arc.first_deg;
        for (int k = 1; k < arc.drawn_points; ++k) last_drawn = next_arc_step(last_drawn);
        arc.last_deg = last_drawn;
    }
    return arc;
}

ConeWorldPoint cone_arc_point(float t_deg) {
    const Real t = Real(pi) / 180 * t_deg;
    return {250 + 250 * std::cos(t), 250 + 250 * std::sin(t)};
}

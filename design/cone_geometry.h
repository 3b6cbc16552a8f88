#pragma once
// The flat development of a conical horn: the sector of radius L (the
// cutting radius, the cone's slant length) and angle theta (the segment
// angle), symmetric about the upward vertical through the apex. Plain
// numbers only, so that the figure can be tested without pictures and
// written to other formats at true scale.
//
// In the template window the apex is at (250, 250) and L is drawn as 250
// world units; the sector runs counter-clockwise from the end angle a to
// 180 degrees - a, and its arc is drawn in half-degree steps of t from
// 90 - theta/2 while t does not pass 90 + theta/2.

#include "core/arithmetic.h"
#include "core/horn_design.h"

struct ConeTemplateGeometry {
    float cutting_radius_m = 0;     // L
    float segment_angle_deg = 0;    // theta
    float cutout_angle_deg = 0;     // 360 - theta
    float end_angle = 0;            // a, rad: the sector's right-hand end, (pi/180)(90 - theta/2)
    float end_angle_deg = 0;        // 90 - theta/2
    float half_chord_world = 0;     // cx = 250 cos a, world units
    float chord_height_world = 0;   // sy = 250 sin a, world units above the apex
    float chord_m = 0;              // 2 L cos a (negative past a full turn)
    float sheet_width_m = 0;        // without the 5 mm allowance
    float sheet_height_m = 0;       // without the 5 mm allowance
};

// The sector of the record's conical horn, from cone_slant_length_m,
// segment_angle_deg and pi. Any values are accepted.
ConeTemplateGeometry cone_template_geometry(const HornDesign& design);

// The numbers the window writes, in millimetres, unrounded: the chord
// 2000 L cos a; the sheet width, the chord plus 5 up to a half circle and
// the full diameter plus 5 beyond it (the sector then reaches the cutting
// radius on both sides of the apex); and the sheet height plus 5, where the
// height in millimetres is held in single precision: 1000 L up to a half
// circle, 1000 L (|sin a| + 1) beyond.
Real cone_chord_label_mm(const HornDesign& design, const ConeTemplateGeometry& geometry);
Real cone_sheet_width_label_mm(const HornDesign& design, const ConeTemplateGeometry& geometry);
Real cone_sheet_height_label_mm(const HornDesign& design, const ConeTemplateGeometry& geometry);

// The arc loop of the template: t from 90 - theta/2 in steps of 0.5 (t and
// its sums held in single precision) while t is not greater than 90 + theta/2.
// One full turn is 720 steps; points beyond it lie on the arc already drawn.
inline constexpr int arc_points_per_turn = 721;

struct ConeArc {
    float first_deg = 0;         // t of the first arc point, 90 - theta/2
    float end_deg = 0;           // the loop's end value, 90 + theta/2
    long long loop_points = 0;   // points the loop visits (when it ends)
    int drawn_points = 0;        // arc points to draw: at most one full turn, no repeats
    bool loop_ends = true;       // false when t stops growing before the end (huge, infinite theta)
    float last_deg = 0;          // t of the loop's last point, where the closing edge starts
};

// The t of the arc point after t: t + 0.5 held in single precision.
float next_arc_step(float t_deg);

// Where the arc loop starts and ends, found in bounded time for every theta:
// at most some 5 * 10^7 single-precision additions, or none for an undefined theta.
ConeArc cone_arc(const HornDesign& design);

// The world point of the arc at t degrees: (250 + 250 cos t, 250 + 250 sin t).
struct ConeWorldPoint {
    Real x = 0;
    Real y = 0;
};
ConeWorldPoint cone_arc_point(float t_deg);

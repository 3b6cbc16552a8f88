#pragma once
// The flat layout of a rectangular horn's half wall: one broad-wall face
// (trapezoid a..A, height e_flare_slant) and the narrow-wall face beside it
// (trapezoid b..B, height h_flare_slant), joined along their common corner
// edge. Plain numbers only, in metres and radians as the drawing holds them,
// so that the figure can be tested without pictures and written to other
// formats at true scale.
//
//          P4 ______ P5        x runs from the mouth towards the waveguide,
//            /      /          y along the mouth; the narrow face P1 P4 P5 P2
//           /      /           is turned by side_rotation from the y axis.
//       P1 /______/ P2
//          |      |
//          |      | P3         broad face P0 P1 P2 P3 (mouth edge P0 P1)
//       P0 |_____/

#include <array>

#include "core/arithmetic.h"
#include "core/horn_design.h"

struct TemplatePoint {
    float x_m = 0;
    float y_m = 0;
};

struct HalfTemplateGeometry {
    float broad_face_half_angle = 0;   // rad: a broad face's slanted edge against its centre line
    float narrow_face_half_angle = 0;  // rad: the same of a narrow face
    float side_rotation = 0;           // rad: the narrow face's mouth edge against the broad face's
    float side_rotation_deg = 0;       // the same in degrees (180 * side_rotation / pi)
    std::array<TemplatePoint, 6> corners{};  // P0 (the origin) to P5, m
    float sheet_width_m = 0;           // largest of 0 and the x of P2 to P5
    float sheet_height_m = 0;          // largest of 0 and the y of P2 to P5
    float template_scale = 0;          // world units per metre: 500 / the larger extent
};

// The half template of the record's rectangular horn, from its mouth
// (aperture_a_m, aperture_b_m), its guide (wg_a_m, wg_b_m) and its slant
// lengths (e_flare_slant_m, h_flare_slant_m). Any values are accepted; a
// degenerate horn gives what the arithmetic rules give.
HalfTemplateGeometry half_template_geometry(const HornDesign& design);

// The slanted side edges of the horn's faces, along which they are joined:
// each face is a trapezoid whose parallel sides are the mouth's and the
// waveguide's dimension and whose height is the face's slant length.
struct CornerEdges {
    float broad_face_m = 0;   // a broad-wall face: A and a, height e_flare_slant
    float narrow_face_m = 0;  // a narrow-wall face: B and b, height h_flare_slant
};

// The edges of the record's rectangular horn; they agree when both flares
// reach the waveguide at the same axial length (the optimum-gain pyramidal
// horn). Any values are accepted.
CornerEdges corner_edges(const HornDesign& design);

// The label of a coordinate leader: the coordinate (m) in millimetres rounded
// to the nearest tenth, a value exactly halfway going to the even tenth. The
// rounding is decided on the coordinate's exact value (1000 * x and 10000 * x
// of a float are exact in long double), then the nearest long double to the
// tenth is returned; infinities and NaN pass through, -0 becomes 0.
Real leader_label_mm(float coordinate_m);

// The minimum sheet in millimetres as the window states it: the extent plus
// 5 mm, unrounded (the mask shows whole numbers).
Real sheet_width_label_mm(const HalfTemplateGeometry& geometry);
Real sheet_height_label_mm(const HalfTemplateGeometry& geometry);

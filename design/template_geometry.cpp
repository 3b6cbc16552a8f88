#include "design/template_geometry.h"

#include <cmath>

namespace {

// The largest of 0 and the given values; an undefined value never wins.
float largest_from_zero(std::initializer_list<float> values) {
    float largest = 0;
    for (float value : values)
        if (value > largest) largest = value;
    return largest;
}

// The slanted side of a trapezoid with parallel sides outer and inner and
// the given height.
float slanted_edge(Real outer, Real inner, Real height) {
    return store(safe_sqrt(safe_pow((outer - inner) / 2, 2) + safe_pow(height, 2)));
}

}  // namespace

CornerEdges corner_edges(const HornDesign& design) {
    return {slanted_edge(design.aperture_a_m, design.guide.wg_a_m, design.e_flare_slant_m),
            slanted_edge(design.aperture_b_m, design.guide.wg_b_m, design.h_flare_slant_m)};
}

HalfTemplateGeometry half_template_geometry(const HornDesign& design) {
    const Real A = design.aperture_a_m, B = design.aperture_b_m;
    const Real a = design.guide.wg_a_m, b = design.guide.wg_b_m;
    const Real e_slant = design.e_flare_slant_m;
    const Real h_slant = design.h_flare_slant_m;
    HalfTemplateGeometry g;

    // 1. The two half angles of the trapezoids and the turn between them.
    g.broad_face_half_angle = store(std::atan(safe_div((A - a) / 2, e_slant)));
    g.narrow_face_half_angle = store(std::atan(safe_div((B - b) / 2, h_slant)));
    g.side_rotation = store(Real(g.broad_face_half_angle) + g.narrow_face_half_angle);
    g.side_rotation_deg = store(180 * Real(g.side_rotation) / pi);

    // 2. The corners: the broad face on the y axis, the narrow face turned by
    //    side_rotation about the joint P1 P2.
    const Real r = g.side_rotation;
    const Real sin_r = std::sin(r), cos_r = std::cos(r);
    g.corners[0] = {0, 0};
    g.corners[1] = {0, store(A)};
    g.corners[2] = {store(e_slant), store((a + A) / 2)};
    g.corners[3] = {store(e_slant), store((A - a) / 2)};
    g.corners[4] = {store(B * sin_r), store(A + B * cos_r)};
    g.corners[5] = {store(e_slant + b * sin_r), store((a + A) / 2 + b * cos_r)};

    // 3. Extent from the origin and the scale that fits the larger extent
    //    into 500 world units. P1 never reaches beyond P4 while the rotation
    //    is below 90 degrees, and its x is 0.
    const auto& p = g.corners;
    g.sheet_width_m = largest_from_zero({p[2].x_m, p[3].x_m, p[4].x_m, p[5].x_m});
    g.sheet_height_m = largest_from_zero({p[2].y_m, p[3].y_m, p[4].y_m, p[5].y_m});
    const Real larger = g.sheet_width_m > g.sheet_height_m ? g.sheet_width_m : g.sheet_height_m;
    g.template_scale = store(safe_div(500, larger));
    return g;
}

Real leader_label_mm(float coordinate_m) {
    // A float has 24 significant bits, 10000 has 14: the product is exact in
    // the 64-bit mantissa, so rounding it to an integer (to nearest, ties to
    // even) is the exact decimal rounding of the millimetre value to tenths.
    const Real tenths = std::nearbyint(Real(coordinate_m) * 10000);
    if (tenths == 0) return 0;
    return tenths / 10;
}

Real sheet_width_label_mm(const HalfTemplateGeometry& geometry) {
    return 1000 * Real(geometry.sheet_width_m) + 5;
}

Real sheet_height_label_mm(const HalfTemplateGeometry& geometry) {
    return 1000 * Real(geometry.sheet_height_m) + 5;
}

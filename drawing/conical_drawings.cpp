#include "drawing/conical_drawings.h"

#include "core/arithmetic.h"
#include "design/cone_geometry.h"
#include "surface/drawing_surface.h"
#include "text/format_mask.h"

namespace {

// Writes the text at (x, y) and ends the text line.
void draw_text_at(DrawingSurface& surface, Real x, Real y, std::string_view text) {
    move_to(surface, float(x), float(y));
    draw_text(surface, text);
    end_text_line(surface);
}

}  // namespace

WindowHandle draw_conical_3d_view(const HornDesign& design, DrawingSurface& surface) {
    // 1. Window and a 120 by 120 world with y up.
    const WindowHandle window = open_window(surface, "3D View   (not to scale)", 100, 100, 500, 500);
    select_window(surface, window);
    set_world(surface, 0, 120, 120, 0);

    // 2. Heading and the mouth seen obliquely, in the initial black.
    draw_text_at(surface, 20, 110, "Dimensions  mm");
    draw_ellipse(surface, 30, 30, 60, 70);

    // 3. The two flanks, dotted, converging towards the narrow end.
    set_line_style(surface, LineStyle::dotted);
    move_to(surface, 45, 70);
    line_to(surface, 90, 65);
    move_to(surface, 55, 35);
    line_to(surface, 92, 65);

    // 4. Mouth diameter and slant length in blue.
    set_foreground(surface, color_blue);
    draw_text_at(surface, 25, 50,
                 format_mask("Diameter ###.#", {1000 * Real(design.aperture_diameter_m)}));
    draw_text_at(surface, 60, 75, format_mask("L = ###.#", {1000 * Real(design.cone_slant_length_m)}));

    // 5. The design's summary in dark teal along the bottom.
    set_foreground(surface, rgb(0, 80, 80));
    draw_text_at(surface, 5, 5, design.summary_line);
    return window;
}

WindowHandle draw_conical_template(const HornDesign& design, DrawingSurface& surface) {
    const ConeTemplateGeometry g = cone_template_geometry(design);
    const Real theta = design.segment_angle_deg;
    const Real L = design.cone_slant_length_m;

    // 1. Window; the apex at (250, 250), the cutting radius 250 units.
    const WindowHandle window = open_window(surface, "Conical Horn Cutting Template", 620, 100, 500, 500);
    select_window(surface, window);
    set_world(surface, -20, 540, 520, -20);

    // 2. Title, black on the opaque default background.
    move_to(surface, 60, 530);
    draw_text(surface, "CONICAL HORN CUTTING TEMPLATE    mm");

    // 3. The full circle of the cutting radius, dotted grey; the radius
    //    straight down and the chord between the sector's ends, dash-dot.
    set_line_style(surface, LineStyle::dotted);
    set_foreground(surface, color_mid_grey);
    draw_ellipse(surface, 0, 0, 500, 500);
    set_line_style(surface, LineStyle::dash_dot);
    move_to(surface, 250, 250);
    line_to(surface, 250, 0);
    const Real cx = g.half_chord_world, sy = g.chord_height_world;
    set_line_style(surface, LineStyle::dash_dot);
    move_to(surface, float(250 - cx), float(250 + sy));
    line_to(surface, float(250 + cx), float(250 + sy));

    // 4. Segment angle above the apex and cutout angle below it, in red.
    set_foreground(surface, color_red);
    draw_text_at(surface, 230, 310, format_mask("Angle ###.#" DEGREE_SIGN, {theta}));
    draw_text_at(surface, 240, 230, format_mask("###.#" DEGREE_SIGN, {360 - theta}));

    // 5. Cutting radius beside the downward radius and the chord below the
    //    chord's left part, in blue.
    set_foreground(surface, color_blue);
    draw_text_at(surface, 253, 170, format_mask("Radius ####.#mm", {1000 * L}));
    draw_text_at(surface, 100, 248 + sy, format_mask("####.#mm", {cone_chord_label_mm(design, g)}));

    // 6. Minimum sheet below the title, in black.
    set_foreground(surface, color_black);
    draw_text_at(surface, 60, 515,
                 format_mask("Minimum sheet size ####  x  ####",
                             {cone_sheet_width_label_mm(design, g),
                              cone_sheet_height_label_mm(design, g)}));

    // 7. The sector in thick black: the right-hand straight edge, the arc
    //    in half-degree steps (one full turn at most), and the left-hand
    //    edge back to the apex from where the loop ends.
    set_line_style(surface, LineStyle::solid);
    set_line_width(surface, 2);
    set_foreground(surface, color_black);
    move_to(surface, 250, 250);
    const ConeArc arc = cone_arc(design);
    float t = arc.first_deg;
    for (int k = 0; k < arc.drawn_points; ++k, t = next_arc_step(t)) {
        const ConeWorldPoint point = cone_arc_point(t);
        line_to(surface, float(point.x), float(point.y));
    }
    if (arc.loop_ends && arc.loop_points > arc.drawn_points) {
        const ConeWorldPoint last = cone_arc_point(arc.last_deg);
        move_to(surface, float(last.x), float(last.y));
    }
    line_to(surface, 250, 250);
    return window;
}

#include "drawing/rectangular_drawings.h"

#include "core/arithmetic.h"
#include "design/template_geometry.h"
#include "surface/drawing_surface.h"
#include "text/format_mask.h"

namespace {

// The fixed sketch placements, world units of a 120 by 120 world, y up:
// mouth left, right, bottom, top, throat left, right, top, bottom. The E-plane
// horn's mouth is tall and narrow, the H-plane horn's wide and low.
constexpr ViewLayout pyramidal_layout{30, 70, 30, 60, 95, 100, 100, 97};
constexpr ViewLayout e_sectoral_layout{30, 40, 30, 60, 100, 106, 100, 97};
constexpr ViewLayout h_sectoral_layout{30, 70, 30, 40, 90, 100, 100, 96};

// Writes the mask filled with one value at (x, y) and ends the text line.
void draw_label(DrawingSurface& surface, Real x, Real y, std::string_view mask, Real value) {
    move_to(surface, float(x), float(y));
    draw_text(surface, format_mask(mask, {value}));
    end_text_line(surface);
}

}  // namespace

const ViewLayout& rectangular_view_layout(RectangularKind kind) {
    switch (kind) {
        case RectangularKind::e_sectoral: return e_sectoral_layout;
        case RectangularKind::h_sectoral: return h_sectoral_layout;
        case RectangularKind::pyramidal: break;
    }
    return pyramidal_layout;
}

WindowHandle draw_rectangular_3d_view(const HornDesign& design, RectangularKind kind, DrawingSurface& surface) {
    const ViewLayout& v = rectangular_view_layout(kind);
    const float ML = v.view_mouth_left, MR = v.view_mouth_right;
    const float MB = v.view_mouth_bottom, MT = v.view_mouth_top;
    const float TL = v.view_throat_left, TR = v.view_throat_right;
    const float TT = v.view_throat_top, TB = v.view_throat_bottom;
    // Halved sums and offsets of the layout, held in single precision.
    auto half = [](float p, float q) { return store((Real(p) + q) / 2); };
    auto offset = [](float p, Real d) { return store(p + d); };

    // 1. Window and a 120 by 120 world with y up.
    const WindowHandle window = open_window(surface, "3D View   (not to scale)", 30, 100, 500, 500);
    select_window(surface, window);
    set_world(surface, 0, 120, 120, 0);

    // 2. Heading, in the initial black.
    move_to(surface, 20, 110);
    draw_text(surface, "Dimensions  mm");
    end_text_line(surface);

    // 3. The visible outline: the mouth, then the upper left, upper right
    //    and lower right flare edges with the throat's top and right edges.
    move_to(surface, ML, MB);
    line_to(surface, ML, MT);
    line_to(surface, MR, MT);
    line_to(surface, MR, MB);
    line_to(surface, ML, MB);
    move_to(surface, ML, MT);
    line_to(surface, TL, TT);
    line_to(surface, TR, TT);
    move_to(surface, MR, MT);
    line_to(surface, TR, TT);
    move_to(surface, MR, MB);
    line_to(surface, TR, TB);
    line_to(surface, TR, TT);

    // 4. Red dash-dot centre lines of the top and right faces.
    set_foreground(surface, color_red);
    set_text_background(surface, TextBackground::standard);
    set_line_style(surface, LineStyle::dash_dot);
    move_to(surface, half(MR, ML), MT);
    line_to(surface, half(TR, TL), TT);
    move_to(surface, MR, half(MT, MB));
    line_to(surface, TR, half(TB, TT));

    // 5. Mouth and waveguide dimensions in blue.
    set_foreground(surface, color_blue);
    draw_label(surface, half(MR, ML), offset(MB, -3), "####.#", 1000 * Real(design.aperture_a_m));
    draw_label(surface, offset(ML, -10), half(MT, MB), "####.#", 1000 * Real(design.aperture_b_m));
    draw_label(surface, TL, offset(TT, 5), "###.#", 1000 * Real(design.guide.wg_a_m));
    draw_label(surface, offset(TR, 1), TT, "###.#", 1000 * Real(design.guide.wg_b_m));

    // 6. Flare slant lengths in red, above the top face and on the right face.
    set_foreground(surface, color_red);
    draw_label(surface, half(TR, ML), offset(half(TT, MT), 5), "####.#",
               1000 * Real(design.e_flare_slant_m));
    draw_label(surface, half(TR, MR), half(TB, MT), "####.#", 1000 * Real(design.h_flare_slant_m));

    // 7. The corner edge in magenta.
    set_foreground(surface, color_magenta);
    draw_label(surface, half(TR, MR), MT, "Edge ####.#", 1000 * Real(corner_edges(design).broad_face_m));

    // 8. The design's summary in dark teal along the bottom.
    set_foreground(surface, rgb(0, 80, 80));
    move_to(surface, 5, 5);
    draw_text(surface, design.summary_line);
    end_text_line(surface);
    return window;
}

WindowHandle draw_half_cutting_template(const HornDesign& design, DrawingSurface& surface) {
    // 1. Window and a 750 by 750 world from -100 to 650, y up.
    const WindowHandle window = open_window(surface, "Half - Cutting Template", 550, 100, 500, 500);
    select_window(surface, window);
    set_world(surface, -100, 650, 650, -100);

    // 2. Heading, black on the opaque default background.
    move_to(surface, 60, 590);
    draw_text(surface, "HALF CUTTING TEMPLATE  (X , Y) Coordinates,  mm");

    // 3. Angles and corners.
    const HalfTemplateGeometry g = half_template_geometry(design);
    const auto& p = g.corners;

    // 4. Extent, scale and the minimum sheet with 5 mm to spare.
    const Real k = g.template_scale;
    auto kx = [&](int corner) { return float(k * p[corner].x_m); };
    auto ky = [&](int corner) { return float(k * p[corner].y_m); };
    move_to(surface, 60, 560);
    draw_text(surface, format_mask("Minimum sheet size ####  x  ####",
                                   {sheet_width_label_mm(g), sheet_height_label_mm(g)}));
    end_text_line(surface);

    // 5. Dotted grey leaders from the corners to the margins, each with its
    //    coordinate in black: y coordinates to the left and right, x
    //    coordinates staggered down to the bottom.
    const Color grey = rgb(140, 140, 140);
    set_line_width(surface, 1);
    set_line_style(surface, LineStyle::dotted);
    struct Leader {
        float from_x, from_y, to_x, to_y;
        bool zero_label;
        float coordinate_m;
    };
    const Leader leaders[] = {
        {0, 0, -80, 0, true, 0},
        {kx(1), ky(1), 580, ky(1), false, p[1].y_m},
        {kx(2), ky(2), 520, ky(2), false, p[2].y_m},
        {kx(3), ky(3), 520, ky(3), false, p[3].y_m},
        {kx(4), ky(4), 580, ky(4), false, p[4].y_m},
        {kx(5), ky(5), 580, ky(5), false, p[5].y_m},
        {0, 0, 0, -40, true, 0},
        {kx(3), ky(3), kx(3), -50, false, p[3].x_m},
        {kx(4), ky(4), kx(4), -30, false, p[4].x_m},
        {kx(5), ky(5), kx(5), -10, false, p[5].x_m},
    };
    for (const Leader& leader : leaders) {
        set_foreground(surface, grey);
        set_text_background(surface, TextBackground::transparent);
        move_to(surface, leader.from_x, leader.from_y);
        line_to(surface, leader.to_x, leader.to_y);
        set_foreground(surface, color_black);
        set_text_background(surface, TextBackground::transparent);
        if (leader.zero_label)
            draw_text(surface, "0");
        else
            draw_number(surface, leader_label_mm(leader.coordinate_m));
        end_text_line(surface);
    }

    // 6. Edge lengths in blue: the side edge P0 P3, the mouth edges P0 P1
    //    and P1 P4, and the waveguide's two inner dimensions.
    set_foreground(surface, color_blue);
    set_text_background(surface, TextBackground::transparent);
    draw_label(surface, k * p[3].x_m / 2, k * p[3].y_m / 2, "####.#",
               1000 * Real(corner_edges(design).broad_face_m));
    draw_label(surface, 0, k * p[1].y_m / 2, "####.#", 1000 * Real(design.aperture_a_m));
    draw_label(surface, k * p[4].x_m / 2, (k * p[1].y_m + k * p[4].y_m) / 2, "####.#",
               1000 * Real(design.aperture_b_m));
    draw_label(surface, 550, 10, "A = ####.#", 1000 * Real(design.guide.wg_a_m));
    draw_label(surface, 550, 30, "B = ####.#", 1000 * Real(design.guide.wg_b_m));

    // 7. The outline in thick black: the broad face, then the narrow face
    //    ending on the joint.
    set_line_style(surface, LineStyle::solid);
    set_line_width(surface, 2);
    set_foreground(surface, color_black);
    move_to(surface, 0, 0);
    line_to(surface, kx(1), ky(1));
    line_to(surface, kx(2), ky(2));
    line_to(surface, kx(3), ky(3));
    line_to(surface, 0, 0);
    move_to(surface, kx(1), ky(1));
    line_to(surface, kx(4), ky(4));
    line_to(surface, kx(5), ky(5));
    line_to(surface, kx(2), ky(2));
    return window;
}

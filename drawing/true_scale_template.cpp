#include "drawing/true_scale_template.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "design/cone_geometry.h"
#include "design/template_geometry.h"
#include "drawing/surface_text.h"
#include "text/format_mask.h"
#include "text/number_text.h"

namespace {

// Layout of the margins, mm. The top margin holds three lines: the heading,
// the sheet size (with the waveguide for a rectangular horn) and the
// summary; the left margin the vertical scale bar and its words.
constexpr long double heading_baseline_mm = 5.5;
constexpr long double sheet_baseline_mm = 9.5;
constexpr long double summary_baseline_mm = 13.2;
constexpr long double bar_x_mm = 5;
constexpr long double bar_words_baseline_mm = 11;
constexpr long double label_gap_mm = 1.2;  // between a point and its label
constexpr long double cap_share = 0.75;    // capital height per em, about
constexpr long double label_step_mm = 0.2L;              // of the corner-label search
constexpr long double stepped_search_reach_mm = 20000;  // at most 100000 steps a label

const Color summary_color = 0 + 256 * 80 + 65536 * 80;  // rgb(0, 80, 80), as the 3D view

bool finite(ScalePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Leading and trailing blanks removed: a field's padding means nothing on a
// label placed by its own anchor.
std::string trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// A coordinate as the window's leaders write it (draw_number's form).
std::string leader_number(float coordinate_m) {
    return trimmed(plain_number_text(leader_label_mm(coordinate_m), 15));
}

void add_line(TrueScaleDrawing& d, ScalePoint from, ScalePoint to, ScaleLineKind kind) {
    if (finite(from) && finite(to)) d.lines.push_back({from, to, kind});
}

// The extent: the smallest box holding the sheet box (left, bottom, width,
// height) and every finite corner.
void set_extent(TrueScaleDrawing& d, Real left, Real bottom, Real width, Real height) {
    auto usable = [](Real v) { return std::isfinite(v) ? v : Real(0); };
    Real x0 = usable(left), y0 = usable(bottom);
    Real x1 = x0 + std::max(usable(width), Real(0)), y1 = y0 + std::max(usable(height), Real(0));
    for (const ScalePoint& p : d.corners) {
        if (!finite(p)) continue;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    d.extent_left_mm = x0;
    d.extent_bottom_mm = y0;
    d.extent_width_mm = x1 - x0;
    d.extent_height_mm = y1 - y0;
}

// The metal-frame point at a page position.
ScalePoint metal_point(const TrueScaleDrawing& d, Real page_x, Real page_y) {
    return {page_x - page_margin_mm + d.extent_left_mm,
            d.extent_bottom_mm + d.extent_height_mm - (page_y - page_margin_mm)};
}

struct MarginLine {
    std::vector<ScaleText> parts;  // placed one after the other, start-anchored
    Real gap_mm = 8;               // between parts
};

Real margin_line_width(const MarginLine& line) {
    Real width = 0;
    for (std::size_t i = 0; i < line.parts.size(); ++i) {
        if (i > 0) width += line.gap_mm;
        width += text_width_mm(line.parts[i].text, line.parts[i].height_mm);
    }
    return width;
}

// 1. The page: the extent with its margins, widened or heightened only when
//    the top margin's lines or the scale bar would not fit.
// 2. The top margin's lines, the scale bar and its words, placed on it.
void add_margins(TrueScaleDrawing& d, const std::vector<MarginLine>& top_lines) {
    Real widest = 0;
    for (const MarginLine& line : top_lines) widest = std::max(widest, margin_line_width(line));
    d.page_width_mm = std::max(d.extent_width_mm, widest) + 2 * page_margin_mm;
    d.page_height_mm = std::max(d.extent_height_mm, Real(scale_bar_mm)) + 2 * page_margin_mm;

    const Real baselines[3] = {heading_baseline_mm, sheet_baseline_mm, summary_baseline_mm};
    for (std::size_t row = 0; row < top_lines.size() && row < 3; ++row) {
        Real x = page_margin_mm;
        for (const ScaleText& part : top_lines[row].parts) {
            ScaleText placed = part;
            placed.at = metal_point(d, x, baselines[row]);
            placed.anchor = TextAnchor::start;
            d.texts.push_back(placed);
            x += text_width_mm(part.text, part.height_mm) + top_lines[row].gap_mm;
        }
    }

    // The bar runs down the left margin beside the extent's upper part, with
    // a tick every 10 mm (longer at 0, 50 and 100).
    const Real top = page_margin_mm, bottom = page_margin_mm + scale_bar_mm;
    add_line(d, metal_point(d, bar_x_mm, top), metal_point(d, bar_x_mm, bottom),
             ScaleLineKind::scale_bar);
    for (int mm = 0; mm <= 100; mm += 10) {
        const Real half = mm % 50 == 0 ? 1.5L : 0.75L;
        add_line(d, metal_point(d, bar_x_mm - half, top + mm),
                 metal_point(d, bar_x_mm + half, top + mm), ScaleLineKind::scale_bar);
    }
    ScaleText words;
    words.at = metal_point(d, bar_words_baseline_mm, (top + bottom) / 2);
    words.text = scale_bar_words;
    words.anchor = TextAnchor::middle;
    words.angle_deg = 90;  // reading upwards, the letters leaning on the bar
    words.for_cutting = false;
    d.texts.push_back(words);
}

ScaleText text_at(ScalePoint at, std::string text, Color color,
                  TextAnchor anchor = TextAnchor::start) {
    ScaleText t;
    t.at = at;
    t.text = std::move(text);
    t.color = color;
    t.anchor = anchor;
    return t;
}

// A label hanging below and to the right of a point, as the window places
// its texts.
ScaleText hanging_label(ScalePoint point, std::string text, Color color) {
    return text_at({point.x + label_gap_mm / 2, point.y - label_gap_mm / 2 - cap_share * label_height_mm},
                   std::move(text), color);
}

// A corner's coordinates inside its face, on the side of the face's centre:
// the fallback when the face has no room for them.
ScaleText corner_label(ScalePoint corner, ScalePoint face_centre, std::string text) {
    ScaleText t = text_at(corner, std::move(text), color_black);
    if (face_centre.x >= corner.x) {
        t.at.x += label_gap_mm;
    } else {
        t.at.x -= label_gap_mm;
        t.anchor = TextAnchor::end;
    }
    if (face_centre.y >= corner.y) t.at.y += label_gap_mm;
    else t.at.y -= label_gap_mm + cap_share * label_height_mm;
    return t;
}

// A convex face with what every test of a box against it needs: the
// length of each edge (from each corner to the next) and the face's turning
// sense, +1 counter-clockwise, -1 clockwise, 0 for a face without area.
struct ConvexFace {
    std::vector<ScalePoint> corners;
    std::vector<Real> edge_lengths;
    Real orientation = 0;
};

ConvexFace convex_face(const std::vector<ScalePoint>& corners) {
    ConvexFace face{corners, {}, 0};
    Real twice_area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ScalePoint& p = corners[i];
        const ScalePoint& q = corners[(i + 1) % corners.size()];
        twice_area += p.x * q.y - q.x * p.y;
        face.edge_lengths.push_back(std::hypot(q.x - p.x, q.y - p.y));
    }
    if (std::fabs(twice_area) > 0) face.orientation = twice_area > 0 ? 1 : -1;
    return face;
}

// Where along the ray from `start` in the unit `direction` the box of the
// given size, centred on the ray, lies inside the convex face with the
// clearance: from lower to upper (lower > upper when nowhere). Each of the
// box's corners against each edge is a condition linear in the distance s,
// alpha + beta s >= 0, bounding s from below or above.
struct FittingSpan {
    Real lower = 0, upper = 0;  // mm along the ray
};

FittingSpan fitting_span(const ConvexFace& face, ScalePoint start, ScalePoint direction, Real width, Real height,
                         Real clearance) {
    const FittingSpan none{1, 0};
    if (face.orientation == 0) return none;
    FittingSpan span{0, std::numeric_limits<Real>::infinity()};
    const std::vector<ScalePoint>& f = face.corners;
    for (int corner = 0; corner < 4; ++corner) {
        const ScalePoint b{start.x + (corner & 1 ? width : -width) / 2,
                           start.y + (corner & 2 ? height : -height) / 2};
        for (std::size_t i = 0; i < f.size(); ++i) {
            const ScalePoint& p = f[i];
            const ScalePoint& q = f[(i + 1) % f.size()];
            const Real alpha = face.orientation * ((q.x - p.x) * (b.y - p.y) - (q.y - p.y) * (b.x - p.x)) -
                               clearance * face.edge_lengths[i];
            const Real beta = face.orientation * ((q.x - p.x) * direction.y - (q.y - p.y) * direction.x);
            if (!std::isfinite(alpha) || !std::isfinite(beta)) return none;
            if (beta > 0) span.lower = std::max(span.lower, -alpha / beta);
            else if (beta < 0) span.upper = std::min(span.upper, -alpha / beta);
            else if (alpha < 0) return none;
        }
    }
    return span;
}

// Whether the box (centre, width, height) lies inside the convex face with
// at least `clearance` between each of its corners and every edge: the span
// of a ray that stays at the centre.
bool box_inside(const ConvexFace& face, ScalePoint centre, Real width, Real height, Real clearance) {
    const FittingSpan span = fitting_span(face, centre, {0, 0}, width, height, clearance);
    return span.lower <= span.upper;
}

// A corner's coordinates, centred on the bisector of the face's angle at the
// corner and as near the corner as the face leaves room for them clear of
// its edges; face lists the face's corners in order, `at` is the corner's
// place in it.
ScaleText corner_label_in_face(const std::vector<ScalePoint>& face, std::size_t at, std::string text) {
    const ScalePoint corner = face[at];
    const ScalePoint before = face[(at + face.size() - 1) % face.size()];
    const ScalePoint after = face[(at + 1) % face.size()];
    ScalePoint centre;
    for (const ScalePoint& p : face) {
        centre.x += p.x / face.size();
        centre.y += p.y / face.size();
    }
    auto unit = [](Real x, Real y) {
        const Real length = std::hypot(x, y);
        return length > 0 ? ScalePoint{x / length, y / length} : ScalePoint{0, 0};
    };
    const ScalePoint u1 = unit(before.x - corner.x, before.y - corner.y);
    const ScalePoint u2 = unit(after.x - corner.x, after.y - corner.y);
    ScalePoint bisector = unit(u1.x + u2.x, u1.y + u2.y);
    if (bisector.x == 0 && bisector.y == 0) bisector = unit(centre.x - corner.x, centre.y - corner.y);

    const Real width = text_width_mm(text, label_height_mm);
    const Real height = (cap_share + 0.2L) * label_height_mm;  // capitals and descenders
    Real reach = 0;
    for (const ScalePoint& p : face) reach = std::max(reach, std::hypot(p.x - corner.x, p.y - corner.y));

    // The label at s along the bisector, when it fits there.
    const ConvexFace convex = convex_face(face);
    auto fits_at = [&](Real s) {
        const ScalePoint box{corner.x + bisector.x * s, corner.y + bisector.y * s};
        return box_inside(convex, box, width, height, label_gap_mm);
    };
    auto label_at = [&](Real s) {
        const ScalePoint box{corner.x + bisector.x * s, corner.y + bisector.y * s};
        return text_at({box.x, box.y - height / 2 + 0.2L * label_height_mm}, std::move(text), color_black,
                       TextAnchor::middle);
    };
    // The search walks out from the corner in steps of label_step_mm. Along
    // a face reaching beyond stepped_search_reach_mm the steps would number
    // millions (a kilometre-long horn): there the first step inside the part
    // of the bisector where the label fits is computed from that part's
    // ends, and checked like any step (its ends are subject to rounding).
    if (reach <= stepped_search_reach_mm) {
        for (Real s = 0; s <= reach; s += label_step_mm)
            if (fits_at(s)) return label_at(s);
    } else {
        const FittingSpan span = fitting_span(convex, corner, bisector, width, height, label_gap_mm);
        if (span.lower <= span.upper) {
            const Real first = std::ceil(span.lower / label_step_mm);
            for (const Real k : {first, first + 1}) {
                const Real s = k * label_step_mm;
                if (s <= reach && fits_at(s)) return label_at(s);
            }
        }
    }
    return corner_label(corner, centre, std::move(text));
}

ScaleText heading_text(std::string text) {
    ScaleText t = text_at({}, std::move(text), color_black);
    t.height_mm = heading_height_mm;
    return t;
}

}  // namespace

TrueScaleDrawing rectangular_true_scale(const HornDesign& design) {
    const HalfTemplateGeometry g = half_template_geometry(design);
    TrueScaleDrawing d;
    for (const TemplatePoint& c : g.corners) d.corners.push_back({1000 * Real(c.x_m), 1000 * Real(c.y_m)});
    const auto& p = d.corners;

    // 1. The outline: the broad face, then the narrow face ending on the joint.
    const int path[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}};
    for (const auto& edge : path) add_line(d, p[edge[0]], p[edge[1]], ScaleLineKind::outline);
    set_extent(d, 0, 0, 1000 * Real(g.sheet_width_m), 1000 * Real(g.sheet_height_m));

    // 2. Each corner's coordinates, as the leaders label them, inside the
    //    broad face (P0 to P3) or the narrow face (P4, P5).
    const std::vector<ScalePoint> broad{p[0], p[1], p[2], p[3]}, narrow{p[1], p[4], p[5], p[2]};
    const std::size_t place_in_face[6] = {0, 1, 2, 3, 1, 2};
    for (int i = 0; i < 6; ++i) {
        if (!finite(p[i])) continue;
        const std::string text = "(" + leader_number(g.corners[i].x_m) + ", " +
                                 leader_number(g.corners[i].y_m) + ")";
        d.texts.push_back(corner_label_in_face(i < 4 ? broad : narrow, place_in_face[i], text));
    }

    // 3. The edge lengths at the middles of P0 P3, P0 P1 and P1 P4.
    auto middle = [&](int i, int j) { return ScalePoint{(p[i].x + p[j].x) / 2, (p[i].y + p[j].y) / 2}; };
    auto length = [](float m) { return trimmed(format_mask("####.#", {1000 * Real(m)})); };
    const std::pair<ScalePoint, std::string> edges[] = {
        {middle(0, 3), length(corner_edges(design).broad_face_m)},
        {middle(0, 1), length(design.aperture_a_m)},
        {middle(1, 4), length(design.aperture_b_m)},
    };
    for (const auto& [at, text] : edges)
        if (finite(at)) d.texts.push_back(hanging_label(at, text, color_blue));

    // 4. The margins: heading, sheet size with the waveguide, summary, bar.
    MarginLine heading{{heading_text("HALF CUTTING TEMPLATE  (X , Y) Coordinates,  mm")}};
    MarginLine sheet{{text_at({}, format_mask("Minimum sheet size ####  x  ####",
                                              {sheet_width_label_mm(g), sheet_height_label_mm(g)}),
                              color_black),
                      text_at({}, format_mask("A = ####.#", {1000 * Real(design.guide.wg_a_m)}), color_blue),
                      text_at({}, format_mask("B = ####.#", {1000 * Real(design.guide.wg_b_m)}), color_blue)}};
    MarginLine summary{{text_at({}, design.summary_line, summary_color)}};
    add_margins(d, {heading, sheet, summary});
    return d;
}

TrueScaleDrawing conical_true_scale(const HornDesign& design) {
    const ConeTemplateGeometry g = cone_template_geometry(design);
    const ConeArc arc = cone_arc(design);
    const Real L = 1000 * Real(design.cone_slant_length_m);
    TrueScaleDrawing d;
    // A world point of the window (apex at 250, 250; L drawn as 250 units)
    // in millimetres from the apex.
    auto metal = [&](ConeWorldPoint w) { return ScalePoint{(w.x - 250) * L / 250, (w.y - 250) * L / 250}; };

    // 1. The sector: the right-hand edge, the window's arc and the left-hand
    //    edge back to the apex from the exact end of the arc (the window's
    //    arc can stop up to half a degree short of it).
    const ScalePoint apex{0, 0};
    std::vector<ScalePoint> arc_points;
    float t = arc.first_deg;
    for (int k = 0; k < arc.drawn_points; ++k, t = next_arc_step(t))
        arc_points.push_back(metal(cone_arc_point(t)));
    const ScalePoint end = metal(cone_arc_point(arc.loop_ends ? arc.end_deg : arc.last_deg));
    ScalePoint previous = apex;
    for (const ScalePoint& point : arc_points) {
        add_line(d, previous, point, ScaleLineKind::outline);
        previous = point;
    }
    if (arc.loop_ends && arc.loop_points <= arc.drawn_points && arc.last_deg < arc.end_deg)
        add_line(d, previous, end, ScaleLineKind::outline);
    add_line(d, end, apex, ScaleLineKind::outline);
    const ScalePoint right_end = arc_points.empty() ? apex : arc_points.front();
    d.corners = {apex, right_end, end};

    // 2. The extent: the minimum sheet less its 5 mm, centred on the apex
    //    with the top of the arc at its top.
    const Real width = 1000 * Real(g.sheet_width_m), height = 1000 * Real(g.sheet_height_m);
    set_extent(d, -width / 2, L - height, width, height);

    // 3. The chord between the sector's ends, dash-dot grey.
    const Real half_chord = 500 * Real(g.chord_m);
    const Real chord_y = Real(g.chord_height_world) * L / 250;
    add_line(d, {-half_chord, chord_y}, {half_chord, chord_y}, ScaleLineKind::guide);

    // 4. The segment angle above the apex, the cutout angle below it, the
    //    radius along the right-hand edge (outside the sector) and the chord
    //    below the chord's left half.
    const Real theta = design.segment_angle_deg;
    const ScaleText angle = text_at({0, L * 0.24L}, format_mask("Angle ###.#" DEGREE_SIGN, {theta}),
                                    color_red, TextAnchor::middle);
    if (finite(angle.at)) d.texts.push_back(angle);
    d.texts.push_back(text_at({0, -label_gap_mm - cap_share * label_height_mm},
                              trimmed(format_mask("###.#" DEGREE_SIGN, {360 - theta})), color_red,
                              TextAnchor::middle));
    const Real a = g.end_angle;
    const Real out = label_gap_mm + cap_share * label_height_mm;
    ScaleText radius = text_at({L * std::cos(a) / 2 + out * std::sin(a), L * std::sin(a) / 2 - out * std::cos(a)},
                               format_mask("Radius ####.#mm", {L}), color_blue, TextAnchor::middle);
    radius.angle_deg = g.end_angle_deg;
    if (finite(radius.at) && std::isfinite(radius.angle_deg)) d.texts.push_back(radius);
    ScaleText chord = text_at({-half_chord / 2, chord_y - out},
                              trimmed(format_mask("####.#mm", {cone_chord_label_mm(design, g)})),
                              color_blue, TextAnchor::middle);
    if (finite(chord.at)) d.texts.push_back(chord);

    // 5. The margins: heading, sheet size, summary, bar.
    MarginLine heading{{heading_text("CONICAL HORN CUTTING TEMPLATE    mm")}};
    MarginLine sheet{{text_at({}, format_mask("Minimum sheet size ####  x  ####",
                                              {cone_sheet_width_label_mm(design, g),
                                               cone_sheet_height_label_mm(design, g)}),
                              color_black)}};
    MarginLine summary{{text_at({}, design.summary_line, summary_color)}};
    add_margins(d, {heading, sheet, summary});
    return d;
}

ScalePoint page_point(const TrueScaleDrawing& d, ScalePoint metal) {
    return {page_margin_mm + metal.x - d.extent_left_mm,
            page_margin_mm + d.extent_bottom_mm + d.extent_height_mm - metal.y};
}

Real text_width_mm(std::string_view text, Real height_mm) {
    // One scratch context, its metrics unhinted so that widths scale with
    // the size as they do on a PDF page.
    static std::mutex scratch_mutex;
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    static cairo_t* cairo = [] {
        cairo_t* c = cairo_create(scratch);
        select_page_font(c);
        return c;
    }();
    std::lock_guard<std::mutex> lock(scratch_mutex);
    // Measured at 100 units and scaled, clear of any rounding at small sizes.
    cairo_set_font_size(cairo, 100);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, utf8_from_windows_1252(text).c_str(), &extents);
    return Real(extents.x_advance) * height_mm / 100;
}

void select_page_font(cairo_t* cairo) {
    cairo_select_font_face(cairo, drawing_font_family().c_str(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

const char* paper_name(Paper paper) { return paper == Paper::letter ? "letter" : "a4"; }

TileLayout tile_layout(Real drawing_width_mm, Real drawing_height_mm, Paper paper) {
    TileLayout t;
    t.paper_width_mm = paper == Paper::letter ? 215.9L : 210;
    t.paper_height_mm = paper == Paper::letter ? 279.4L : 297;
    t.frame_left_mm = t.frame_top_mm = tile_paper_margin_mm;
    t.frame_width_mm = t.paper_width_mm - 2 * tile_paper_margin_mm;
    t.frame_height_mm = t.paper_height_mm - 2 * tile_paper_margin_mm;
    t.step_x_mm = t.frame_width_mm - tile_overlap_mm;
    t.step_y_mm = t.frame_height_mm - tile_overlap_mm;
    // Enough sheets that the last frame reaches the drawing's far edge:
    // (n - 1) step + frame >= size.
    auto count = [](Real size, Real frame, Real step) {
        if (!(size > frame)) return 1;
        const Real n = std::ceil((size - frame) / step) + 1;
        return n < 1e9L ? static_cast<int>(n) : 1000000000;
    };
    t.columns = count(drawing_width_mm, t.frame_width_mm, t.step_x_mm);
    t.rows = count(drawing_height_mm, t.frame_height_mm, t.step_y_mm);
    return t;
}

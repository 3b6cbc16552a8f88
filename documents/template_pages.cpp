// The pages --save makes of a design: the cutting template, the feed's
// waveguide section, and the build sheet's lines.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "design/template_geometry.h"
#include "documents/true_scale_layout.h"
#include "text/format_mask.h"
#include "text/number_text.h"
#include "text/printed_text.h"
#include "text/wrapped_words.h"
#include "waveguide/waveguide_table.h"
#include "workshop/conical_throat.h"
#include "workshop/cover_flanges.h"
#include "workshop/fold_angles.h"
#include "workshop/half_template_edges.h"
#include "workshop/rectangular_feed.h"
#include "workshop/revolved_pieces.h"
#include "workshop/saved_names.h"
#include "workshop/sheet_allowance.h"
#include "workshop/tabs.h"

namespace {

constexpr long double piece_gap_mm = 12;  // between the pieces of one page

const Color summary_color = 0 + 256 * 80 + 65536 * 80;  // rgb(0, 80, 80), as the 3D view

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A coordinate as the window's leaders write it (draw_number's form), or in inches.
std::string coordinate_text(float coordinate_m, LengthUnit unit) {
    if (unit == LengthUnit::inch) return inches_text(1000 * Real(coordinate_m));
    return trimmed(plain_number_text(leader_label_mm(coordinate_m), 15));
}

std::string angle_text(Real degrees) { return printed("%.1Lf\xB0", std::isfinite(degrees) ? degrees : 0.0L); }

ScalePoint point_of(FlatPoint p) { return {p.x_mm, p.y_mm}; }
FlatPoint flat_of(ScalePoint p) { return {p.x, p.y}; }

CutPiece straight_piece(const FlatPolygon& outline, ScalePoint offset = {}) {
    CutPiece piece;
    for (const FlatPoint& p : outline) {
        piece.corners.push_back({p.x_mm + offset.x, p.y_mm + offset.y});
        piece.bulges.push_back(0);
    }
    return piece;
}

// A length to drill to a standard's figure: two decimals of a millimetre,
// or three of an inch.
std::string drill_length(Real mm, LengthUnit unit) {
    if (unit == LengthUnit::inch) return length_with_unit(mm, unit);
    return printed("%.2Lf mm", std::isfinite(mm) ? mm : 0.0L);
}

// The top band's lines with the failed checks after them, in red, each
// sentence in lines of at most 100 characters.
std::vector<MarginLine> with_failed_checks(std::vector<MarginLine> lines, const WorkshopSettings& s) {
    for (const std::string& check : s.failed_checks) {
        std::string line = "CHECK FAILED:";
        std::size_t at = 0;
        while (at < check.size()) {
            std::size_t end = check.find(' ', at);
            if (end == std::string::npos) end = check.size();
            const std::string word = check.substr(at, end - at);
            if (line.size() + 1 + word.size() > 100) {
                lines.push_back({{text_at({}, line, color_red)}});
                line = "   ";
            }
            line += " " + word;
            at = end + 1;
        }
        lines.push_back({{text_at({}, line, color_red)}});
    }
    return lines;
}

// The feed guide by its number, or "custom guide" for one of no number.
std::string guide_name(const HornDesign& design) {
    return design.guide.wg_number > 0 ? "WG" + std::to_string(design.guide.wg_number) : std::string("custom guide");
}

// A round hole or disc of the diameter about its centre: two half-circle arcs.
CutPiece circle_piece(ScalePoint centre, Real diameter_mm) {
    const Real r = diameter_mm / 2;
    return {{{centre.x + r, centre.y}, {centre.x - r, centre.y}}, {1, 1}};
}

// The box height of a label of em h.
Real label_box_height(Real h) { return (text_ascent_share + text_descent_share) * h; }

// A label whose box is centred on the point (metal frame).
ScaleText centred_label(ScalePoint centre, std::string text, Color color = color_black) {
    return text_at({centre.x, centre.y - (text_ascent_share - text_descent_share) * label_height_mm / 2},
                   std::move(text), color, TextAnchor::middle);
}

// A label for the point, its box first tried beside it in the unit
// direction, just clear of it.
PendingLabel label_towards(ScalePoint point, ScalePoint direction, std::string text, Color color = color_black,
                           int owned_line = -1) {
    const Real w = text_width_mm(text, label_height_mm), h = label_box_height(label_height_mm);
    const Real reach = std::fabs(direction.x) * w / 2 + std::fabs(direction.y) * h / 2 + 1.2L;
    const ScalePoint centre{point.x + direction.x * reach, point.y + direction.y * reach};
    return {centred_label(centre, std::move(text), color), point, owned_line, false};
}

ScalePoint unit_towards(ScalePoint from, ScalePoint to) {
    const FlatPoint u = unit_vector(flat_of(to) - flat_of(from));
    return {u.x_mm, u.y_mm};
}

ScalePoint middle(ScalePoint p, ScalePoint q) { return {(p.x + q.x) / 2, (p.y + q.y) / 2}; }

struct Bounds {
    Real width = 0, height = 0;
};

Bounds piece_bounds(const CutPiece& piece) {
    Real x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const ScalePoint& p : piece_path(piece))
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    if (!(x0 <= x1)) return {};
    return {x1 - x0, y1 - y0};
}

// "Minimum sheet size" of a piece: its extent plus 5 mm, as the window states it.
std::string sheet_size_text(Bounds b, LengthUnit unit) {
    if (unit == LengthUnit::inch)
        return "Minimum sheet size " + inches_text(b.width + 5) + " x " + inches_text(b.height + 5) + " in";
    return format_mask("Minimum sheet size ####  x  ####", {b.width + 5, b.height + 5});
}

std::string sheet_line(const WorkshopSettings& s, const char* moved) {
    if (s.sheet_thickness_mm <= 0) return "  Sheet thickness        none given: each outline is the inside surface (thin sheet)";
    return "  Sheet thickness        " + length_with_unit(s.sheet_thickness_mm, s.unit) + ": " + moved;
}

std::string tab_line(const WorkshopSettings& s, const char* where) {
    if (s.tab_width_mm <= 0) return "  Tabs                   none (butt joints)";
    return "  Tabs                   " + length_with_unit(s.tab_width_mm, s.unit) + " wide on " + where +
           ", 45\xB0 ends";
}

std::string heading_unit(LengthUnit unit) { return unit == LengthUnit::inch ? "in" : "mm"; }

ScaleText heading_text(std::string text) {
    ScaleText t = text_at({}, std::move(text), color_black);
    t.height_mm = heading_height_mm;
    return t;
}

// ---- the rectangular horn -------------------------------------------------------

struct RectangularHorn {
    HalfTemplateGeometry geometry;
    RectangularHornShape shape;
    HornCornerAngles angles;
    HalfPiece piece;
};

RectangularHorn rectangular_horn(const HornDesign& design, const WorkshopSettings& s) {
    RectangularHorn h;
    h.geometry = half_template_geometry(design);
    h.shape.waveguide_a_mm = 1000 * Real(design.guide.wg_a_m);
    h.shape.waveguide_b_mm = 1000 * Real(design.guide.wg_b_m);
    h.shape.mouth_a_mm = 1000 * Real(design.aperture_a_m);
    h.shape.mouth_b_mm = 1000 * Real(design.aperture_b_m);
    // The axial length from the broad face: its slant height over its tilt
    // across the E-plane flare, (B - b) / 2.
    const Real e = 1000 * Real(design.e_flare_slant_m), rise = (h.shape.mouth_b_mm - h.shape.waveguide_b_mm) / 2;
    h.shape.axial_length_mm = std::sqrt(e * e - rise * rise);
    h.angles = horn_corner_angles(h.shape);
    HalfPieceInput input;
    for (int i = 0; i < 6; ++i)
        input.corners[i] = {1000 * Real(h.geometry.corners[i].x_m), 1000 * Real(h.geometry.corners[i].y_m)};
    input.bend_deg = h.angles.bend_deg;
    input.sheet = sheet_of_thickness(s.sheet_thickness_mm);
    input.tab_width_mm = s.tab_width_mm;
    h.piece = half_piece(input);
    return h;
}

TrueScaleDrawing half_template_page(const HornDesign& design, const WorkshopSettings& s, const RectangularHorn& h) {
    TrueScaleDrawing d;
    d.unit = s.unit;
    for (const TemplatePoint& c : h.geometry.corners) d.corners.push_back({1000 * Real(c.x_m), 1000 * Real(c.y_m)});
    const auto& p = d.corners;

    // 1. The piece, its fold and its tab's fold, dashed.
    add_piece(d, straight_piece(h.piece.outline));
    const int fold_line = static_cast<int>(d.lines.size());
    add_line(d, point_of(h.piece.fold.from), point_of(h.piece.fold.to), ScaleLineKind::fold);
    if (h.piece.has_tab)
        add_line(d, point_of(h.piece.tab_fold.from), point_of(h.piece.tab_fold.to), ScaleLineKind::fold);

    // 2. The labels, the first placed keeping their places best: the fold,
    //    the corners' coordinates, the edge lengths, the joins.
    std::vector<PendingLabel> labels;
    const ScalePoint broad_centre{(p[0].x + p[1].x + p[2].x + p[3].x) / 4, (p[0].y + p[1].y + p[2].y + p[3].y) / 4};
    const ScalePoint narrow_centre{(p[1].x + p[4].x + p[5].x + p[2].x) / 4, (p[1].y + p[4].y + p[5].y + p[2].y) / 4};
    const ScalePoint fold_middle = middle(point_of(h.piece.fold.from), point_of(h.piece.fold.to));
    labels.push_back(label_towards(fold_middle, unit_towards(fold_middle, narrow_centre),
                                   "fold " + angle_text(h.angles.bend_deg) + " (inside " +
                                       angle_text(h.angles.dihedral_deg) + ")",
                                   color_magenta, fold_line));
    // Each corner by its name and where it is cut: on thin sheet the
    // design's corner, on thick sheet the outline's (the narrow face moved
    // out, the joining edge moved out).
    const bool thick = s.sheet_thickness_mm > 0;
    ScalePoint corner_cut[6], corner_towards[6];
    for (int i = 0; i < 6; ++i) {
        const ScalePoint cut = corner_cut[i] = thick ? point_of(h.piece.cut_corners[i]) : p[i];
        const ScalePoint towards = corner_towards[i] = unit_towards(cut, i < 4 ? broad_centre : narrow_centre);
        const float x_m = thick ? float(cut.x / 1000) : h.geometry.corners[i].x_m;
        const float y_m = thick ? float(cut.y / 1000) : h.geometry.corners[i].y_m;
        // Appended piece by piece (a long chain of + trips GCC 12's -Wrestrict).
        std::string text = "P";
        text += std::to_string(i);
        text += " (";
        text += coordinate_text(x_m, s.unit);
        text += ", ";
        text += coordinate_text(y_m, s.unit);
        text += ")";
        labels.push_back(label_towards(cut, towards, text));
    }
    auto edge_length = [&](float m) {
        return s.unit == LengthUnit::inch ? inches_text(1000 * Real(m))
                                          : trimmed(format_mask("####.#", {1000 * Real(m)}));
    };
    const struct {
        int from, to;
        std::string text;
        ScalePoint inside;
    } edges[] = {
        {0, 3, edge_length(corner_edges(design).broad_face_m), broad_centre},
        {0, 1, edge_length(design.aperture_a_m), broad_centre},
        {1, 4, edge_length(design.aperture_b_m), narrow_centre},
        {0, 3, h.piece.has_tab ? "tab: fold over P4-P5 of the other half" : "join to P4-P5 of the other half",
         broad_centre},
        {4, 5, "join to P0-P3 of the other half", narrow_centre},
    };
    for (const auto& e : edges) {
        const ScalePoint m = middle(p[e.from], p[e.to]);
        const bool join = e.text.starts_with("join") || e.text.starts_with("tab");
        labels.push_back(label_towards(m, unit_towards(m, e.inside), e.text, join ? color_black : color_blue));
        labels.back().optional = join;
    }

    // 3. The top band and the layout.
    const std::string unit = heading_unit(s.unit);
    // The guide's sides by the guide's letters: A and B are the mouth's.
    auto guide = [&](const char* name, float m) {
        return s.unit == LengthUnit::inch ? std::string(name) + " = " + inches_text(1000 * Real(m))
                                          : format_mask((std::string(name) + " = ####.#").c_str(), {1000 * Real(m)});
    };
    MarginLine heading{{heading_text("HALF CUTTING TEMPLATE  (X , Y) Coordinates,  " + unit + "   cut 2")}};
    MarginLine sheet{{text_at({}, sheet_size_text(d.pieces.empty() ? Bounds{} : piece_bounds(d.pieces[0]), s.unit),
                              color_black),
                      text_at({}, guide("waveguide a", design.guide.wg_a_m), color_blue),
                      text_at({}, guide("b", design.guide.wg_b_m), color_blue)}};
    MarginLine summary{{text_at({}, design.summary_line, summary_color)}};
    const std::vector<MarginLine> top = with_failed_checks({heading, sheet, summary}, s);
    // A small template crowds its corners' labels: one placed nearer
    // another corner than its own, or far from its own, is ambiguous. Such
    // corners are then named on the outline alone ("P4") and their
    // coordinates listed in the top band.
    TrueScaleDrawing trial = d;
    const std::vector<ScalePoint> spots = lay_out_page(trial, top, labels);
    auto reach = [&](std::size_t k, ScalePoint corner) {  // from the label's box to the point
        const Real w = text_width_mm(labels[k].text.text, label_height_mm), hh = label_box_height(label_height_mm);
        return std::hypot(std::max(0.0L, std::fabs(spots[k].x - corner.x) - w / 2),
                          std::max(0.0L, std::fabs(spots[k].y - corner.y) - hh / 2));
    };
    std::string listing;
    for (int i = 0; i < 6; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) + 1;  // after the fold's label
        if (!std::isfinite(spots[k].x) || !std::isfinite(spots[k].y)) continue;
        const Real own = reach(k, corner_cut[i]);
        Real other = INFINITY;
        for (int j = 0; j < 6; ++j)
            if (j != i) other = std::min(other, reach(k, corner_cut[j]));
        const bool ambiguous = other < own + 2;
        if (!ambiguous) continue;
        listing += (listing.empty() ? "" : "   ") + labels[k].text.text;
        labels[k] = label_towards(corner_cut[i], corner_towards[i], "P" + std::to_string(i));
    }
    if (listing.empty()) return trial;
    std::vector<MarginLine> listed = top;
    listed.insert(listed.begin() + 2, MarginLine{{text_at({}, listing, color_black)}});
    lay_out_page(d, listed, labels);
    return d;
}

TrueScaleDrawing section_page(const HornDesign& design, const WorkshopSettings& s, const WaveguideSection& w) {
    TrueScaleDrawing d;
    d.unit = s.unit;
    // 1. The strip from the back short (x = 0), its folds; the probe's
    //    hole; the back short's plate below the strip.
    add_piece(d, straight_piece(w.outline));
    std::vector<int> fold_lines;
    for (const FlatSegment& fold : w.folds) {
        fold_lines.push_back(static_cast<int>(d.lines.size()));
        add_line(d, point_of(fold.from), point_of(fold.to), ScaleLineKind::fold);
    }
    if (w.has_tab) add_line(d, point_of(w.tab_fold.from), point_of(w.tab_fold.to), ScaleLineKind::fold);
    const ScalePoint hole = point_of(w.probe_hole_centre);
    if (w.connector) add_piece(d, circle_piece(hole, w.probe_hole_diameter_mm));
    if (w.socket_fits)
        for (const FlatPoint& q : w.socket_holes) add_piece(d, circle_piece(point_of(q), w.socket_hole_diameter_mm));
    Real plate_height = 0, plate_width = 0;
    for (const FlatPoint& q : w.back_short) plate_height = std::max(plate_height, q.y_mm), plate_width = std::max(plate_width, q.x_mm);
    if (!w.back_short.empty()) add_piece(d, straight_piece(w.back_short, {0, -plate_height - piece_gap_mm}));
    // The joint beside the back short, its top level with the short's: the
    // joining plate, or the cover flange with its bolt holes and their
    // centre marks to drill by.
    const Real a = 1000 * Real(design.guide.wg_a_m), b = 1000 * Real(design.guide.wg_b_m);
    const std::optional<CoverFlange> flange =
        s.joint == FeedJoint::cover ? cover_flange(design.guide.wg_number) : std::nullopt;
    const FlatPolygon& joint_outline = flange ? flange_drilling(*flange, a, b).outline : w.joining_plate;
    Real joint_height = 0, joint_width = 0;
    for (const FlatPoint& q : joint_outline) joint_height = std::max(joint_height, q.y_mm), joint_width = std::max(joint_width, q.x_mm);
    const ScalePoint joint_at{w.back_short.empty() ? 0 : plate_width + piece_gap_mm, -joint_height - piece_gap_mm};
    add_piece(d, straight_piece(joint_outline, joint_at));
    if (flange) {
        const FlangeDrilling drilling = flange_drilling(*flange, a, b);
        add_piece(d, straight_piece(drilling.window, joint_at));
        for (const FlatPoint& c : drilling.hole_centres) {
            const ScalePoint centre{joint_at.x + c.x_mm, joint_at.y + c.y_mm};
            add_piece(d, circle_piece(centre, drilling.hole_mm));
            const Real mark = drilling.hole_mm / 2 + 1;
            add_line(d, {centre.x - mark, centre.y}, {centre.x + mark, centre.y}, ScaleLineKind::guide);
            add_line(d, {centre.x, centre.y - mark}, {centre.x, centre.y + mark}, ScaleLineKind::guide);
        }
    } else {
        add_piece(d, straight_piece(w.plate_window, joint_at));
    }
    d.corners = {{0, 0}};

    // 2. The labels: the probe, the folds, the walls, the plate.
    std::vector<PendingLabel> labels;
    if (w.connector)
        labels.push_back(label_towards(hole, {1, 0}, "probe " + length_text(w.probe_hole_diameter_mm, s.unit), color_red));
    for (std::size_t k = 0; k < fold_lines.size(); ++k) {
        const ScalePoint at{w.length_mm * (0.25L + 0.5L * (k % 2)), w.folds[k].from.y_mm};
        labels.push_back(label_towards(at, {0, 1}, "fold 90\xB0", color_magenta, fold_lines[k]));
    }
    const char* walls[4] = {w.connector ? "broad wall (probe)" : "broad wall", "narrow wall", "broad wall", "narrow wall"};
    const Real widths[4] = {1000 * Real(design.guide.wg_a_m), 1000 * Real(design.guide.wg_b_m),
                            1000 * Real(design.guide.wg_a_m), 1000 * Real(design.guide.wg_b_m)};
    for (int k = 0; k < 4; ++k)
        labels.push_back(label_towards({w.length_mm * 0.75L, w.wall_start_y_mm[k] + widths[k] / 2}, {0, -1}, walls[k]));
    if (!w.back_short.empty())
        labels.push_back(label_towards({plate_width / 2, -plate_height - piece_gap_mm}, {0, -1},
                                       "back short: over the end by the probe", color_black));
    labels.push_back(label_towards({joint_at.x + joint_width / 2, joint_at.y + joint_height / 2}, {0, 0},
                                   "window " + length_text(a, s.unit) + " x " + length_text(b, s.unit), color_blue));
    labels.push_back(label_towards({joint_at.x + joint_width / 2, joint_at.y}, {0, -1},
                                   flange ? std::string("cover flange ") + flange->name + ": cut 2, holes " +
                                                drill_length(flange->hole_mm, s.unit)
                                          : std::string("joining plate: section on one face, horn on the other"),
                                   color_black));
    labels.push_back(label_towards({w.length_mm, w.wall_start_y_mm[1]}, {1, 0},
                                   flange ? "to the cover flange" : "to the joining plate", color_black));
    labels.back().optional = true;
    if (w.socket_fits)
        labels.push_back(label_towards(point_of(w.socket_holes[0]), {0, -1},
                                       std::string(w.connector->name) + " socket: 4 x " +
                                           length_text(w.socket_hole_diameter_mm, s.unit),
                                       color_red));

    // 3. The top band.
    const std::string name = guide_name(design);
    MarginLine heading{{heading_text("WAVEGUIDE SECTION  " + name + "  " + heading_unit(s.unit) + "   cut 1")}};
    MarginLine feed{{text_at({}, "guide wavelength " + length_with_unit(w.feed.guide_wavelength_mm, s.unit) +
                                     (w.connector ? ", probe " + length_with_unit(w.feed.probe_from_short_mm, s.unit) +
                                                        " from the short, " +
                                                        length_with_unit(w.feed.probe_length_mm, s.unit) +
                                                        (s.matched_probe ? " long (matched)" : " long (trim)")
                                                  : std::string(", no probe: fed from a waveguide flange")),
                             color_black)}};
    MarginLine summary{{text_at({}, design.summary_line, summary_color)}};
    lay_out_page(d, {heading, feed, summary}, labels);
    return d;
}

// The cone's throat guide: the strip rolled into the tube, its probe hole,
// the back short's disc and the joining plate's ring.
TrueScaleDrawing tube_page(const HornDesign& design, const WorkshopSettings& s, const ThroatTube& tube) {
    TrueScaleDrawing d;
    d.unit = s.unit;
    add_piece(d, straight_piece(tube.outline));
    if (tube.has_tab) add_line(d, point_of(tube.tab_fold.from), point_of(tube.tab_fold.to), ScaleLineKind::fold);
    const ScalePoint hole = point_of(tube.probe_hole_centre);
    if (tube.connector) add_piece(d, circle_piece(hole, tube.probe_hole_diameter_mm));
    const Real disc = tube.back_short_diameter_mm, ring = tube.plate_outside_mm;
    const Real ring_left = disc > 0 ? disc + piece_gap_mm : 0;
    const ScalePoint disc_centre{disc / 2, -disc / 2 - piece_gap_mm};
    const ScalePoint ring_centre{ring_left + ring / 2, -ring / 2 - piece_gap_mm};
    if (disc > 0) add_piece(d, circle_piece(disc_centre, disc));
    add_piece(d, circle_piece(ring_centre, ring));
    add_piece(d, circle_piece(ring_centre, tube.plate_window_mm));
    // The socket's pad to drill: its square, the probe's hole and the four
    // tapped holes, beside the ring.
    ScalePoint pad_centre{};
    if (tube.pad) {
        const SocketPad& pad = *tube.pad;
        const Real half = pad.side_mm / 2, spacing = tube.connector->hole_spacing_mm / 2;
        pad_centre = {ring_left + ring + piece_gap_mm + half, -half - piece_gap_mm};
        add_piece(d, straight_piece({{-half, -half}, {half, -half}, {half, half}, {-half, half}}, pad_centre));
        add_piece(d, circle_piece(pad_centre, tube.probe_hole_diameter_mm));
        for (const Real sx : {-1.0L, 1.0L})
            for (const Real sy : {-1.0L, 1.0L})
                add_piece(d, circle_piece({pad_centre.x + sx * spacing, pad_centre.y + sy * spacing},
                                          tube.connector->tapping_hole_mm));
    }
    d.corners = {{0, 0}};

    std::vector<PendingLabel> labels;
    if (tube.connector)
        labels.push_back(label_towards(hole, {1, 0}, "probe " + length_text(tube.probe_hole_diameter_mm, s.unit), color_red));
    labels.push_back(label_towards({tube.length_mm * 0.7L, tube.circumference_mm * 0.75L}, {0, 0},
                                   "roll, the long edges meeting" + std::string(tube.has_tab ? " over the tab" : "")));
    labels.push_back(label_towards({tube.length_mm, tube.circumference_mm / 4}, {1, 0}, "to the joining plate"));
    labels.back().optional = true;
    if (disc > 0)
        labels.push_back(label_towards({disc_centre.x, -disc - piece_gap_mm}, {0, -1},
                                       "back short " + length_text(disc, s.unit) + ": over the end by the probe"));
    labels.push_back(label_towards({ring_centre.x, ring_centre.y}, {0, 0},
                                   "window " + length_text(tube.plate_window_mm, s.unit), color_blue));
    labels.push_back(label_towards({ring_centre.x, -ring - piece_gap_mm}, {0, -1},
                                   "joining plate " + length_text(ring, s.unit) + ": tube on one face, cone on the other"));
    if (tube.pad)
        labels.push_back(label_towards({pad_centre.x, pad_centre.y - tube.pad->side_mm / 2}, {0, -1},
                                       "socket pad: tap 4 x M2.5", color_red));
    CircularThroat throat = circular_throat(Real(design.input.freq_mhz) / 1000);
    if (s.matched_probe) {
        throat.probe_from_short_mm = s.matched_probe->short_distance_mm;
        throat.probe_length_mm = s.matched_probe->pin_length_mm;
    }
    MarginLine heading{{heading_text("THROAT GUIDE  d = " + length_text(throat.diameter_mm, s.unit) + "   " +
                                     heading_unit(s.unit) + "   cut 1")}};
    MarginLine feed{{text_at({}, "guide wavelength " + length_with_unit(throat.guide_wavelength_mm, s.unit) +
                                     (tube.connector ? ", probe " + length_with_unit(throat.probe_from_short_mm, s.unit) +
                                                           " from the short, " +
                                                           length_with_unit(throat.probe_length_mm, s.unit) +
                                                           (s.matched_probe ? " long (matched)" : " long (trim)")
                                                     : std::string(", no probe: fed from a flange")),
                             color_black)}};
    MarginLine summary{{text_at({}, design.summary_line, summary_color)}};
    lay_out_page(d, {heading, feed, summary}, labels);
    return d;
}

std::string throat_label(Real diameter_mm, LengthUnit unit) {
    std::string text = "throat ";
    text += length_with_unit(diameter_mm, unit);
    text += " across";
    return text;
}

std::string design_title(const HornDesign& design, const char* kind) {
    std::string title = std::string("BUILD SHEET   ") + kind + " horn   " + frequency_ghz_text(design.input.freq_mhz) +
                        " GHz   " + gain_db_text(design.input.gain_db) + " dB";
    if (design.guide.wg_number > 0 && std::string(kind) != "conical") title += "   WG" + std::to_string(design.guide.wg_number);
    return title;
}


// The feed's band, and whether its probe is matched over it or the rule's.
std::vector<std::string> band_lines(const FeedBand& band, const std::optional<MatchedProbe>& matched) {
    if (matched)
        return {printed("  Band                   %.3Lf to %.3Lf GHz; the probe matched over it on full-wave runs:",
                        band.low_ghz, band.high_ghz),
                printed("                         return loss %.1Lf dB or better over the band, %.1Lf dB at %.6Lg GHz",
                        matched->worst_return_loss_db, matched->centre_return_loss_db, matched->centre_ghz)};
    return {printed("  Band                   %.3Lf to %.3Lf GHz; the probe's length and place are the rule's,",
                    band.low_ghz, band.high_ghz),
            "                         not matched over it: trim the pin for the least reflection"};
}

// How the probe's place and length were found.
const char* probe_place_note(const std::optional<MatchedProbe>& m) {
    return m ? " (matched over the band)" : " (a quarter guide wavelength)";
}
const char* probe_length_note(const std::optional<MatchedProbe>& m) {
    return m ? " (matched: cut it to this)" : " (a quarter wavelength: trim)";
}

std::vector<std::string> no_probe_lines(const FeedBand& band) {
    return {printed("  Band                   %.3Lf to %.3Lf GHz: no coax connector is rated to %.3Lf GHz, so", band.low_ghz,
                    band.high_ghz, band.high_ghz),
            "                         no probe: feed the guide from a waveguide flange on its far end",
            "                         (the guide's standard flange, not drawn here); no back short"};
}

// The socket and how far its pin must stand past its flange to reach the
// probe's length inside the guide.
std::vector<std::string> connector_lines(const CoaxConnector& k, Real pin_beyond_mm, LengthUnit u) {
    return {std::string("  Connector              ") + k.name +
                printed(" flange socket, rated to %.0Lf GHz, its pin ", k.rated_ghz) + drill_length(k.pin_mm, u) +
                " across,",
            "                         standing " + length_with_unit(pin_beyond_mm, u) + " past the flange's face"};
}

// The flange's screws, and which side their nuts go.
std::vector<std::string> bolting_lines(const FlangeBolting& b, LengthUnit u) {
    const std::string screws = std::string("  Screws                 4 x ") + b.screws.screw + " with hex nuts: ";
    if (!b.fits)
        return {screws + "no room on the horn's side for a nut",
                printed("                         or a head (its walls flare over the holes, %.1Lf mm short): tap",
                        -std::max(b.nut_horn_mm, b.head_horn_mm)),
                "                         the horn's flange for the screws, put in from the section's side"};
    const bool behind = b.nuts_on_section;
    return {screws + (behind ? "the nuts on the section's side" : "the nuts on the horn's side"),
            "                         (" + length_with_unit(behind ? b.nut_section_mm : b.nut_horn_mm, u) +
                " clear of its walls), the heads on the " + (behind ? "horn's" : "section's") + " (" +
                length_with_unit(behind ? b.head_horn_mm : b.head_section_mm, u) + " clear)"};
}

}  // namespace

FeedBand feed_band(const HornDesign& design, const WorkshopSettings& s) {
    if (s.band_low_ghz > 0 && s.band_high_ghz > s.band_low_ghz) return {s.band_low_ghz, s.band_high_ghz};
    const Real f_ghz = Real(design.input.freq_mhz) / 1000;
    if (design.aperture_diameter_m == 0 && design.guide.wg_number > 0)
        if (const std::optional<WaveguideRow> row = find_waveguide_by_number(design.guide.wg_number))
            return default_feed_band(f_ghz, Real(row->f_low_ghz), Real(row->f_high_ghz));
    return default_feed_band(f_ghz);
}

std::optional<CoaxConnector> feed_connector(const HornDesign& design, const WorkshopSettings& s) {
    return probe_connector(feed_band(design, s).high_ghz);
}

TemplateSet rectangular_templates(const HornDesign& design, const WorkshopSettings& s) {
    TemplateSet set;
    const RectangularHorn h = rectangular_horn(design, s);
    set.cutting = half_template_page(design, s, h);

    WaveguideSectionInput input;
    input.frequency_ghz = Real(design.input.freq_mhz) / 1000;
    input.a_mm = h.shape.waveguide_a_mm;
    input.b_mm = h.shape.waveguide_b_mm;
    input.sheet = sheet_of_thickness(s.sheet_thickness_mm);
    input.tab_width_mm = s.tab_width_mm;
    input.connector = feed_connector(design, s);
    if (s.matched_probe && input.connector) {
        input.matched_pin_mm = s.matched_probe->pin_length_mm;
        input.matched_short_mm = s.matched_probe->short_distance_mm;
    }
    const WaveguideSection w = waveguide_section(input);
    set.has_feed = std::isfinite(w.length_mm) && w.length_mm > 0;
    if (set.has_feed) set.feed = section_page(design, s, w);

    // The build sheet.
    const LengthUnit u = s.unit;
    auto L = [&](Real mm) { return length_with_unit(mm, u); };
    auto pair = [&](Real x, Real y) { return length_text(x, u) + " x " + L(y); };
    const char* kind = design.horn_family == HornFamily::sectoral
                           ? (design.sectoral_choice == SectoralChoice::e_plane ? "E-plane sectoral" : "H-plane sectoral")
                           : "pyramidal";
    const Bounds sheet = set.cutting.pieces.empty() ? Bounds{} : piece_bounds(set.cutting.pieces[0]);
    std::vector<std::string>& b = set.build_sheet;
    b.push_back(design_title(design, kind));
    b.push_back(design.summary_line);
    b.push_back("");
    b.push_back("THE HORN  (inside dimensions)");
    b.push_back("  Mouth A x B            " + pair(h.shape.mouth_a_mm, h.shape.mouth_b_mm));
    b.push_back("  Waveguide a x b        " + pair(h.shape.waveguide_a_mm, h.shape.waveguide_b_mm));
    b.push_back("  Axial length           " + L(h.shape.axial_length_mm));
    b.push_back("  Slant, broad face      " + L(1000 * Real(design.e_flare_slant_m)));
    b.push_back("  Slant, narrow face     " + L(1000 * Real(design.h_flare_slant_m)));
    b.push_back("  Corner edge            " + L(h.angles.corner_edge_mm));
    b.push_back("");
    b.push_back("CUTTING  (template page 1; DXF layer CUT)");
    b.push_back("  Cut 2 half templates, each from a sheet of at least " + pair(sheet.width + 5, sheet.height + 5));
    b.push_back(sheet_line(s, "the outline moves out so that the inside dimensions hold"));
    if (s.sheet_thickness_mm > 0) {
        b.push_back("                         (bend allowance, k = 0.33, inside radius = thickness: the narrow");
        b.push_back("                         face " + L(h.piece.allowance.extra_width_mm) +
                    " further out; the edge P0-P3 " + L(h.piece.seam_extension_mm) + " out)");
    }
    b.push_back(tab_line(s, "P0-P3 of each half"));
    b.push_back("");
    b.push_back("FOLDING AND JOINING  (fold lines dashed; DXF layer FOLD)");
    for (const std::string& line : half_template_instructions(h.angles.bend_deg)) b.push_back("  " + line);
    b.push_back("  The two joins are corners of the horn too: " + angle_text(h.angles.dihedral_deg) + " inside.");
    if (set.has_feed) {
        const RectangularFeed& f = w.feed;
        b.push_back("");
        const std::optional<CoaxConnector>& k = input.connector;
        b.push_back("FEED  " + guide_name(design) + " (" + pair(h.shape.waveguide_a_mm, h.shape.waveguide_b_mm) +
                    "), TE10, " + (k ? "coax probe" : "from a waveguide flange") + "  (template page 2)");
        b.push_back(printed("  TE10 cut-off %.3Lf GHz, next mode %.3Lf GHz: %s at %s GHz", f.cutoff_te10_ghz,
                            f.next_cutoff_ghz, f.single_mode ? "one mode only" : "NOT one mode only",
                            frequency_ghz_text(design.input.freq_mhz).c_str()));
        b.push_back("  Guide wavelength       " + L(f.guide_wavelength_mm));
        const FeedBand band = feed_band(design, s);
        if (k) {
            for (const std::string& line : band_lines(band, s.matched_probe)) b.push_back(line);
            b.push_back("  Probe from back short  " + L(f.probe_from_short_mm) + probe_place_note(s.matched_probe) +
                        ", mid broad wall");
            b.push_back("  Probe length           " + L(f.probe_length_mm) + " from the inside wall" +
                        probe_length_note(s.matched_probe));
            b.push_back("  Probe hole             " + drill_length(k->bore_mm, u) + " (" + k->hole_text + ")");
            for (const std::string& line : connector_lines(*k, s.sheet_thickness_mm + f.probe_length_mm, u)) b.push_back(line);
            if (w.socket_fits)
                b.push_back("  Socket screws          4 holes of " + drill_length(w.socket_hole_diameter_mm, u) +
                            " round the probe hole, their centres on a square of " +
                            drill_length(k->hole_spacing_mm, u));
            else
                b.push_back("  Socket screws          the socket's " + L(k->flange_side_mm) +
                            " flange is wider than the wall here: screw it to a plate soldered on");
            b.push_back("  Section length         " + L(w.length_mm) + ": probe, half a guide wavelength, " +
                        L(section_margin_mm) + " to the joint");
        } else {
            for (const std::string& line : no_probe_lines(band)) b.push_back(line);
            b.push_back("  Section length         " + L(w.length_mm) + ", open at both ends: the flange on its far end,");
            b.push_back("                         " + L(section_margin_mm) + " to the joint");
        }
        if (k)
            b.push_back(printed("  Next mode              %.0Lf dB down at the horn's end of the section",
                                w.higher_mode_decay_db));
        const Real a = h.shape.waveguide_a_mm, bb = h.shape.waveguide_b_mm, rim = joining_plate_rim_mm;
        const std::optional<CoverFlange> flange =
            s.joint == FeedJoint::cover ? cover_flange(design.guide.wg_number) : std::nullopt;
        if (s.joint == FeedJoint::cover && !flange) {
            b.push_back("");
            b.push_back("  No cover flange is tabulated for this guide (only WG16 to WG22): the joining plate");
            b.push_back("  instead.");
        }
        if (flange) {
            const FlangeDrilling drilling = flange_drilling(*flange, a, bb);
            b.push_back("");
            b.push_back(std::string("JOINT  two ") + flange->name +
                        " cover flanges bolted face to face (MIL-DTL-3922; template page 2)");
            auto D = [&](Real mm) { return drill_length(mm, u); };
            b.push_back("  Flange                 " + D(flange->side_mm) + " square, " + D(flange->thickness_mm) +
                        " thick, window " + pair(a, bb));
            b.push_back("  Bolt holes             4 of " + D(flange->hole_mm) + ", their centres " +
                        D(flange->half_spacing_broad_mm) + " either side of the");
            b.push_back("                         centre across the broad side and " +
                        D(flange->half_spacing_narrow_mm) + " across the narrow side");
            b.push_back("                         (" + L(drilling.window_clearance_mm) + " clear of the window, " +
                        L(drilling.edge_clearance_mm) + " of the edge)");
            const Real L_mm = h.shape.axial_length_mm;
            const FlangeBolting bolting =
                flange_bolting(*flange, a, bb, s.sheet_thickness_mm, (h.shape.mouth_a_mm - a) / (2 * L_mm),
                               (h.shape.mouth_b_mm - bb) / (2 * L_mm));
            for (const std::string& line : bolting_lines(bolting, u)) b.push_back(line);
            b.push_back("  Stand the section's open end on one flange and the horn's throat on the other,");
            b.push_back("  each with its inside walls flush with the window's sides; solder both round the");
            b.push_back("  outside of their walls, the flanges' holes in line, and bolt the flanges together.");
            b.push_back("  Either flange also mates with a standard one on a guide or a transition.");
        } else {
        b.push_back("");
        b.push_back("JOINT  the section and the horn on a joining plate  (template page 2)");
        b.push_back("  Plate                  " + pair(a + 2 * rim, bb + 2 * rim) + ", window " + pair(a, bb) +
                    " (the guide's inside)");
        b.push_back("  Stand the section's open end on one face and the horn's throat on the other,");
        b.push_back("  each with its inside walls flush with the window's sides (no step inside, no");
        b.push_back("  clearance needed); solder both round the outside of their walls.");
        if (s.sheet_thickness_mm > 0)
            b.push_back("  Their outsides, " + pair(a + 2 * s.sheet_thickness_mm, bb + 2 * s.sheet_thickness_mm) +
                        ", leave " + L(rim - s.sheet_thickness_mm) + " of the rim for the fillet.");
        }
    }
    return set;
}

TemplateSet conical_templates(const HornDesign& design, const WorkshopSettings& s) {
    TemplateSet set;
    TrueScaleDrawing& d = set.cutting;
    d.unit = s.unit;
    const Real D = 1000 * Real(design.aperture_diameter_m), slant = 1000 * Real(design.cone_slant_length_m);
    CircularThroat throat = circular_throat(Real(design.input.freq_mhz) / 1000);
    if (s.matched_probe) {
        throat.probe_from_short_mm = s.matched_probe->short_distance_mm;
        throat.probe_length_mm = s.matched_probe->pin_length_mm;
    }
    // A mouth no wider than the throat (a gain far below the formulas'
    // range) leaves nothing to truncate: the sector then runs to the apex.
    const bool truncated = throat.diameter_mm < D;
    const ConeSector inside = truncated_cone_sector(D, slant, truncated ? throat.diameter_mm : 0);
    const ConeSector sector = s.sheet_thickness_mm > 0 ? thick_cone_sector(inside, s.sheet_thickness_mm) : inside;

    // 1. The annular sector: the outer arc counter-clockwise, the left
    //    edge, the inner arc back, the right edge (the tab's, when it has one).
    const Real bulge = std::tan(sector.angle_deg * M_PIl / 180 / 4);
    FlatPolygon outline{sector.outer_right, sector.outer_left, sector.inner_left, sector.inner_right};
    std::vector<Real> bulges{bulge, 0, -bulge, 0};
    if (!(sector.inner_radius_mm > 0)) {  // the apex
        outline = {sector.outer_right, sector.outer_left, {0, 0}};
        bulges = {bulge, 0, 0};
    }
    const std::size_t right_edge = outline.size() - 1;
    if (s.tab_width_mm > 0) {
        outline = outline_with_tab(outline, right_edge, s.tab_width_mm);
        bulges.resize(outline.size(), 0);
    }
    CutPiece piece = straight_piece(outline);
    piece.bulges = bulges;
    // A sector of a full turn or more (a gain far below the formulas'
    // range) cannot be rolled into a cone: nothing is cut.
    const bool rollable = sector.angle_deg > 0 && sector.angle_deg < 360;
    if (rollable) add_piece(d, piece);
    d.corners = {point_of(sector.outer_right), point_of(sector.outer_left), point_of(sector.inner_left),
                 point_of(sector.inner_right)};
    if (s.tab_width_mm > 0 && outline.size() > right_edge + 1)
        add_line(d, point_of(sector.inner_right), point_of(sector.outer_right), ScaleLineKind::fold);
    add_line(d, point_of(sector.outer_right), point_of(sector.outer_left), ScaleLineKind::guide);

    // 2. The labels.
    const Real half = sector.angle_deg / 2 * M_PIl / 180;
    const Real mid_radius = (sector.inner_radius_mm + sector.outer_radius_mm) / 2;
    std::vector<PendingLabel> labels;
    labels.push_back(label_towards({0, mid_radius}, {0, 1}, "Angle " + angle_text(sector.angle_deg), color_red));
    const ScalePoint right_middle = middle(point_of(sector.inner_right), point_of(sector.outer_right));
    const ScalePoint left_middle = middle(point_of(sector.inner_left), point_of(sector.outer_left));
    labels.push_back(label_towards(right_middle, {-std::cos(half), std::sin(half)},
                                   "Radius " + length_text(sector.outer_radius_mm, s.unit) + " to " +
                                       length_text(sector.inner_radius_mm, s.unit),
                                   color_blue));
    labels.push_back(label_towards({0, sector.outer_right.y_mm}, {0, -1},
                                   "chord " + length_text(2 * sector.outer_right.x_mm, s.unit), color_blue));
    labels.push_back(label_towards(left_middle, {std::cos(half), std::sin(half)},
                                   s.tab_width_mm > 0 ? "join over the tab" : "join to the other straight edge"));
    labels.back().optional = true;
    labels.push_back(label_towards({0, sector.inner_right.y_mm}, {0, 1},
                                   truncated ? throat_label(throat.diameter_mm, s.unit)
                                             : std::string("apex: the mouth is no wider than a throat")));
    ThroatTube tube;
    if (truncated) {
        ThroatTubeInput input;
        input.throat = throat;
        input.margin_mm = section_margin_mm;
        input.thickness_mm = s.sheet_thickness_mm;
        input.tab_width_mm = s.tab_width_mm;
        input.connector = feed_connector(design, s);
        tube = throat_tube(input);
        set.has_feed = std::isfinite(tube.length_mm) && tube.length_mm > 0;
        if (set.has_feed) set.feed = tube_page(design, s, tube);
    }
    MarginLine heading{{heading_text("CONICAL HORN CUTTING TEMPLATE    " + heading_unit(s.unit))}};
    MarginLine sheet{{text_at({}, sheet_size_text(piece_bounds(piece), s.unit), color_black)}};
    MarginLine summary{{text_at({}, design.summary_line, summary_color)}};
    lay_out_page(d, with_failed_checks({heading, sheet, summary}, s), labels);

    // 3. The build sheet.
    const LengthUnit u = s.unit;
    auto L = [&](Real mm) { return length_with_unit(mm, u); };
    const Bounds b = piece_bounds(piece);
    std::vector<std::string>& t = set.build_sheet;
    t.push_back(design_title(design, "conical"));
    t.push_back(design.summary_line);
    t.push_back("");
    t.push_back("THE HORN  (inside dimensions)");
    t.push_back("  Mouth diameter D       " + L(D));
    t.push_back("  Slant, apex to rim     " + L(slant));
    t.push_back("  Cone half-angle        " + angle_text(inside.half_angle_deg));
    t.push_back("  Throat to mouth        " + L(inside.axial_length_mm) + " along the axis");
    t.push_back("");
    const std::optional<CoaxConnector> k = feed_connector(design, s);
    t.push_back(std::string("THROAT  circular guide, TE11, ") + (k ? "coax probe" : "from a flange") +
                (set.has_feed ? "  (template page 2)" : ""));
    if (!truncated) t.push_back("  NOT TRUNCATED: the mouth is no wider than the throat; the sector runs to the apex");
    t.push_back("  Throat diameter d      " + L(throat.diameter_mm) + ": the frequency at the geometric middle");
    t.push_back(printed("                         of the one-mode window (TE11 cut-off %.3Lf GHz, TM01 %.3Lf GHz)",
                        throat.cutoff_te11_ghz, throat.cutoff_tm01_ghz));
    t.push_back("  Guide wavelength       " + L(throat.guide_wavelength_mm));
    if (k) {
        for (const std::string& line : band_lines(feed_band(design, s), s.matched_probe)) t.push_back(line);
        t.push_back("  Probe from back short  " + L(throat.probe_from_short_mm) + probe_place_note(s.matched_probe));
        t.push_back("  Probe length           " + L(throat.probe_length_mm) + probe_length_note(s.matched_probe));
    } else {
        for (const std::string& line : no_probe_lines(feed_band(design, s))) t.push_back(line);
    }
    if (set.has_feed) {
        if (tube.pad) {
            const SocketPad& pad = *tube.pad;
            t.push_back("  Probe hole             " + drill_length(k->bore_mm, u) + " (" + k->hole_text + "), a half turn");
            t.push_back("                         from the seam, through the tube and the socket's pad");
            for (const std::string& line : connector_lines(*k, pad.pin_beyond_flange_mm, u)) t.push_back(line);
            t.push_back("  Socket pad             a block " + length_text(pad.side_mm, u) + " x " + L(pad.side_mm) +
                        ", " + L(pad.thickness_mm) + " thick, a groove of");
            t.push_back("                         " + L(pad.groove_radius_mm) + " radius " + L(pad.groove_depth_mm) +
                        " deep along its underside (template");
            t.push_back("                         page 2): solder it on the tube over the probe's hole, drill the hole");
            t.push_back("                         through both, tap 4 x M2.5 into the block only, " + L(pad.screw_depth_mm) +
                        " deep at most");
            t.push_back("                         (the flat socket cannot sit on the round tube: no screw holes in it)");
        }
        t.push_back("  Tube                   " + L(tube.length_mm) + " long: " +
                    (k ? "probe, half a guide wavelength, " : "open at both ends, ") + L(section_margin_mm) +
                    " to the joint;");
        t.push_back("                         rolled from a strip " + length_text(tube.length_mm, u) + " x " +
                    L(tube.circumference_mm) + (s.sheet_thickness_mm > 0 ? " (round its mid-plane)" : ""));
        if (k)
            t.push_back("  Back short             a disc of " + L(tube.back_short_diameter_mm) +
                        " soldered over the end by the probe");
        t.push_back("");
        t.push_back("JOINT  the tube and the cone on a joining plate  (template page 2)");
        if (s.joint == FeedJoint::cover)
            t.push_back("  (No cover flange: the round throat guide has none; the joining plate instead.)");
        t.push_back("  Plate                  a ring of " + L(tube.plate_outside_mm) + ", window " +
                    L(tube.plate_window_mm) + " (the throat's inside)");
        t.push_back("  Stand the tube's open end on one face and the cone's throat on the other, each");
        t.push_back("  with its inside flush with the window; solder both round the outside.");
    }
    t.push_back("");
    t.push_back("CUTTING  (template page 1; DXF layer CUT)");
    if (!rollable) t.push_back("  NOTHING TO CUT: a sector of " + angle_text(sector.angle_deg) + " cannot be rolled into a cone");
    t.push_back("  Cut 1 annular sector of " + angle_text(sector.angle_deg) + ", radii " +
                length_text(sector.inner_radius_mm, u) + " and " + L(sector.outer_radius_mm));
    t.push_back("  from a sheet of at least " + length_text(b.width + 5, u) + " x " + L(b.height + 5));
    t.push_back(sheet_line(s, "both radii grow to the rolled wall's mid-plane"));
    t.push_back(tab_line(s, "the right-hand straight edge"));
    t.push_back("");
    t.push_back("ROLLING AND JOINING");
    t.push_back("  Roll the sector into the cone, the arcs becoming the mouth and the throat,");
    t.push_back("  and join its two straight edges" + std::string(s.tab_width_mm > 0 ? " over the tab." : "."));
    return set;
}

// ---- the dual-mode horn and the choke feed ------------------------------------

namespace {

// Pieces laid in rows down the page: each moved so that its box's top
// left corner lies at the row's cursor on the row's top; the next row
// starts below the row's tallest piece.
struct PieceRows {
    Real cursor = 0, row_top = 0, row_height = 0;
    // The offset that puts a box of (x0, y0)-(x1, y1) next in the row.
    ScalePoint place(Real x0, Real y0, Real x1, Real y1) {
        const ScalePoint offset{cursor - x0, row_top - y1};
        cursor += (x1 - x0) + piece_gap_mm;
        row_height = std::max(row_height, y1 - y0);
        return offset;
    }
    // The centre of a circle of the diameter placed next in the row.
    ScalePoint place_circle(Real diameter) {
        const ScalePoint at = place(0, 0, diameter, diameter);
        return {at.x + diameter / 2, at.y + diameter / 2};
    }
    void next_row() {
        row_top -= row_height + piece_gap_mm;
        cursor = 0;
        row_height = 0;
    }
};

// The box round a piece's outline, its arcs included.
struct PieceBox {
    Real x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};
PieceBox piece_box(const CutPiece& piece) {
    PieceBox b;
    for (const ScalePoint& q : piece_path(piece))
        b.x0 = std::min(b.x0, q.x), b.y0 = std::min(b.y0, q.y), b.x1 = std::max(b.x1, q.x), b.y1 = std::max(b.y1, q.y);
    return b;
}

ScalePoint moved(ScalePoint p, ScalePoint by) { return {p.x + by.x, p.y + by.y}; }

CutPiece moved_piece(CutPiece piece, ScalePoint by) {
    for (ScalePoint& p : piece.corners) p = moved(p, by);
    return piece;
}

// A rolled strip placed next in the rows, its tab's fold dashed, its
// labels in its middle; lying on its side (its length up the page) when
// it is far longer round than along, as a choke's cup wall is.
void add_strip(TrueScaleDrawing& d, std::vector<PendingLabel>& labels, PieceRows& rows, const TubeStrip& strip,
               const std::string& name, const WorkshopSettings& s) {
    const bool on_side = strip.circumference_mm > 4 * strip.length_mm;
    auto turned = [on_side](ScalePoint p) { return on_side ? ScalePoint{-p.y, p.x} : p; };
    CutPiece piece = straight_piece(strip.outline);
    for (ScalePoint& p : piece.corners) p = turned(p);
    const PieceBox b = piece_box(piece);
    const ScalePoint at = rows.place(b.x0, b.y0, b.x1, b.y1);
    add_piece(d, moved_piece(piece, at));
    if (strip.has_tab)
        add_line(d, moved(turned(point_of(strip.tab_fold.from)), at), moved(turned(point_of(strip.tab_fold.to)), at),
                 ScaleLineKind::fold);
    labels.push_back(label_towards(moved(turned({strip.length_mm / 2, strip.circumference_mm / 2}), at), {0, 0},
                                   name + ": roll to " + length_text(strip.inside_diameter_mm, s.unit) + " inside"));
    labels.push_back(label_towards(moved(turned({strip.length_mm / 2, strip.circumference_mm / 4}), at), {0, 0},
                                   length_text(strip.length_mm, s.unit) + " x " + length_text(strip.circumference_mm, s.unit),
                                   color_blue));
}

// A ring (or a disc) centred at the offset; its label below it.
void add_ring(TrueScaleDrawing& d, std::vector<PendingLabel>& labels, const FlatRing& ring, ScalePoint centre,
              const std::string& name, const WorkshopSettings& s) {
    add_piece(d, circle_piece(centre, ring.outer_mm));
    if (ring.inner_mm > 0) {
        add_piece(d, circle_piece(centre, ring.inner_mm));
        labels.push_back(label_towards(centre, {0, 0}, "window " + length_text(ring.inner_mm, s.unit), color_blue));
    }
    labels.push_back(label_towards({centre.x, centre.y - ring.outer_mm / 2}, {0, -1},
                                   name + " " + length_text(ring.outer_mm, s.unit), color_black));
}

const char* revolved_kind_text(const RevolvedFeedShape& shape) { return shape.choke ? "choke-ring feed" : "dual-mode horn"; }

std::string revolved_summary(const RevolvedFeedShape& f, LengthUnit u) {
    auto L = [u](Real mm) { return length_text(mm, u); };
    if (f.choke)
        return "Choke-ring feed: guide " + L(f.throat_mm) + ", choke " + L(f.depth_mm) + " deep, " + L(f.width_mm) +
               " wide, its face " + length_with_unit(std::fabs(f.setback_mm), u) +
               (f.setback_mm >= 0 ? " behind" : " ahead of") + " the guide's mouth";
    return "Dual-mode horn: input guide " + L(f.throat_mm) + ", main guide " + L(f.mouth_mm) + ", step " +
           L(f.step_mm) + ", phasing " + length_with_unit(f.phasing_mm, u);
}

// The body: the dual-mode's taper, rings and main guide; the choke's cup
// wall and floor ring.
TrueScaleDrawing revolved_body_page(const RevolvedFeedShape& f, const WorkshopSettings& s, const RevolvedPieces& p) {
    TrueScaleDrawing d;
    d.unit = s.unit;
    std::vector<PendingLabel> labels;
    PieceRows rows;
    const LengthUnit u = s.unit;
    if (!p.choke) {
        if (p.has_taper) {
            // The taper's sector as the cone's: apex at the origin, before the offset.
            const ConeSector& c = p.taper;
            const Real bulge = std::tan(c.angle_deg * M_PIl / 180 / 4);
            FlatPolygon outline{c.outer_right, c.outer_left, c.inner_left, c.inner_right};
            std::vector<Real> bulges{bulge, 0, -bulge, 0};
            if (s.tab_width_mm > 0) {
                outline = outline_with_tab(outline, 3, s.tab_width_mm);
                bulges.resize(outline.size(), 0);
            }
            CutPiece piece = straight_piece(outline);
            piece.bulges = bulges;
            const PieceBox b = piece_box(piece);
            const ScalePoint at = rows.place(b.x0, b.y0, b.x1, b.y1);
            if (c.angle_deg > 0 && c.angle_deg < 360) add_piece(d, moved_piece(piece, at));
            if (s.tab_width_mm > 0)
                add_line(d, moved(point_of(c.inner_right), at), moved(point_of(c.outer_right), at), ScaleLineKind::fold);
            const Real mid = (c.inner_radius_mm + c.outer_radius_mm) / 2;
            const Real half = c.angle_deg / 2 * M_PIl / 180;
            labels.push_back(label_towards(moved({0, mid}, at), {0, 0}, "taper: angle " + angle_text(c.angle_deg), color_red));
            labels.push_back(label_towards(moved(middle(point_of(c.inner_left), point_of(c.outer_left)), at),
                                           {std::cos(half), std::sin(half)},
                                           "radius " + length_text(c.outer_radius_mm, u) + " to " +
                                               length_text(c.inner_radius_mm, u),
                                           color_blue));
            labels.push_back(label_towards(moved({0, c.inner_right.y_mm}, at), {0, 1},
                                           "to " + length_text(f.throat_mm, u) + " across"));
            labels.back().optional = true;
        }
        add_strip(d, labels, rows, p.main_guide, "main guide", s);
        rows.next_row();
        const ScalePoint step_centre = rows.place_circle(p.throat_ring.outer_mm);
        add_ring(d, labels, p.throat_ring, step_centre, p.has_taper ? "throat ring" : "step ring", s);
        if (!p.has_taper) {
            // Where the main guide stands on the step, its inside on this circle (scribed, not cut).
            const std::vector<ScalePoint> path = piece_path(circle_piece(step_centre, f.mouth_mm));
            for (std::size_t i = 0; i + 1 < path.size(); ++i) add_line(d, path[i], path[i + 1], ScaleLineKind::mark);
            labels.push_back(label_towards({step_centre.x, step_centre.y - f.mouth_mm / 2}, {0, 1}, "main guide here",
                                           color_magenta));
            labels.back().optional = true;
        }
        if (p.has_taper) {
            add_ring(d, labels, p.mouth_ring, rows.place_circle(p.mouth_ring.outer_mm), "mouth ring", s);
        }
    } else {
        add_strip(d, labels, rows, p.cup_wall, "cup wall", s);
        rows.next_row();
        add_ring(d, labels, p.floor, rows.place_circle(p.floor.outer_mm), "floor ring", s);
    }
    d.corners = {{0, 0}};
    const std::string kind = p.choke ? "CHOKE FEED" : "DUAL-MODE HORN";
    MarginLine heading{{heading_text(kind + "  CUTTING TEMPLATE  " + heading_unit(u) + "   cut 1 of each")}};
    // The sheet the page's pieces are cut from, laid as they are.
    PieceBox all;
    for (const CutPiece& piece : d.pieces) {
        const PieceBox b = piece_box(piece);
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    MarginLine sheet{{text_at({}, sheet_size_text(d.pieces.empty() ? Bounds{} : Bounds{all.x1 - all.x0, all.y1 - all.y0}, u),
                              color_black)}};
    MarginLine summary{{text_at({}, revolved_summary(f, u), summary_color)}};
    lay_out_page(d, with_failed_checks({heading, sheet, summary}, s), labels);
    return d;
}

// The throat guide: its strip with the probe's hole (the choke's with the
// floor's place marked across it), the back short and the socket's pad.
TrueScaleDrawing revolved_guide_page(const RevolvedFeedShape& f, const WorkshopSettings& s, const RevolvedPieces& p) {
    TrueScaleDrawing d;
    d.unit = s.unit;
    const ThroatTube& tube = p.guide;
    const LengthUnit u = s.unit;
    add_piece(d, straight_piece(tube.outline));
    if (tube.has_tab) add_line(d, point_of(tube.tab_fold.from), point_of(tube.tab_fold.to), ScaleLineKind::fold);
    const ScalePoint hole = point_of(tube.probe_hole_centre);
    if (tube.connector) add_piece(d, circle_piece(hole, tube.probe_hole_diameter_mm));
    std::vector<PendingLabel> labels;
    int floor_line = -1;
    if (p.choke) {
        // The floor's face across the strip, to solder the ring by.
        floor_line = static_cast<int>(d.lines.size());
        add_line(d, {p.step_from_short_mm, 0}, {p.step_from_short_mm, tube.circumference_mm}, ScaleLineKind::mark);
    }
    const Real disc = tube.back_short_diameter_mm;
    const ScalePoint disc_centre{disc / 2, -disc / 2 - piece_gap_mm};
    if (disc > 0) add_piece(d, circle_piece(disc_centre, disc));
    ScalePoint pad_centre{};
    if (tube.pad) {
        const SocketPad& pad = *tube.pad;
        const Real half = pad.side_mm / 2, spacing = tube.connector->hole_spacing_mm / 2;
        pad_centre = {(disc > 0 ? disc + piece_gap_mm : 0) + half, -half - piece_gap_mm};
        add_piece(d, straight_piece({{-half, -half}, {half, -half}, {half, half}, {-half, half}}, pad_centre));
        add_piece(d, circle_piece(pad_centre, tube.probe_hole_diameter_mm));
        for (const Real sx : {-1.0L, 1.0L})
            for (const Real sy : {-1.0L, 1.0L})
                add_piece(d, circle_piece({pad_centre.x + sx * spacing, pad_centre.y + sy * spacing},
                                          tube.connector->tapping_hole_mm));
    }
    d.corners = {{0, 0}};
    if (tube.connector)
        labels.push_back(label_towards(hole, {1, 0}, "probe " + length_text(tube.probe_hole_diameter_mm, u), color_red));
    // (The choke's labels between the short and the floor's line.)
    const Real label_x = p.choke ? p.step_from_short_mm / 2 : tube.length_mm / 2;
    labels.push_back(label_towards({label_x, tube.circumference_mm * 0.75L}, {0, 0},
                                   std::string(p.choke ? "" : "input guide: ") + "roll to " + length_text(f.throat_mm, u) +
                                       " inside"));
    labels.push_back(label_towards({label_x, tube.circumference_mm * 0.25L}, {0, 0},
                                   length_text(tube.length_mm, u) + " x " + length_text(tube.circumference_mm, u),
                                   color_blue));
    if (p.choke)
        labels.push_back(label_towards({p.step_from_short_mm, tube.circumference_mm * 0.9L}, {1, 0},
                                       "floor ring's face", color_magenta, floor_line));
    labels.push_back(label_towards({0, tube.circumference_mm / 2}, {-1, 0}, disc > 0 ? "short" : "flange"));
    labels.back().optional = true;
    if (disc > 0)
        labels.push_back(label_towards({disc_centre.x, -disc - piece_gap_mm}, {0, -1},
                                       "back short " + length_text(disc, u)));
    if (tube.pad)
        labels.push_back(label_towards({pad_centre.x, pad_centre.y - tube.pad->side_mm / 2}, {0, -1},
                                       "socket pad: tap 4 x M2.5", color_red));
    const CircularThroat& g = p.guide_figures;
    MarginLine heading{{heading_text(std::string(p.choke ? "GUIDE" : "INPUT GUIDE") + "  d = " +
                                     length_text(f.throat_mm, u) + "   " + heading_unit(u) + "   cut 1")}};
    MarginLine feed{{text_at({}, "guide wavelength " + length_with_unit(g.guide_wavelength_mm, u) +
                                     (tube.connector ? ", probe " + length_with_unit(g.probe_from_short_mm, u) +
                                                           " from the short, " +
                                                           length_with_unit(g.probe_length_mm, u) + " long (trim)"
                                                     : std::string(", no probe: fed from a flange")),
                             color_black)}};
    MarginLine summary{{text_at({}, revolved_summary(f, u), summary_color)}};
    lay_out_page(d, {heading, feed, summary}, labels);
    return d;
}

}  // namespace

FeedBand revolved_feed_band(const RevolvedFeedShape& shape, const WorkshopSettings& s) {
    if (s.band_low_ghz > 0 && s.band_high_ghz > s.band_low_ghz) return {s.band_low_ghz, s.band_high_ghz};
    return default_feed_band(shape.frequency_ghz);
}

TemplateSet revolved_templates(const RevolvedFeedShape& f, const WorkshopSettings& s) {
    TemplateSet set;
    RevolvedPiecesInput input;
    input.shape = f;
    input.thickness_mm = s.sheet_thickness_mm;
    input.tab_width_mm = s.tab_width_mm;
    const FeedBand band = revolved_feed_band(f, s);
    input.connector = probe_connector(band.high_ghz);
    const RevolvedPieces p = revolved_pieces(input);
    set.cutting = revolved_body_page(f, s, p);
    set.has_feed = true;
    set.feed = revolved_guide_page(f, s, p);

    const LengthUnit u = s.unit;
    auto L = [&](Real mm) { return length_with_unit(mm, u); };
    const CircularThroat& g = p.guide_figures;
    const ThroatTube& tube = p.guide;
    const std::optional<CoaxConnector>& k = input.connector;
    const Real t = p.thickness_mm;
    std::vector<std::string>& b = set.build_sheet;
    b.push_back(std::string("BUILD SHEET   ") + revolved_kind_text(f) + "   " + printed("%.6Lg", f.frequency_ghz) + " GHz");
    b.push_back(revolved_summary(f, u));
    b.push_back("");
    b.push_back("THE HORN  (inside dimensions)");
    const std::string cutoffs = printed("TE11 cut-off %.3Lf GHz, TM01 %.3Lf GHz", g.cutoff_te11_ghz, g.cutoff_tm01_ghz);
    if (!p.choke) {
        b.push_back("  Input guide d1         " + L(f.throat_mm) + " (" + cutoffs + ")");
        b.push_back("  Main guide d2          " + L(f.mouth_mm) + " (the mouth)");
        if (p.has_taper)
            b.push_back("  Step                   a taper " + L(f.step_mm) + " along the axis, half-angle " +
                        angle_text(p.taper.half_angle_deg));
        else
            b.push_back("  Step                   sheer: a flat ring from d1 to d2");
        b.push_back("  Phasing length         " + L(f.phasing_mm) + " from the step's wide end to the mouth");
    } else {
        b.push_back("  Guide d                " + L(f.throat_mm) + " (" + cutoffs + ")");
        b.push_back("  Choke depth            " + L(f.depth_mm) + ", floor to the cup wall's top");
        b.push_back("  Choke width            " + L(f.width_mm) + ", the guide's outside to the cup wall's inside");
        b.push_back("  Setback                " + L(std::fabs(f.setback_mm)) +
                    (f.setback_mm >= 0 ? ": the cup's top behind the guide's mouth" : ": the cup's top ahead of the guide's mouth"));
        b.push_back("  Floor behind the mouth " + L(p.floor_below_mouth_mm) + " (depth + setback)");
        b.push_back("  Cup outside            " + L(p.floor.outer_mm));
    }
    b.push_back("  Back short to mouth    " + L(p.mouth_from_short_mm) + (p.choke ? " (the guide's mouth)" : ""));
    b.push_back("");
    b.push_back(std::string(p.choke ? "GUIDE" : "INPUT GUIDE") + "  circular, TE11, " + (k ? "coax probe" : "from a flange") +
                "  (template page 2)");
    b.push_back("  Guide wavelength       " + L(g.guide_wavelength_mm));
    if (k) {
        for (const std::string& line : band_lines(band, std::nullopt)) b.push_back(line);
        b.push_back("  Probe from back short  " + L(g.probe_from_short_mm) + probe_place_note(std::nullopt));
        b.push_back("  Probe length           " + L(g.probe_length_mm) + probe_length_note(std::nullopt));
        if (tube.pad) {
            const SocketPad& pad = *tube.pad;
            b.push_back("  Probe hole             " + drill_length(k->bore_mm, u) + " (" + k->hole_text + "),");
            b.push_back("                         " + L(tube.probe_hole_centre.x_mm) + " from the strip's short end, " +
                        L(tube.probe_hole_centre.y_mm) + " (a half turn)");
            b.push_back("                         from the seam, through the tube and the socket's pad");
            for (const std::string& line : connector_lines(*k, pad.pin_beyond_flange_mm, u)) b.push_back(line);
            b.push_back("  Socket pad             a block " + length_text(pad.side_mm, u) + " x " + L(pad.side_mm) + ", " +
                        L(pad.thickness_mm) + " thick, a groove of");
            b.push_back("                         " + L(pad.groove_radius_mm) + " radius " + L(pad.groove_depth_mm) +
                        " deep along its underside: solder it on");
            b.push_back("                         the tube over the probe's hole, drill the hole through both, tap");
            b.push_back("                         4 x M2.5 into the block only, " + L(pad.screw_depth_mm) + " deep at most");
        }
    } else {
        for (const std::string& line : no_probe_lines(band)) b.push_back(line);
    }
    b.push_back("");
    b.push_back("PIECES  (template pages 1 and 2; DXF layer CUT)");
    auto strip_line = [&](const char* name, const TubeStrip& strip, const char* along) {
        b.push_back(std::string("  ") + name + std::string(23 - std::string(name).size(), ' ') + "a strip " +
                    length_text(strip.length_mm, u) + " " + along + " x " + L(strip.circumference_mm) + " round,");
        b.push_back("                         rolled to " + L(strip.inside_diameter_mm) + " inside");
    };
    auto ring_line = [&](const char* name, const FlatRing& ring, const std::string& note) {
        b.push_back(std::string("  ") + name + std::string(23 - std::string(name).size(), ' ') +
                    (ring.inner_mm > 0 ? "a ring of " + L(ring.outer_mm) + ", window " + L(ring.inner_mm)
                                       : "a disc of " + L(ring.outer_mm)) +
                    note);
    };
    TubeStrip guide_strip;
    guide_strip.inside_diameter_mm = f.throat_mm;
    guide_strip.length_mm = tube.length_mm;
    guide_strip.circumference_mm = tube.circumference_mm;
    if (!p.choke) {
        strip_line("Input guide", guide_strip, "long");
        ring_line(p.has_taper ? "Throat ring" : "Step ring", p.throat_ring, "");
        if (p.has_taper) {
            b.push_back("  Taper                  an annular sector of " + angle_text(p.taper.angle_deg) + ", radii " +
                        length_text(p.taper.inner_radius_mm, u) + " and " + L(p.taper.outer_radius_mm) + ",");
            b.push_back("                         rolled from " + length_text(f.throat_mm, u) + " to " + L(f.mouth_mm) +
                        " across, " + L(f.step_mm) + " along the axis");
            ring_line("Mouth ring", p.mouth_ring, "");
        }
        strip_line("Main guide", p.main_guide, "long");
        if (p.has_taper && t > 0)
            b.push_back("                         (the phasing length less the mouth ring's thickness)");
    } else {
        strip_line("Guide", guide_strip, "long");
        ring_line("Floor ring", p.floor, "");
        strip_line("Cup wall", p.cup_wall, "high");
    }
    if (tube.back_short_diameter_mm > 0) ring_line("Back short", {0, tube.back_short_diameter_mm}, "");
    if (p.choke && !(s.sheet_thickness_mm > 0))
        b.push_back("  Sheet thickness        " + L(t) + " (the design's walls, a thirtieth of a wavelength);");
    else
        b.push_back(sheet_line(s, "each rolled piece measured round its mid-plane"));
    if (p.choke && !(s.sheet_thickness_mm > 0))
        b.push_back("                         each rolled piece measured round its mid-plane");
    b.push_back(tab_line(s, p.has_taper ? "each strip's seam and the taper's" : "each strip's seam"));
    b.push_back("");
    b.push_back("ASSEMBLY  (in this order)");
    std::vector<std::string> steps;
    steps.push_back(std::string("Roll each strip") + (p.has_taper ? " and the taper" : "") +
                    " to its inside diameter and solder its seam" + (s.tab_width_mm > 0 ? " over the tab." : "."));
    if (k) {
        steps.push_back("Solder the back short over the " + std::string(p.choke ? "guide" : "input guide") +
                        "'s end by the probe hole, then the socket pad over the hole; drill and tap as above, " +
                        "screw the socket on and trim the pin to " + L(g.probe_length_mm) + " inside the wall.");
    }
    if (!p.choke) {
        if (p.has_taper) {
            steps.push_back("Stand the input guide's open end on the throat ring's back and the taper's narrow end on its "
                            "face, each inside flush with the window; solder both round the outside.");
            steps.push_back("Stand the taper's wide end on the mouth ring's back and the main guide on its face, each "
                            "inside flush with the window; solder both round the outside.");
        } else {
            steps.push_back("Stand the input guide's open end on the step ring's back, its inside flush with the "
                            "window, and the main guide on the ring's face, centred on the window (the ring's face "
                            "between them is the step); solder both round the outside.");
        }
        steps.push_back("The step's wide end lies " + L(p.step_from_short_mm + (p.has_taper ? f.step_mm : 0)) +
                        " from the back short's inside, the mouth " + L(p.mouth_from_short_mm) + ".");
    } else {
        steps.push_back("Slide the floor ring over the guide to the line marked on its strip: the ring's face (the "
                        "cavity's side) " + L(p.step_from_short_mm) + " from the back short's inside, " +
                        L(p.floor_below_mouth_mm) + " behind the guide's mouth, square to the guide; solder it round "
                        "the guide on both faces.");
        steps.push_back("Stand the cup wall on the floor ring's face, its outside flush with the ring's rim, so that "
                        "the cavity is " + L(f.width_mm) + " wide all round; solder it round the outside. Its top lies " +
                        L(std::fabs(f.setback_mm)) + (f.setback_mm >= 0 ? " behind" : " ahead of") +
                        " the guide's mouth.");
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::vector<std::string> lines =
            wrapped_words(std::to_string(i + 1) + ". " + steps[i], 86, " ", "    ");
        b.insert(b.end(), lines.begin(), lines.end());
    }
    return set;
}

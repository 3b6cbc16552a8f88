#include "documents/true_scale_template.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "documents/true_scale_layout.h"
#include "surface/surface_text.h"

namespace {

// The page's bands, mm: the top band holds three lines (heading, sheet
// size, summary), the left one the vertical bar and its words, the bottom
// one the horizontal bar and its words.
constexpr long double heading_baseline_mm = 13.2;
constexpr long double sheet_baseline_mm = 17.7;
constexpr long double summary_baseline_mm = 22;
constexpr long double extra_line_pitch_mm = 4.3L;
constexpr long double bar_x_mm = 12;
constexpr long double bar_words_x_mm = 17.6;
constexpr long double bar_below_extent_mm = 8;
constexpr long double room_right_mm = 14;  // beyond the extent, for labels

bool finite(ScalePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

ScalePoint metal_point(const TrueScaleDrawing& d, Real page_x, Real page_y) {
    return {page_x - page_left_mm + d.extent_left_mm, d.extent_bottom_mm + d.extent_height_mm - (page_y - d.top_band_mm)};
}

Real line_width(const MarginLine& line) {
    Real width = 0;
    for (std::size_t i = 0; i < line.parts.size(); ++i) {
        if (i > 0) width += line.gap_mm;
        width += text_width_mm(line.parts[i].text, line.parts[i].height_mm);
    }
    return width;
}

void add_bar(TrueScaleDrawing& d, ScalePoint from_page, bool vertical) {
    const Real length = scale_bar_length_mm(d.unit);
    const Real tick_step = d.unit == LengthUnit::inch ? mm_per_inch / 2 : 10;  // half inches, centimetres
    const int ticks = static_cast<int>(std::lround(length / tick_step));
    auto at = [&](Real along, Real across) {
        return vertical ? metal_point(d, from_page.x + across, from_page.y + along)
                        : metal_point(d, from_page.x + along, from_page.y + across);
    };
    d.lines.push_back({at(0, 0), at(length, 0), ScaleLineKind::scale_bar});
    for (int k = 0; k <= ticks; ++k) {
        const Real half = k % (ticks / 2) == 0 ? 1.5L : 0.75L;
        d.lines.push_back({at(k * tick_step, -half), at(k * tick_step, half), ScaleLineKind::scale_bar});
    }
}

}  // namespace

FlatBox text_box_on_page(const TrueScaleDrawing& d, const ScaleText& t) {
    const ScalePoint at = page_point(d, t.at);
    const Real w = text_width_mm(t.text, t.height_mm);
    const Real up = text_ascent_share * t.height_mm, down = text_descent_share * t.height_mm;
    const Real shift = t.anchor == TextAnchor::start ? 0 : t.anchor == TextAnchor::middle ? w / 2 : w;
    if (t.angle_deg == 90) return {at.x - up, at.y - w + shift, at.x + down, at.y + shift};
    return {at.x - shift, at.y - up, at.x - shift + w, at.y + down};
}

ScalePoint page_point(const TrueScaleDrawing& d, ScalePoint metal) {
    return {page_left_mm + metal.x - d.extent_left_mm, d.top_band_mm + d.extent_bottom_mm + d.extent_height_mm - metal.y};
}

std::vector<ScalePoint> piece_path(const CutPiece& piece) {
    std::vector<ScalePoint> path;
    const std::size_t n = piece.corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ScalePoint p = piece.corners[i], q = piece.corners[(i + 1) % n];
        path.push_back(p);
        const Real bulge = i < piece.bulges.size() ? piece.bulges[i] : 0;
        if (bulge == 0 || !std::isfinite(bulge)) continue;
        // The arc through p and q of included angle 4 atan(bulge), its
        // centre to the left of p -> q for a positive bulge.
        const Real angle = 4 * std::atan(bulge);
        const Real chord = std::hypot(q.x - p.x, q.y - p.y);
        const Real radius = chord / (2 * std::sin(angle / 2));
        const Real mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
        const Real to_centre = radius * std::cos(angle / 2);  // signed with the angle
        const Real nx = -(q.y - p.y) / chord, ny = (q.x - p.x) / chord;
        const ScalePoint c{mx + nx * to_centre, my + ny * to_centre};
        const Real start = std::atan2(p.y - c.y, p.x - c.x);
        const long steps = std::max(1L, std::lround(std::ceil(std::fabs(angle) * 180 / M_PIl / 0.5L)));
        const Real r = std::fabs(radius);
        for (long k = 1; k < steps; ++k) {
            const Real t = start + angle * k / steps;
            path.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
        }
    }
    if (!path.empty()) path.push_back(path.front());
    return path;
}

void add_piece(TrueScaleDrawing& d, const CutPiece& piece) {
    for (const ScalePoint& p : piece.corners)
        if (!finite(p)) return;
    d.pieces.push_back(piece);
    const std::vector<ScalePoint> path = piece_path(piece);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) d.lines.push_back({path[i], path[i + 1], ScaleLineKind::outline});
}

void add_line(TrueScaleDrawing& d, ScalePoint from, ScalePoint to, ScaleLineKind kind) {
    if (finite(from) && finite(to)) d.lines.push_back({from, to, kind});
}

ScaleText text_at(ScalePoint at, std::string text, Color color, TextAnchor anchor) {
    ScaleText t;
    t.at = at;
    t.text = std::move(text);
    t.color = color;
    t.anchor = anchor;
    return t;
}

std::vector<ScalePoint> lay_out_page(TrueScaleDrawing& d, const std::vector<MarginLine>& top_lines,
                                     std::vector<PendingLabel> labels) {
    std::vector<ScalePoint> spots(labels.size(), ScalePoint{NAN, NAN});
    std::vector<int> origin(labels.size());  // each label's place among those given; -1: the bands'
    for (std::size_t k = 0; k < origin.size(); ++k) origin[k] = static_cast<int>(k);
    d.top_band_mm = page_top_mm + extra_line_pitch_mm * Real(top_lines.size() > 3 ? top_lines.size() - 3 : 0);
    // 1. The extent: every finite point of the pieces, the lines and the corners.
    Real x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto take = [&](ScalePoint p) {
        if (!finite(p)) return;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (const ScaleLine& line : d.lines) take(line.from), take(line.to);
    for (const ScalePoint& p : d.corners) take(p);
    if (!(x0 <= x1)) x0 = x1 = y0 = y1 = 0;
    d.extent_left_mm = x0;
    d.extent_bottom_mm = y0;
    d.extent_width_mm = x1 - x0;
    d.extent_height_mm = y1 - y0;

    // 2. The page: the extent within its bands, wider or higher when the
    //    top lines or the bars need it.
    const Real bar = scale_bar_length_mm(d.unit);
    const char* words = d.unit == LengthUnit::inch ? scale_bar_words_inches : scale_bar_words;
    Real widest = std::max({d.extent_width_mm + room_right_mm, bar, text_width_mm(words, label_height_mm)});
    for (const MarginLine& line : top_lines) widest = std::max(widest, line_width(line));
    const Real bar_y = d.top_band_mm + std::max(d.extent_height_mm, bar) + bar_below_extent_mm;
    const Real words_baseline = bar_y + 1.5L + 1 + text_ascent_share * label_height_mm;
    // (each text keeps the placement's gap too: 1 mm more, whole millimetres)
    d.page_width_mm = std::ceil(page_left_mm + widest + page_text_clearance_mm + 1);
    d.page_height_mm = std::ceil(words_baseline + text_descent_share * label_height_mm + page_text_clearance_mm + 1);

    // 3. The top lines, the bars and their words: placed first, they keep
    //    their places.
    std::vector<PendingLabel> fixed;
    const Real baselines[3] = {heading_baseline_mm, sheet_baseline_mm, summary_baseline_mm};
    for (std::size_t row = 0; row < top_lines.size(); ++row) {
        // Lines past the third (the failed checks) follow at the same pitch.
        const Real baseline = row < 3 ? baselines[row] : summary_baseline_mm + extra_line_pitch_mm * Real(row - 2);
        Real x = page_left_mm;
        for (const ScaleText& part : top_lines[row].parts) {
            ScaleText placed = part;
            placed.at = metal_point(d, x, baseline);
            placed.anchor = TextAnchor::start;
            fixed.push_back({placed, placed.at, -1, false});
            x += text_width_mm(part.text, part.height_mm) + top_lines[row].gap_mm;
        }
    }
    add_bar(d, {bar_x_mm, d.top_band_mm}, true);
    add_bar(d, {page_left_mm, bar_y}, false);
    ScaleText vertical_words = text_at(metal_point(d, bar_words_x_mm, d.top_band_mm + bar / 2), words, color_black,
                                       TextAnchor::middle);
    vertical_words.angle_deg = 90;  // reading upwards, the letters leaning on the bar
    vertical_words.for_cutting = false;
    ScaleText horizontal_words = text_at(metal_point(d, page_left_mm, words_baseline), words, color_black);
    horizontal_words.for_cutting = false;
    fixed.push_back({vertical_words, vertical_words.at, -1, false});
    fixed.push_back({horizontal_words, horizontal_words.at, -1, false});
    for (std::size_t k = labels.size(); k-- > 0;) {
        const PendingLabel& label = labels[k];
        if (!finite(label.anchor) || !finite(label.text.at) ||
            !std::isfinite(text_width_mm(label.text.text, label.text.height_mm))) {
            labels.erase(labels.begin() + static_cast<long>(k));
            origin.erase(origin.begin() + static_cast<long>(k));
        }
    }
    labels.insert(labels.begin(), fixed.begin(), fixed.end());
    origin.insert(origin.begin(), fixed.size(), -1);
    d.band_texts = fixed.size();

    // 4. The labels, each at the first free place (label_placement.h);
    //    one whose point or place is not finite was left out above.
    std::vector<LabelRequest> requests;
    for (const PendingLabel& label : labels) {
        const FlatBox box = text_box_on_page(d, label.text);
        const ScalePoint anchor = page_point(d, label.anchor);
        requests.push_back({{anchor.x, anchor.y},
                            {(box.x_min_mm + box.x_max_mm) / 2, (box.y_min_mm + box.y_max_mm) / 2},
                            box.x_max_mm - box.x_min_mm,
                            box.y_max_mm - box.y_min_mm});
    }
    LabelPage page;
    page.width_mm = d.page_width_mm;
    page.height_mm = d.page_height_mm;
    page.edge_clearance_mm = page_text_clearance_mm;
    // The labels in the order they are placed, the bands' first; each line
    // owned by the place of its label in that order.
    std::vector<std::size_t> order(labels.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::vector<PlacedLabel> placed(labels.size());
    auto place_in_order = [&] {
        std::vector<LabelRequest> ordered;
        std::vector<int> place_of(labels.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            ordered.push_back(requests[order[i]]);
            place_of[order[i]] = static_cast<int>(i);
        }
        std::vector<PageLine> page_lines;
        for (std::size_t i = 0; i < d.lines.size(); ++i) {
            const ScalePoint from = page_point(d, d.lines[i].from), to = page_point(d, d.lines[i].to);
            int owner = -1;
            for (std::size_t k = 0; k < labels.size(); ++k)
                if (labels[k].owned_line == static_cast<int>(i)) owner = place_of[k];
            page_lines.push_back({{from.x, from.y}, {to.x, to.y}, owner});
        }
        const std::vector<PlacedLabel> result = place_labels(ordered, page_lines, page);
        for (std::size_t i = 0; i < order.size(); ++i) placed[order[i]] = result[i];
    };
    place_in_order();
    // A small template crowds its labels: a label that finds no place near
    // its point is placed again first of all but the bands', with a longer
    // reach, the others after it.
    for (int round = 0; round < 3; ++round) {
        auto lost = [&](std::size_t k) { return !placed[k].fits && !labels[k].optional; };
        if (std::none_of(order.begin(), order.end(), lost)) break;
        std::stable_partition(order.begin() + static_cast<long>(fixed.size()), order.end(), lost);
        page.reach_mm = 120;
        place_in_order();
    }
    for (std::size_t k = 0; k < labels.size(); ++k) {
        if (!placed[k].fits && labels[k].optional) continue;
        ScaleText t = labels[k].text;
        if (placed[k].moved && t.angle_deg == 0) {
            // Centred on its box's centre, the baseline below it.
            const Real h = t.height_mm;
            t.anchor = TextAnchor::middle;
            t.at = metal_point(d, placed[k].centre.x_mm,
                               placed[k].centre.y_mm + (text_ascent_share - text_descent_share) * h / 2);
        }
        if (placed[k].has_leader)
            add_line(d, labels[k].anchor, metal_point(d, placed[k].leader.to.x_mm, placed[k].leader.to.y_mm),
                     ScaleLineKind::leader);
        d.texts.push_back(t);
        if (origin[k] >= 0)
            spots[static_cast<std::size_t>(origin[k])] = metal_point(d, placed[k].centre.x_mm, placed[k].centre.y_mm);
    }
    return spots;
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

long double scale_bar_length_mm(LengthUnit unit) {
    return unit == LengthUnit::inch ? scale_bar_inches * mm_per_inch : 100;
}

const char* paper_name(Paper paper) { return paper == Paper::letter ? "letter" : "a4"; }

// The templates spread over sheets of printer paper: an assembly map first,
// then the cutting template's sheets and the feed's, each sheet with its
// number, a scale bar and crosses to lay the neighbours on.
//
// Each sheet prints a frame of the paper less the printer margin on every
// side, less a band at its foot for the sheet's caption and its bar:
//
//     +------------------------------+
//     |  +------------------------+  |  10 mm margin
//     |  | the drawing's part     |  |
//     |  +------------------------+  |
//     |  caption                     |  band: tile_band_mm
//     |  |____ 100 mm ____|  words   |
//     +------------------------------+
//
// What is tiled is the drawing itself, its pieces and their labels; the
// true-scale page's bands are left out, a sheet that holds nothing of the
// drawing is left out, and of portrait and landscape the one that needs
// fewer sheets is taken (workshop/sheet_tiling.h).

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "documents/page_drawing.h"
#include "documents/saved_drawings.h"
#include "surface/cairo_color.h"
#include "surface/surface_text.h"
#include "workshop/sheet_tiling.h"

namespace {

constexpr long double margin_mm = printer_margin_mm;
constexpr long double overlap_mm = sheet_overlap_mm;

}  // namespace

TiledDrawing tile_drawing_on_paper(const TrueScaleDrawing& d, Paper paper) {
    TiledDrawing t;
    t.drawing = &d;
    // 1. The pieces and the labels (not the bands) on the page.
    std::vector<FlatPolygon> shapes;
    for (const CutPiece& piece : d.pieces) {
        FlatPolygon polygon;
        for (const ScalePoint& p : piece_path(piece)) {
            const ScalePoint q = page_point(d, p);
            polygon.push_back({q.x, q.y});
        }
        shapes.push_back(polygon);
    }
    for (std::size_t i = d.band_texts; i < d.texts.size(); ++i) {
        if (d.texts[i].text.empty()) continue;
        const FlatBox b = text_box_on_page(d, d.texts[i]);
        shapes.push_back({{b.x_min_mm, b.y_min_mm}, {b.x_max_mm, b.y_min_mm}, {b.x_max_mm, b.y_max_mm}, {b.x_min_mm, b.y_max_mm}});
    }
    FlatBox e{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const FlatPolygon& shape : shapes)
        for (const FlatPoint& p : shape) {
            if (!std::isfinite(p.x_mm) || !std::isfinite(p.y_mm)) continue;
            e.x_min_mm = std::min(e.x_min_mm, p.x_mm), e.y_min_mm = std::min(e.y_min_mm, p.y_mm);
            e.x_max_mm = std::max(e.x_max_mm, p.x_mm), e.y_max_mm = std::max(e.y_max_mm, p.y_mm);
        }
    if (!(e.x_min_mm <= e.x_max_mm)) e = {0, 0, 0, 0};
    t.extent = grown_box(e, 1);
    for (FlatPolygon& shape : shapes) {
        for (FlatPoint& p : shape) p = p - FlatPoint{t.extent.x_min_mm, t.extent.y_min_mm};
        t.outlines.push_back(shape);
    }

    // 2. Portrait and landscape, each with the band taken off the frame's
    //    height; the one with fewer sheets, portrait on a tie.
    const PaperSize full = paper == Paper::letter ? letter_paper : a4_paper;
    const Real width = t.extent.x_max_mm - t.extent.x_min_mm, height = t.extent.y_max_mm - t.extent.y_min_mm;
    SheetTiling portrait = tile_in_orientation(width, height, t.outlines, {full.width_mm, full.height_mm - tile_band_mm},
                                               PaperOrientation::portrait, margin_mm, overlap_mm);
    SheetTiling landscape = tile_in_orientation(width, height, t.outlines, {full.width_mm - tile_band_mm, full.height_mm},
                                                PaperOrientation::landscape, margin_mm, overlap_mm);
    t.tiling = landscape.sheets.size() < portrait.sheets.size() ? landscape : portrait;
    // The paper as laid, with its band again.
    if (t.tiling.orientation == PaperOrientation::portrait) t.tiling.paper_height_mm += tile_band_mm;
    else t.tiling.paper_height_mm = full.width_mm, t.tiling.paper_width_mm = full.height_mm;
    return t;
}

namespace {

void set_page(cairo_surface_t* surface, cairo_t* cairo, const SheetTiling& t) {
    cairo_pdf_surface_set_size(surface, double(t.paper_width_mm) * points_per_mm, double(t.paper_height_mm) * points_per_mm);
    cairo_identity_matrix(cairo);
    cairo_scale(cairo, points_per_mm, points_per_mm);
}

void show_text(cairo_t* cairo, double x, double y, double size, const std::string& text) {
    select_page_font(cairo);
    cairo_set_font_size(cairo, size);
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, utf8_from_windows_1252(text).c_str());
    cairo_new_path(cairo);
}

// A registration cross with its ring, centred on the point.
void draw_cross(cairo_t* cairo, double x, double y) {
    cairo_move_to(cairo, x - 3, y);
    cairo_line_to(cairo, x + 3, y);
    cairo_move_to(cairo, x, y - 3);
    cairo_line_to(cairo, x, y + 3);
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x, y, 2, 0, 2 * M_PI);
    cairo_stroke(cairo);
}

// The crosses of the sheet (workshop/sheet_tiling.h), in the extent's frame.
void draw_registration_marks(cairo_t* cairo, const TiledDrawing& td, const PrintedSheet& sheet) {
    cairo_save(cairo);
    set_cairo_color(cairo, color_black);
    cairo_set_line_width(cairo, mark_width_mm);
    cairo_set_dash(cairo, nullptr, 0, 0);
    for (const FlatPoint& p : registration_crosses(td.tiling, sheet, overlap_mm, td.outlines))
        draw_cross(cairo, double(p.x_mm), double(p.y_mm));
    cairo_restore(cairo);
}

// The bar in the band: 100 mm (4 in) with its ticks, and its words.
void draw_band(cairo_t* cairo, const TiledDrawing& td, const std::string& caption) {
    const SheetTiling& t = td.tiling;
    const double left = double(margin_mm), top = double(margin_mm + t.frame_height_mm);
    const LengthUnit unit = td.drawing->unit;
    const double bar = double(scale_bar_length_mm(unit));
    const double tick = unit == LengthUnit::inch ? 12.7 : 10;
    set_cairo_color(cairo, color_black);
    show_text(cairo, left, top + 4.5, 3, caption);
    const double y = top + 9.5;
    cairo_set_line_width(cairo, 0.3);
    cairo_move_to(cairo, left, y);
    cairo_line_to(cairo, left + bar, y);
    for (int k = 0; k * tick <= bar + 1e-9; ++k) {
        const double half = k % (unit == LengthUnit::inch ? 4 : 5) == 0 ? 1.5 : 0.75;
        cairo_move_to(cairo, left + k * tick, y - half);
        cairo_line_to(cairo, left + k * tick, y + half);
    }
    cairo_stroke(cairo);
    show_text(cairo, left + bar + 3, y + 1, 2.5,
              unit == LengthUnit::inch ? "4 in at 100 % (no fit to page)" : "100 mm at 100 % (no fit to page)");
}

// The sheet's part of the drawing, the crosses, the frame and the band.
void draw_sheet(cairo_t* cairo, const TiledDrawing& td, const PrintedSheet& sheet, const std::string& caption) {
    const SheetTiling& t = td.tiling;
    const double left = double(margin_mm), top = double(margin_mm);
    const double width = double(t.frame_width_mm), height = double(t.frame_height_mm);
    cairo_save(cairo);
    cairo_rectangle(cairo, left, top, width, height);
    cairo_clip(cairo);
    cairo_translate(cairo, left - double(sheet.frame.x_min_mm), top - double(sheet.frame.y_min_mm));
    draw_registration_marks(cairo, td, sheet);
    // Only the extent: a grid moved back reaches over the page's bands.
    cairo_rectangle(cairo, 0, 0, double(td.extent.x_max_mm - td.extent.x_min_mm),
                    double(td.extent.y_max_mm - td.extent.y_min_mm));
    cairo_clip(cairo);
    cairo_translate(cairo, -double(td.extent.x_min_mm), -double(td.extent.y_min_mm));
    draw_drawing(cairo, *td.drawing);
    cairo_restore(cairo);
    cairo_save(cairo);
    set_cairo_color(cairo, color_mid_grey);
    cairo_set_line_width(cairo, mark_width_mm);
    cairo_rectangle(cairo, left, top, width, height);
    cairo_stroke(cairo);
    draw_band(cairo, td, caption);
    cairo_restore(cairo);
}

std::string orientation_name(const SheetTiling& t) {
    return t.orientation == PaperOrientation::landscape ? "landscape" : "portrait";
}

// The first page: every part's outline, small, under its numbered sheets,
// the parts side by side; the sheets numbered on through the parts.
void draw_assembly_map(cairo_t* cairo, const std::vector<TiledDrawing>& parts, Paper paper, std::string_view stem,
                       const std::vector<int>& first_numbers, int total) {
    const SheetTiling& first = parts[0].tiling;
    const double left = double(margin_mm) + 5, top = double(margin_mm) + 18;
    const double width = double(first.paper_width_mm) - 2 * left, height = double(first.paper_height_mm) - top - left;
    const LengthUnit unit = parts[0].drawing->unit;
    set_cairo_color(cairo, color_black);
    show_text(cairo, left, top - 10, 4, "ASSEMBLY MAP   " + std::string(stem));
    std::string counts = std::to_string(total) + (total == 1 ? " sheet" : " sheets") + " of " + paper_name(paper);
    if (parts.size() > 1)
        counts += " (" + std::to_string(parts[0].tiling.sheets.size()) + " template, " + orientation_name(parts[0].tiling) +
                  "; " + std::to_string(parts[1].tiling.sheets.size()) + " feed, " + orientation_name(parts[1].tiling) + ")";
    else
        counts += ", " + orientation_name(first);
    counts += ", overlapping by " + std::string(unit == LengthUnit::inch ? "0.394 in" : "10 mm") +
              ": lay the crosses on each other (map not to scale)";
    show_text(cairo, left, top - 4.5, 3, counts);
    // The parts' grids side by side, a gap of a tenth of the first between them.
    std::vector<double> offsets;
    double drawn_width = 0, drawn_height = 0;
    for (const TiledDrawing& part : parts) {
        const SheetTiling& t = part.tiling;
        if (!offsets.empty()) drawn_width += 0.1 * double(first.columns * first.step_x_mm + overlap_mm);
        offsets.push_back(drawn_width);
        drawn_width += double(t.columns * t.step_x_mm + overlap_mm);
        drawn_height = std::max(drawn_height, double(t.rows * t.step_y_mm + overlap_mm));
    }
    const double scale = std::min(width / drawn_width, height / drawn_height);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const TiledDrawing& td = parts[k];
        const SheetTiling& t = td.tiling;
        cairo_save(cairo);
        cairo_translate(cairo, left + scale * offsets[k], top);
        cairo_scale(cairo, scale, scale);
        cairo_translate(cairo, -double(t.origin_x_mm), -double(t.origin_y_mm));
        // The pieces.
        set_cairo_color(cairo, color_black);
        cairo_set_line_width(cairo, 0.3 / scale);
        for (const CutPiece& piece : td.drawing->pieces) {
            const std::vector<ScalePoint> path = piece_path(piece);
            for (std::size_t i = 0; i < path.size(); ++i) {
                const ScalePoint p = page_point(*td.drawing, path[i]);
                const double x = double(p.x - td.extent.x_min_mm), y = double(p.y - td.extent.y_min_mm);
                if (i == 0) cairo_move_to(cairo, x, y);
                else cairo_line_to(cairo, x, y);
            }
            cairo_stroke(cairo);
        }
        // The sheets, numbered.
        for (const PrintedSheet& sheet : t.sheets) {
            const FlatBox f = sheet.frame;
            set_cairo_color(cairo, color_blue);
            cairo_set_line_width(cairo, 0.25 / scale);
            cairo_rectangle(cairo, double(f.x_min_mm), double(f.y_min_mm), double(f.x_max_mm - f.x_min_mm),
                            double(f.y_max_mm - f.y_min_mm));
            cairo_stroke(cairo);
            cairo_save(cairo);
            cairo_identity_matrix(cairo);
            cairo_scale(cairo, points_per_mm, points_per_mm);
            const double cx = left + scale * (offsets[k] + double((f.x_min_mm + f.x_max_mm) / 2 - t.origin_x_mm));
            const double cy = top + scale * double((f.y_min_mm + f.y_max_mm) / 2 - t.origin_y_mm);
            show_text(cairo, cx - 3, cy + 3, 9, std::to_string(first_numbers[k] + sheet.number - 1));
            cairo_restore(cairo);
        }
        cairo_restore(cairo);
    }
}

}  // namespace

std::string write_tiled_pdf(const TemplateSet& set, Paper paper, std::string_view stem,
                            const std::filesystem::path& path) {
    std::vector<TiledDrawing> parts{tile_drawing_on_paper(set.cutting, paper)};
    if (set.has_feed) parts.push_back(tile_drawing_on_paper(set.feed, paper));
    long long sheets = 0;
    for (const TiledDrawing& part : parts)
        sheets += part.tiling.sheets.empty() ? static_cast<long long>(part.tiling.columns) * part.tiling.rows
                                             : static_cast<long long>(part.tiling.sheets.size());
    if (sheets > max_tiled_sheets)
        return "the template would take " + std::to_string(sheets) + " sheets of " + paper_name(paper) +
               " (more than " + std::to_string(max_tiled_sheets) + ")";
    OutputFile out = open_output_file(path);
    if (!out.failure.empty()) return out.failure;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write_output_for_cairo, &out, 100, 100);
    cairo_t* cairo = cairo_create(surface);
    std::vector<int> first_numbers;
    int total = 0;
    for (const TiledDrawing& part : parts) {
        first_numbers.push_back(total + 1);
        total += static_cast<int>(part.tiling.sheets.size());
    }
    set_page(surface, cairo, parts[0].tiling);
    draw_assembly_map(cairo, parts, paper, stem, first_numbers, total);
    cairo_show_page(cairo);
    for (std::size_t k = 0; k < parts.size() && out.failure.empty(); ++k) {
        const SheetTiling& t = parts[k].tiling;
        for (const PrintedSheet& sheet : t.sheets) {
            if (!out.failure.empty()) break;
            set_page(surface, cairo, t);
            const std::string caption =
                std::string(stem) + ": sheet " + std::to_string(first_numbers[k] + sheet.number - 1) + " of " +
                std::to_string(total) + (k == 0 ? " (template" : " (feed") + ", row " + std::to_string(sheet.row + 1) +
                ", column " + std::to_string(sheet.column + 1) + ")";
            draw_sheet(cairo, parts[k], sheet, caption);
            cairo_show_page(cairo);
        }
    }
    cairo_destroy(cairo);
    return finish_surface(surface, out);
}

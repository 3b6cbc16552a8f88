#include "workshop/sheet_tiling.h"

#include <algorithm>
#include <cmath>

namespace {

// Sheets along one side: (n - 1) step + frame >= size, at least one. A
// degenerate size (a step of nothing, an infinite extent) is held to one
// million, enough to be refused by whoever prints.
int sheets_along(long double size_mm, long double frame_mm, long double step_mm) {
    if (!(size_mm > frame_mm)) return 1;
    const long double n = std::ceil((size_mm - frame_mm) / step_mm) + 1;
    return n < 1e6L ? static_cast<int>(n) : 1000000;
}

// How much of the outlines a frame holds, mm^2 (their parts within it).
long double held_area_mm2(const std::vector<FlatPolygon>& outlines, FlatBox frame) {
    long double area = 0;
    for (const FlatPolygon& outline : outlines) area += std::fabs(signed_area_mm2(polygon_in_box(outline, frame)));
    return area;
}

// Does some outline's edge pass through the frame? A frame that lies wholly
// inside an outline, none of its edges on it, prints nothing.
bool edge_on(const std::vector<FlatPolygon>& outlines, FlatBox frame) {
    for (const FlatPolygon& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i)
            // The frame's sides count: an edge along them prints on the sheet.
            if (segment_enters_box(outline[i], outline[(i + 1) % outline.size()], grown_box(frame, 1e-9L))) return true;
    return false;
}

// The sheets of the grid from the origin on which some outline's edge lies.
std::vector<PrintedSheet> kept_sheets(const SheetTiling& t, const std::vector<FlatPolygon>& outlines,
                                      long double* smallest_area_mm2) {
    std::vector<PrintedSheet> sheets;
    long double smallest = INFINITY;
    for (int row = 0; row < t.rows; ++row) {
        for (int column = 0; column < t.columns; ++column) {
            const long double x = t.origin_x_mm + column * t.step_x_mm, y = t.origin_y_mm + row * t.step_y_mm;
            const FlatBox frame{x, y, x + t.frame_width_mm, y + t.frame_height_mm};
            const long double area = outlines.empty() ? 1 : held_area_mm2(outlines, frame);
            if (!(area > 0) || (!outlines.empty() && !edge_on(outlines, frame))) continue;
            smallest = std::min(smallest, area);
            sheets.push_back({static_cast<int>(sheets.size()) + 1, row, column, frame});
        }
    }
    if (smallest_area_mm2) *smallest_area_mm2 = smallest;
    return sheets;
}

}  // namespace

SheetTiling tile_in_orientation(long double width_mm, long double height_mm,
                                const std::vector<FlatPolygon>& outlines, PaperSize paper,
                                PaperOrientation orientation, long double margin_mm, long double overlap_mm) {
    SheetTiling t;
    t.orientation = orientation;
    const bool portrait = orientation == PaperOrientation::portrait;
    t.paper_width_mm = portrait ? paper.width_mm : paper.height_mm;
    t.paper_height_mm = portrait ? paper.height_mm : paper.width_mm;
    t.frame_width_mm = t.paper_width_mm - 2 * margin_mm;
    t.frame_height_mm = t.paper_height_mm - 2 * margin_mm;
    t.step_x_mm = t.frame_width_mm - overlap_mm;
    t.step_y_mm = t.frame_height_mm - overlap_mm;
    t.columns = sheets_along(width_mm, t.frame_width_mm, t.step_x_mm);
    t.rows = sheets_along(height_mm, t.frame_height_mm, t.step_y_mm);
    if (static_cast<long long>(t.rows) * t.columns > max_listed_sheets) return t;
    // The grid reaches past the extent by a slack on each side that has more
    // than one sheet; of the grids moved back by a share of it, the one that
    // keeps the fewest sheets, and of those the one whose least filled sheet
    // holds the most (no sheet left with a sliver of a corner), the grid
    // from the extent's corner on a tie.
    const long double slack_x = t.columns > 1 ? (t.columns - 1) * t.step_x_mm + t.frame_width_mm - width_mm : 0;
    const long double slack_y = t.rows > 1 ? (t.rows - 1) * t.step_y_mm + t.frame_height_mm - height_mm : 0;
    const int shares = outlines.empty() || static_cast<long long>(t.rows) * t.columns > 400 ? 0 : grid_shift_shares;
    long double best_smallest = -1;
    std::size_t best_count = 0;
    SheetTiling best = t;
    for (int i = 0; i <= (slack_x > 0 ? shares : 0); ++i) {
        for (int j = 0; j <= (slack_y > 0 ? shares : 0); ++j) {
            SheetTiling trial = t;
            trial.origin_x_mm = shares ? -slack_x * i / shares : 0;
            trial.origin_y_mm = shares ? -slack_y * j / shares : 0;
            long double smallest = 0;
            trial.sheets = kept_sheets(trial, outlines, &smallest);
            const bool fewer = best_smallest < 0 || trial.sheets.size() < best_count;
            if (fewer || (trial.sheets.size() == best_count && smallest > best_smallest)) {
                best = trial;
                best_count = trial.sheets.size();
                best_smallest = smallest;
            }
        }
    }
    return best;
}

SheetTiling tile_drawing(long double width_mm, long double height_mm,
                         const std::vector<FlatPolygon>& outlines, PaperSize paper, long double margin_mm,
                         long double overlap_mm) {
    SheetTiling portrait = tile_in_orientation(width_mm, height_mm, outlines, paper,
                                               PaperOrientation::portrait, margin_mm, overlap_mm);
    SheetTiling landscape = tile_in_orientation(width_mm, height_mm, outlines, paper,
                                                PaperOrientation::landscape, margin_mm, overlap_mm);
    return landscape.sheets.size() < portrait.sheets.size() ? landscape : portrait;
}

namespace {

long double distance_to_segment(FlatPoint p, FlatPoint a, FlatPoint b) {
    const FlatPoint d = b - a;
    const long double length2 = d.x_mm * d.x_mm + d.y_mm * d.y_mm;
    const long double t = length2 > 0 ? std::clamp(((p - a).x_mm * d.x_mm + (p - a).y_mm * d.y_mm) / length2, 0.0L, 1.0L) : 0;
    return distance_mm(p, a + t * d);
}

bool clear_of(FlatPoint p, const std::vector<FlatPolygon>& outlines) {
    for (const FlatPolygon& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i)
            if (distance_to_segment(p, outline[i], outline[(i + 1) % outline.size()]) < cross_clearance_mm) return false;
    return true;
}

}  // namespace

std::vector<FlatPoint> registration_crosses(const SheetTiling& t, const PrintedSheet& sheet, long double overlap_mm,
                                            const std::vector<FlatPolygon>& avoid) {
    auto kept = [&](int row, int column) {
        return std::any_of(t.sheets.begin(), t.sheets.end(),
                           [&](const PrintedSheet& s) { return s.row == row && s.column == column; });
    };
    std::vector<FlatPoint> crosses;
    const FlatBox f = sheet.frame;
    // The cross at p, or slid along its strip (dx, dy a unit) clear of the outlines.
    auto place = [&](FlatPoint p, long double dx, long double dy) {
        for (const long double shift : {0.0L, 5.0L, -5.0L, 10.0L, -10.0L, 15.0L, -15.0L, 20.0L, -20.0L}) {
            const FlatPoint q{p.x_mm + shift * dx, p.y_mm + shift * dy};
            if (q.x_mm < f.x_min_mm + 3 || q.x_mm > f.x_max_mm - 3 || q.y_mm < f.y_min_mm + 3 || q.y_mm > f.y_max_mm - 3)
                continue;
            if (clear_of(q, avoid)) {
                crosses.push_back(q);
                return;
            }
        }
    };
    for (const int side : {-1, 1}) {
        if (kept(sheet.row, sheet.column + side)) {  // a column boundary
            const long double x = side < 0 ? f.x_min_mm + overlap_mm / 2 : f.x_max_mm - overlap_mm / 2;
            for (long double y = f.y_min_mm + 25; y < f.y_max_mm - 5; y += 50) place({x, y}, 0, 1);
        }
        if (kept(sheet.row + side, sheet.column)) {  // a row boundary
            const long double y = side < 0 ? f.y_min_mm + overlap_mm / 2 : f.y_max_mm - overlap_mm / 2;
            for (long double x = f.x_min_mm + 25; x < f.x_max_mm - 5; x += 50) place({x, y}, 1, 0);
        }
    }
    return crosses;
}

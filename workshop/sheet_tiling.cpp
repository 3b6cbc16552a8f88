#include "workshop/sheet_tiling.h"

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

bool holds_outline(const std::vector<FlatPolygon>& outlines, FlatBox frame) {
    if (outlines.empty()) return true;
    for (const FlatPolygon& outline : outlines)
        if (std::fabs(signed_area_mm2(polygon_in_box(outline, frame))) > 0) return true;
    return false;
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
    for (int row = 0; row < t.rows; ++row) {
        for (int column = 0; column < t.columns; ++column) {
            const long double x = column * t.step_x_mm, y = row * t.step_y_mm;
            const FlatBox frame{x, y, x + t.frame_width_mm, y + t.frame_height_mm};
            if (holds_outline(outlines, frame))
                t.sheets.push_back({static_cast<int>(t.sheets.size()) + 1, row, column, frame});
        }
    }
    return t;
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

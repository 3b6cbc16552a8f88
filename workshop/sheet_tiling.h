#pragma once
// A true-scale drawing spread over sheets of printer paper. Each sheet
// prints a frame of the paper less the printer margin on every side;
// neighbouring frames overlap by the overlap, so that the sheets can be
// laid edge on edge and taped. Sheet (row, column) shows the drawing from
// origin + (column * step_x, row * step_y), step = frame - overlap, in the drawing's
// frame: x to the right and y down from the top-left corner of the extent
// tiled (the page frame of PDF and SVG).
//
// Sheets on which nothing is printed are left out: a sheet is kept when
// some outline (a closed polygon in the same frame) covers more than
// nothing of its frame and one of its edges passes through it (a sheet
// wholly inside a large piece prints nothing). Without outlines every
// sheet is kept. Whatever else must
// reach the paper (labels, the scale bar) is passed as outlines too, for
// instance as the boxes of the texts.
//
// Of portrait and landscape the one that keeps fewer sheets is chosen;
// portrait on a tie.

#include <vector>

#include "workshop/plane_geometry.h"

struct PaperSize {
    long double width_mm = 0, height_mm = 0;  // portrait
};

inline constexpr PaperSize a4_paper{210, 297};
inline constexpr PaperSize letter_paper{215.9L, 279.4L};  // 8.5 by 11 in
inline constexpr long double printer_margin_mm = 10;
inline constexpr long double sheet_overlap_mm = 10;

enum class PaperOrientation { portrait, landscape };

struct PrintedSheet {
    int number = 0;            // 1, 2, ... over the kept sheets, row by row
    int row = 0, column = 0;   // in the full grid, from 0
    FlatBox frame;             // the part of the drawing it shows, drawing frame
};

struct SheetTiling {
    PaperOrientation orientation = PaperOrientation::portrait;
    long double paper_width_mm = 0, paper_height_mm = 0;  // as laid
    long double frame_width_mm = 0, frame_height_mm = 0;
    long double step_x_mm = 0, step_y_mm = 0;
    // Where sheet (0, 0)'s frame starts: the grid moved back (by at most its
    // slack over the extent) so that no kept sheet holds only a sliver.
    long double origin_x_mm = 0, origin_y_mm = 0;
    int columns = 0, rows = 0;             // the full grid over the extent
    std::vector<PrintedSheet> sheets;      // the kept sheets
};

// A grid of more sheets than this (a degenerate drawing) is not looked
// through: its list of kept sheets stays empty.
inline constexpr long long max_listed_sheets = 100000;

// Of the grid's slack, the shares tried as its shift (0, 1/10, ... 10/10).
inline constexpr int grid_shift_shares = 10;

// The grid over an extent of width by height (mm) in the given orientation:
// enough sheets that the last frame reaches the far edge, one when the
// extent fits a frame; moved back within its slack to keep the fewest
// sheets and fill the emptiest best; then the kept sheets.
SheetTiling tile_in_orientation(long double width_mm, long double height_mm,
                                const std::vector<FlatPolygon>& outlines, PaperSize paper,
                                PaperOrientation orientation, long double margin_mm = printer_margin_mm,
                                long double overlap_mm = sheet_overlap_mm);

// The orientation that keeps fewer sheets, portrait on a tie.
SheetTiling tile_drawing(long double width_mm, long double height_mm,
                         const std::vector<FlatPolygon>& outlines, PaperSize paper,
                         long double margin_mm = printer_margin_mm, long double overlap_mm = sheet_overlap_mm);

// Where the sheet's registration crosses go: in the middle of each strip it
// shares with a kept neighbour (to its left or right, above or below), every
// 50 mm along the strip from 25 mm in. An edge that faces no kept sheet has
// none. A cross within cross_clearance_mm of an edge of the outlines to
// avoid (the cut lines) slides along its strip, 5 mm at a time up to 20 mm
// either way, to the nearest place clear of them, or is left out: a cross
// on a cut line would be cut away with the piece. The neighbour, whose strip
// it is too, finds the same places.
inline constexpr long double cross_clearance_mm = 4;
std::vector<FlatPoint> registration_crosses(const SheetTiling& tiling, const PrintedSheet& sheet,
                                            long double overlap_mm = sheet_overlap_mm,
                                            const std::vector<FlatPolygon>& avoid = {});

#pragma once
// Drawing a true-scale page with Cairo, on a surface whose user units are
// millimetres from the page's top-left corner: what the PDF, the SVG and the
// tiled PDF share.

#include <cairo.h>

#include <string>

#include "documents/file_output.h"
#include "documents/true_scale_template.h"

inline constexpr double points_per_mm = 72 / 25.4;
inline constexpr double mark_width_mm = 0.15;

// The lines of the drawing; consecutive lines of one kind that meet are
// stroked as one path.
void draw_lines(cairo_t* cairo, const TrueScaleDrawing& d);

// The lines, then the texts as text.
void draw_drawing(cairo_t* cairo, const TrueScaleDrawing& d);

// The longest side of a page that is written. 5080 mm is 200 inches,
// 14400 points: the largest page of a PDF at its default user unit, past
// which viewers refuse the page (and past some 3 km, 2^23 points, Cairo's
// fixed-point coordinates overflow).
inline constexpr long double max_page_side_mm = 5080;

// Why the drawing's page cannot be written as a PDF or SVG page, empty when
// it can: a side longer than max_page_side_mm (or undefined).
std::string oversized_page_failure(const TrueScaleDrawing& d);

// Finishes a Cairo surface written to the file and closes the file;
// returns the first failure of either.
std::string finish_surface(cairo_surface_t* surface, OutputFile& out);

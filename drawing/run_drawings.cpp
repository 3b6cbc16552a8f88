/*
 * Draws a horn's two windows, then hands their handles to the save step, which takes its PNG files
 * from them.
 */
#include "drawing/run_drawings.h"

#include "drawing/conical_drawings.h"

void draw_and_save_rectangular_horn(const HornDesign& design, RectangularKind kind, DrawingSurface& surface,
                                    SaveRequest* request) {
    // Braces evaluate left to right, so the 3D view opens before the template.
    const DrawnWindows windows{draw_rectangular_3d_view(design, kind, surface),
                               draw_half_cutting_template(design, surface)};
    // A null request draws only; otherwise written paths and failures are appended to it.
    if (request) save_run_drawings(design, surface, SavedTemplate::half_cutting, windows, *request);
}

void draw_and_save_conical_horn(const HornDesign& design, DrawingSurface& surface, SaveRequest* request) {
    const DrawnWindows windows{draw_conical_3d_view(design, surface), draw_conical_template(design, surface)};
    // The conical tag picks the true-scale drawing and the file names.
    if (request) save_run_drawings(design, surface, SavedTemplate::conical, windows, *request);
}

// Placeholder.
#include "drawing/rectangular_drawings.h"

void prepare_rectangular_drawing(HornDesign&, RectangularKind) {}
void draw_rectangular_3d_view(HornDesign&, DrawingSurface&) {}
void draw_half_cutting_template(HornDesign&, DrawingSurface&, Console&) {}

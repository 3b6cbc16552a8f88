// Placeholder.
#include "drawing/conical_drawings.h"

void draw_conical_3d_view(HornDesign&, DrawingSurface&) {}
void draw_conical_template(HornDesign&, DrawingSurface&) {}

#pragma once
// The 3D sketch and the cutting template of a conical horn.

#include "core/horn_design.h"

struct DrawingSurface;

void draw_conical_3d_view(HornDesign& design, DrawingSurface& surface);
void draw_conical_template(HornDesign& design, DrawingSurface& surface);

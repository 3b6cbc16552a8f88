#pragma once
// The 3D sketch and the cutting template of a conical horn.

#include "core/horn_design.h"
#include "surface/drawing_surface.h"  // WindowHandle

// Each opens its window, draws the record's horn in it and returns the window.
WindowHandle draw_conical_3d_view(const HornDesign& design, DrawingSurface& surface);
WindowHandle draw_conical_template(const HornDesign& design, DrawingSurface& surface);

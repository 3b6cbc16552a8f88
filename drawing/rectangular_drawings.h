#pragma once
// The 3D sketch and the half-cutting template of a rectangular horn.

#include "core/horn_design.h"

struct Console;
struct DrawingSurface;

enum class RectangularKind { pyramidal, e_sectoral, h_sectoral };

// Sets the kind's ViewLayout and the two corner edge lengths.
void prepare_rectangular_drawing(HornDesign& design, RectangularKind kind);

void draw_rectangular_3d_view(HornDesign& design, DrawingSurface& surface);

// Draws the template and prints its coordinate listing on the console.
void draw_half_cutting_template(HornDesign& design, DrawingSurface& surface, Console& console);

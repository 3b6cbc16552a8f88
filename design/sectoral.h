#pragma once
// The sectoral dialogue and the E-plane and H-plane sectoral horns.

#include "design/horn_design.h"

struct Console;
struct DrawingSurface;

// (1 - sgn x) * 1.5708 + atan(x / sqrt(1 - x^2)), radians: arcsin x for
// 0 < x < 1.
float arc_angle(float x);

// Asks E or H, selects the waveguide and runs the design; false when no
// waveguide covers the frequency, true after end_of_run.
bool sectoral_menu(HornDesign& design, Console& console, DrawingSurface& surface);

void design_e_sectoral(HornDesign& design, Console& console, DrawingSurface& surface);
void design_h_sectoral(HornDesign& design, Console& console, DrawingSurface& surface);

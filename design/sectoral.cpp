// Placeholder.
#include "design/sectoral.h"

float arc_angle(float) { return 0; }
bool sectoral_menu(HornDesign&, Console&, DrawingSurface&) { return true; }
void design_e_sectoral(HornDesign&, Console&, DrawingSurface&) {}
void design_h_sectoral(HornDesign&, Console&, DrawingSurface&) {}

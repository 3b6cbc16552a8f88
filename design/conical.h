#pragma once
// The optimum-gain conical horn.

#include "design/horn_design.h"

struct Console;
struct DrawingSurface;

void design_optimum_conical(HornDesign& design, Console& console, DrawingSurface& surface);

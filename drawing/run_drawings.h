#pragma once
// A design's two pictures, drawn and saved: the step that follows a
// design's report, for the dialogue and the command line alike.

#include "core/horn_design.h"
#include "documents/saved_drawings.h"
#include "drawing/rectangular_drawings.h"
#include "surface/drawing_surface.h"

// Draws the rectangular horn's 3D view and half-cutting template on the
// surface and, with a request, saves the run's files as it asks.
void draw_and_save_rectangular_horn(const HornDesign& design, RectangularKind kind, DrawingSurface& surface,
                                    SaveRequest* request);

// The same for the conical horn's 3D view and cutting template.
void draw_and_save_conical_horn(const HornDesign& design, DrawingSurface& surface, SaveRequest* request);

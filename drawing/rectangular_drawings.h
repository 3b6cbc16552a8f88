#pragma once
// The 3D sketch and the half-cutting template of a rectangular horn.

#include "core/horn_design.h"
#include "surface/drawing_surface.h"  // WindowHandle

enum class RectangularKind { pyramidal, e_sectoral, h_sectoral };

// Placement of the rectangular 3D sketch, in world units of a 120 by 120
// world with y upward.
struct ViewLayout {
    float view_mouth_left = 0;     // x of the mouth rectangle's left edge
    float view_mouth_right = 0;    // x of the mouth rectangle's right edge
    float view_mouth_bottom = 0;   // y of the mouth rectangle's bottom edge
    float view_mouth_top = 0;      // y of the mouth rectangle's top edge
    float view_throat_left = 0;    // x of the throat's left edge
    float view_throat_right = 0;   // x of the throat's right edge
    float view_throat_top = 0;     // y of the throat's top edge
    float view_throat_bottom = 0;  // y of the throat's bottom edge
};

// The fixed placement of the kind's sketch.
const ViewLayout& rectangular_view_layout(RectangularKind kind);

// Opens the 3D view and draws the record's horn in the kind's layout;
// returns the window.
WindowHandle draw_rectangular_3d_view(const HornDesign& design, RectangularKind kind, DrawingSurface& surface);

// Opens the half-cutting template and draws it; returns the window.
WindowHandle draw_half_cutting_template(const HornDesign& design, DrawingSurface& surface);

#pragma once
// A Color as a Cairo source: one conversion for the window pictures and the
// saved drawings.

#include <cairo.h>

#include <cstdint>

#include "surface/drawing_surface.h"  // Color

// Makes the colour's low 24 bits the context's source, opaque.
inline void set_cairo_color(cairo_t* cairo, Color color) {
    const std::uint32_t bits = static_cast<std::uint32_t>(color) & 0xFFFFFF;
    cairo_set_source_rgb(cairo, (bits & 0xFF) / 255.0, ((bits >> 8) & 0xFF) / 255.0,
                         (bits >> 16) / 255.0);
}

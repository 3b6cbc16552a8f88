#pragma once
// The saved SVGs: the lines through Cairo's SVG surface, in memory, and the
// texts as <text> elements put before the document's end (Cairo's SVG
// surface would write each glyph as an outline, and a text must stay text).

#include <cairo-svg.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "surface/drawing_surface.h"

// The text for XML: &, <, > and " as entities, and control characters (of
// which XML 1.0 allows only tab, newline and return) as blanks.
std::string xml_escaped(std::string_view utf8);

// "rgb(r,g,b)" of a colour's low 24 bits, red in the lowest byte.
std::string svg_rgb(Color color);

struct SvgDocument {
    std::string text;     // the whole document
    std::string failure;  // why it could not be made; empty when it was
};

// An SVG width by height in `unit` (Cairo's own default without one):
// draw(cairo) draws its lines, then texts() gives the <text> elements that
// go before "</svg>".
SvgDocument svg_document(double width, double height, std::optional<cairo_svg_unit_t> unit,
                         const std::function<void(cairo_t*)>& draw, const std::function<std::string()>& texts);

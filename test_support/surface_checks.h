#pragma once
// For tests: looking at what a drawing surface drew, by its recorded calls
// and by its pictures' pixels.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "surface/drawing_surface.h"

// Only the calls whose text starts with one of the prefixes, in order.
std::vector<std::string> calls_starting(const std::vector<std::string>& calls,
                                        std::initializer_list<std::string_view> prefixes);

// Pixels of the box (x0, y0) to (x1, y1), inclusive, within 32 per component
// of the colour: text is drawn smoothed, so only the cores of its strokes
// take the exact colour.
int count_pixels(const DrawingSurface& surface, WindowHandle window, int x0, int y0, int x1, int y1, Color color);

#pragma once
// The true-scale template as a DXF drawing for laser and CNC cutting,
// written with dxflib: AutoCAD 2000 format, units millimetres ($INSUNITS 4),
// the outline as LINE entities on the layer CUT, the labels as TEXT
// entities on the layer TEXT, all in the metal frame (y up, origin at P0 or
// at the cone's apex). Texts are stored in Windows-1252, the drawing's
// declared code page ($DWGCODEPAGE ANSI_1252).

#include <filesystem>
#include <string>

#include "drawing/true_scale_template.h"

// Writes the file; returns why it could not be written, empty when it was.
std::string write_template_dxf(const TrueScaleDrawing& drawing, const std::filesystem::path& path);

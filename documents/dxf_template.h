#pragma once
// The templates as a DXF drawing for laser and CNC cutting, written with
// dxflib: AutoCAD 2000 format, units millimetres ($INSUNITS 4) or inches
// ($INSUNITS 1), each piece one closed LWPOLYLINE on the layer CUT (the
// cone's arcs as bulges of it, true arcs), the fold lines as LINEs on the
// layer FOLD with the line type DASHED (not cut), the labels as TEXT
// entities on the layer TEXT, all in the metal frame (y up, origin at P0 or
// at the cone's apex); the feed's pieces lie to the right of the template.
// Texts are stored in Windows-1252, the drawing's declared code page
// ($DWGCODEPAGE ANSI_1252).

#include <filesystem>
#include <string>

#include "documents/true_scale_template.h"

// Writes the file; returns why it could not be written, empty when it was.
std::string write_template_dxf(const TemplateSet& set, const std::filesystem::path& path);

#pragma once
// A drawing window's picture written as a PNG file, exactly as the window
// shows it (its client size, 24-bit colour).

#include <filesystem>
#include <string>

#include "surface/drawing_surface.h"

// Writes the window's picture, also of a window closed with its close box;
// returns why it could not be written, empty when it was.
std::string write_window_png(const DrawingSurface& surface, WindowHandle window,
                             const std::filesystem::path& path);

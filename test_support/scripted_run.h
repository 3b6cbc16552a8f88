#pragma once
// For tests: a design run in this process, as the dialogue hands it over:
// a console that reads scripted keys into a screen of its own, and an
// off-screen drawing surface for the windows.
#include <string>
#include <vector>

#include "dialogue/console.h"
#include "drawing/drawing_surface.h"

struct ScriptedRun {
    Console console;
    DrawingSurface surface;
    // A screen of `rows` by `columns`, as open_scripted_console makes it; a
    // tall one keeps every row in place.
    ScriptedRun(std::string keys, int rows = 25, int columns = 80);
    // The console's transcript as lines (UTF-8; the last one the cursor's row).
    std::vector<std::string> lines() const;
};

#include "test_support/scripted_run.h"

#include "test_support/text_lines.h"

ScriptedRun::ScriptedRun(std::string keys, int rows, int columns)
    : console(open_scripted_console(std::move(keys), rows, columns)) {
    start_drawing_surface(surface, DisplayMode::offscreen);
}

std::vector<std::string> ScriptedRun::lines() const { return lines_of(console_transcript(console)); }

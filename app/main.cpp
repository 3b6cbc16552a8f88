// VANTORIX: designs microwave horn antennas in a terminal dialogue.
#include "dialogue/console.h"
#include "dialogue/program_end.h"
#include "dialogue/program_flow.h"
#include "drawing/drawing_surface.h"

int main() {
    Console console = open_standard_console();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    int status = run_dialogue(console, surface);
    end_program(status);
}

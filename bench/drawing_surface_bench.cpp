// The cost of one drawing call on a 500 by 500 picture: line_to (solid and
// dashed, about 60 pixels long), draw_text of a typical label, and line_to
// while the user-interface thread presents (SDL's dummy video driver).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "surface/drawing_surface.h"

namespace {

void open_drawing(DrawingSurface& surface) {
    WindowHandle w = open_window(surface, "bench", 30, 100, 500, 500);
    select_window(surface, w);
    set_world(surface, 0, 120, 120, 0);
}

// A star of lines from the middle, each about 60 pixels.
void draw_lines(benchmark::State& state, DrawingSurface& surface) {
    int i = 0;
    for (auto _ : state) {
        move_to(surface, 60, 60);
        line_to(surface, static_cast<float>(45 + i % 31), static_cast<float>(45 + (i * 7) % 31));
        ++i;
    }
}

void BM_LineTo(benchmark::State& state) {
    DrawingSurface surface;
    open_drawing(surface);
    set_line_style(surface, static_cast<LineStyle>(state.range(0)));
    draw_lines(state, surface);
}
BENCHMARK(BM_LineTo)->Arg(int(LineStyle::solid))->Arg(int(LineStyle::dashed));

void BM_LineToWhilePresenting(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    open_drawing(surface);
    draw_lines(state, surface);
    stop_drawing_surface(surface);
}
BENCHMARK(BM_LineToWhilePresenting);

void BM_DrawText(benchmark::State& state) {
    DrawingSurface surface;
    open_drawing(surface);
    int i = 0;
    for (auto _ : state) {
        move_to(surface, static_cast<float>(i % 80), static_cast<float>(10 + i % 100));
        draw_text(surface, "E-PLANE = 15.5\xB0");
        ++i;
    }
}
BENCHMARK(BM_DrawText);

void BM_DrawNumber(benchmark::State& state) {
    DrawingSurface surface;
    open_drawing(surface);
    for (auto _ : state) {
        move_to(surface, 20, 20);
        draw_number(surface, 134.2345L);
    }
}
BENCHMARK(BM_DrawNumber);

}  // namespace

BENCHMARK_MAIN();

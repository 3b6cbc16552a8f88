// Placeholder: the surface is being written.
#include "drawing/drawing_surface.h"

struct SurfaceState {};
DrawingSurface::DrawingSurface() = default;
DrawingSurface::~DrawingSurface() = default;
void start_drawing_surface(DrawingSurface&, DisplayMode) {}
void stop_drawing_surface(DrawingSurface&) {}
// Each call yields handle 0 whatever the title and geometry, so two windows opened in turn have
// equal handles.
WindowHandle open_window(DrawingSurface&, std::string_view, int, int, int, int) { return 0; }
void select_window(DrawingSurface&, WindowHandle) {}
void set_world(DrawingSurface&, float, float, float, float) {}
void move_to(DrawingSurface&, float, float) {}
void line_to(DrawingSurface&, float, float, Color) {}
void draw_text(DrawingSurface&, std::string_view) {}
void end_text_line(DrawingSurface&) {}
void draw_number(DrawingSurface&, long double) {}
void set_foreground(DrawingSurface&, Color) {}
void set_text_background(DrawingSurface&, Color) {}
void set_line_style(DrawingSurface&, int) {}
void set_line_width(DrawingSurface&, int) {}
void draw_ellipse(DrawingSurface&, float, float, float, float) {}
// Any mix gives the value 0, so rgb(0, 80, 80) equals rgb(255, 0, 0) and also equals what
// picture_pixel returns at any position.
Color rgb(int, int, int) { return 0; }
Color picture_pixel(const DrawingSurface&, WindowHandle, int, int) { return 0; }
int current_x(const DrawingSurface&) { return 0; }
int current_y(const DrawingSurface&) { return 0; }
void record_surface_calls(DrawingSurface&, bool) {}
// The list is empty whether or not record_surface_calls was switched on, since no drawing call
// stores anything; check its size before indexing.
std::vector<std::string> recorded_surface_calls(const DrawingSurface&) { return {}; }

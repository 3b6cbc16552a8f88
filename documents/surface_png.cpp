#include "documents/surface_png.h"

#include <cstring>

#include "documents/file_output.h"
#include "surface/surface_state.h"

std::string write_window_png(const DrawingSurface& surface, WindowHandle window,
                             const std::filesystem::path& path) {
    // 1. A copy of the picture, played from its record and taken under the
    //    surface's lock so that no drawing or screen copy runs meanwhile;
    //    the file is written outside it.
    cairo_surface_t* copy = nullptr;
    {
        SurfaceCore& core = *surface.state->core;
        std::lock_guard<std::mutex> lock(core.lock);
        if (SurfaceWindow* w = played_window(core, window)) {
            cairo_surface_t* picture = w->picture;
            {
                const int width = cairo_image_surface_get_width(picture);
                const int height = cairo_image_surface_get_height(picture);
                copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
                if (cairo_surface_status(copy) == CAIRO_STATUS_SUCCESS) {
                    const int stride = cairo_image_surface_get_stride(picture);
                    cairo_surface_flush(copy);
                    if (cairo_image_surface_get_stride(copy) == stride && height > 0)
                        std::memcpy(cairo_image_surface_get_data(copy),
                                    cairo_image_surface_get_data(picture),
                                    static_cast<std::size_t>(stride) * height);
                    cairo_surface_mark_dirty(copy);
                }
            }
        }
    }
    if (copy == nullptr) return "the drawing window has no picture";
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return "no memory for a copy of the picture";
    }

    // 2. The PNG.
    OutputFile out = open_output_file(path);
    if (out.failure.empty()) {
        cairo_status_t status = cairo_surface_write_to_png_stream(copy, write_output_for_cairo, &out);
        if (status != CAIRO_STATUS_SUCCESS && out.failure.empty())
            out.failure = cairo_status_to_string(status);
    }
    cairo_surface_destroy(copy);
    return close_output_file(out);
}

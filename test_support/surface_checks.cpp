#include "test_support/surface_checks.h"

#include <cstdlib>

std::vector<std::string> calls_starting(const std::vector<std::string>& calls,
                                        std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        for (std::string_view prefix : prefixes)
            if (call.starts_with(prefix)) kept.push_back(call);
    return kept;
}

int count_pixels(const DrawingSurface& surface, WindowHandle window, int x0, int y0, int x1, int y1, Color color) {
    auto near = [color](Color pixel, int shift) {
        return std::abs(((pixel >> shift) & 255) - ((color >> shift) & 255)) <= 32;
    };
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Color pixel = picture_pixel(surface, window, x, y);
            if (near(pixel, 0) && near(pixel, 8) && near(pixel, 16)) ++count;
        }
    return count;
}

#include "workshop/cover_flanges.h"

#include <algorithm>
#include <cmath>

const std::vector<CoverFlange>& cover_flanges() {
    static const std::vector<CoverFlange> table{
        {16, "UG-39/U", 41.28L, 15.49L, 16.26L, 4.29L, 4.06L},
        {18, "UG-419/U", 33.35L, 12.62L, 12.14L, 3.66L, 3.18L},
        {20, "UG-595/U", 22.22L, 8.13L, 8.51L, 2.95L, 4.78L},
        {22, "UG-599/U", 19.05L, 6.35L, 6.73L, 2.95L, 4.75L},
    };
    return table;
}

std::optional<CoverFlange> cover_flange(int wg_number) {
    for (const CoverFlange& f : cover_flanges())
        if (f.wg_number == wg_number) return f;
    return std::nullopt;
}

FlangeDrilling flange_drilling(const CoverFlange& f, long double a_mm, long double b_mm) {
    FlangeDrilling d;
    const long double s = f.side_mm, c = s / 2;
    d.outline = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    d.window = {{c - a_mm / 2, c - b_mm / 2}, {c + a_mm / 2, c - b_mm / 2}, {c + a_mm / 2, c + b_mm / 2},
                {c - a_mm / 2, c + b_mm / 2}};
    const long double u = f.half_spacing_broad_mm, v = f.half_spacing_narrow_mm;
    d.hole_centres = {{c - u, c - v}, {c + u, c - v}, {c + u, c + v}, {c - u, c + v}};
    d.hole_mm = f.hole_mm;
    // The nearest the window comes to a hole: the distance from the hole's
    // centre to the window's corner region, less the hole's radius.
    const long double dx = std::max(0.0L, u - a_mm / 2), dy = std::max(0.0L, v - b_mm / 2);
    d.window_clearance_mm = std::hypot(dx, dy) - f.hole_mm / 2;
    d.edge_clearance_mm = std::min(c - u, c - v) - f.hole_mm / 2;
    return d;
}

FlangeScrews flange_screws(const CoverFlange& f) {
    constexpr long double in = 25.4L, across_corners = 2 / 1.7320508075688772935L;  // of a hex, per across flats
    if (f.hole_mm > 4) return {"#8-32", 11.0L / 32 * in * across_corners, 0.125L * in, 0.270L * in, 0.164L * in};
    if (f.hole_mm > 3.3L) return {"#6-32", 5.0L / 16 * in * across_corners, 0.109L * in, 0.226L * in, 0.138L * in};
    return {"#4-40", 0.25L * in * across_corners, 3.0L / 32 * in, 0.183L * in, 0.112L * in};
}

FlangeBolting flange_bolting(const CoverFlange& f, long double a_mm, long double b_mm, long double wall_mm,
                             long double tan_broad, long double tan_narrow) {
    FlangeBolting b;
    b.screws = flange_screws(f);
    const long double u = f.half_spacing_broad_mm, v = f.half_spacing_narrow_mm;
    // The clearance of a circle round the hole to the walls' outside at a
    // height z, the walls flaring at the tangents (0 for the section).
    auto clearance = [&](long double diameter, long double z, long double tx, long double ty) {
        const long double x = a_mm / 2 + z * tx + wall_mm * std::sqrt(1 + tx * tx);
        const long double y = b_mm / 2 + z * ty + wall_mm * std::sqrt(1 + ty * ty);
        return std::hypot(std::max(0.0L, u - x), std::max(0.0L, v - y)) - diameter / 2;
    };
    const FlangeScrews& s = b.screws;
    b.nut_section_mm = clearance(s.nut_across_corners_mm, s.nut_thickness_mm, 0, 0);
    b.head_section_mm = clearance(s.head_diameter_mm, s.head_height_mm, 0, 0);
    b.nut_horn_mm = clearance(s.nut_across_corners_mm, s.nut_thickness_mm, tan_broad, tan_narrow);
    b.head_horn_mm = clearance(s.head_diameter_mm, s.head_height_mm, tan_broad, tan_narrow);
    const bool behind = b.nut_section_mm >= 0 && b.head_horn_mm >= 0;
    const bool in_front = b.nut_horn_mm >= 0 && b.head_section_mm >= 0;
    b.nuts_on_section = behind || !in_front;
    b.fits = behind || in_front;
    return b;
}

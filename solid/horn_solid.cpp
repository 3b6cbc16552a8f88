#include "solid/horn_solid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

}  // namespace

HornSolid rectangular_solid(double a, double b, double A, double B, double length, double wall, double feed_length,
                            double probe_from_short, double probe_diameter, double plate_x, double plate_y,
                            double plate_thickness, const std::vector<SolidHole>& plate_holes) {
    HornSolid s;
    s.wall = wall;
    s.throat_a = a, s.throat_b = b, s.mouth_a = A, s.mouth_b = B, s.length = length;
    // A wall leaning by theta has its outside t / cos(theta) out in each z plane.
    const double lean_x = std::atan((A - a) / (2 * length)), lean_y = std::atan((B - b) / (2 * length));
    s.outer_throat_x = a / 2 + wall / std::cos(lean_x);
    s.outer_mouth_x = A / 2 + wall / std::cos(lean_x);
    s.outer_throat_y = b / 2 + wall / std::cos(lean_y);
    s.outer_mouth_y = B / 2 + wall / std::cos(lean_y);
    s.plate_x = plate_x, s.plate_y = plate_y, s.plate_thickness = plate_thickness;
    s.plate_holes = plate_holes;
    s.feed_length = feed_length;
    // Through the broad wall at y = b / 2, on the centre line, probe_from_short above the short.
    const double short_z = -plate_thickness - feed_length;
    s.probe = {0, b / 2 - 0.01, short_z + probe_from_short, 0, 1, 0, probe_diameter, wall + 0.02};
    return s;
}

HornSolid conical_solid(double d, double D, double length, double wall, double feed_length, double probe_from_short,
                        double probe_diameter, double plate_diameter, double plate_thickness) {
    HornSolid s;
    s.conical = true;
    s.wall = wall;
    s.throat_a = d, s.mouth_a = D, s.length = length;
    const double lean = std::atan((D - d) / (2 * length));
    s.outer_throat_x = s.outer_throat_y = d / 2 + wall / std::cos(lean);
    s.outer_mouth_x = s.outer_mouth_y = D / 2 + wall / std::cos(lean);
    s.plate_x = s.plate_y = plate_diameter, s.plate_thickness = plate_thickness;
    s.feed_length = feed_length;
    const double short_z = -plate_thickness - feed_length;
    s.probe = {0, d / 2 - 0.01, short_z + probe_from_short, 0, 1, 0, probe_diameter, wall + 0.02};
    return s;
}

namespace {

// The body's common figures from its section: the probe's hole through the
// throat guide's wall, the heights and the widest outside.
HornSolid revolved(std::vector<ProfilePoint> profile, std::vector<std::vector<ProfilePoint>> bores, double d, double top,
                   double wall, double feed_length, double probe_from_short, double probe_diameter) {
    HornSolid s;
    s.conical = true;
    s.wall = wall;
    s.profile = std::move(profile);
    s.bores = std::move(bores);
    s.throat_a = s.mouth_a = d;
    s.length = top;
    s.feed_length = feed_length;
    s.outer_throat_x = s.outer_throat_y = d / 2 + wall;
    for (const ProfilePoint& p : s.profile) s.outer_mouth_x = std::max(s.outer_mouth_x, p.r);
    s.outer_mouth_y = s.outer_mouth_x;
    s.probe = {0, d / 2 - 0.01, -feed_length + probe_from_short, 0, 1, 0, probe_diameter, wall + 0.02};
    return s;
}

}  // namespace

HornSolid dual_mode_solid(double d1, double d2, double step, double phasing, double wall, double feed_length,
                          double probe_from_short, double probe_diameter) {
    const double r1 = d1 / 2, r2 = d2 / 2, t = wall, zs = -feed_length, top = step + phasing;
    // The taper's outside: its inside moved t along the outward normal,
    // met by the two guides' outsides.
    const double dr = r2 - r1, dz = step, run = std::hypot(dr, dz);
    const double nr = dz / run, nz = -dr / run;
    auto outer_z = [&](double r) { return t * nz + (r - r1 - t * nr) / dr * dz; };
    std::vector<ProfilePoint> wall_section{{0, zs - t}, {r1 + t, zs - t}, {r1 + t, outer_z(r1 + t)}, {r2 + t, outer_z(r2 + t)},
                                           {r2 + t, top},  {r2, top},         {r2, step},              {r1, 0},
                                           {r1, zs},       {0, zs}};
    const double past = t + 1;
    std::vector<ProfilePoint> bore{{0, zs}, {r1, zs}, {r1, 0}, {r2, step}, {r2, top + past}, {0, top + past}};
    return revolved(wall_section, {bore}, d1, top, wall, feed_length, probe_from_short, probe_diameter);
}

HornSolid choke_solid(double d, double depth, double width, double setback, double wall, double feed_length,
                      double probe_from_short, double probe_diameter) {
    const double r0 = d / 2, t = wall, zs = -feed_length, top = depth + setback;
    const double cup = r0 + t + width;  // the cup wall's inside
    std::vector<ProfilePoint> wall_section{{0, zs - t},   {r0 + t, zs - t}, {r0 + t, -t}, {cup + t, -t},
                                           {cup + t, depth}, {cup, depth},   {cup, 0},     {r0 + t, 0},
                                           {r0 + t, top},  {r0, top},        {r0, zs},     {0, zs}};
    const double past = t + 1;
    std::vector<ProfilePoint> guide{{0, zs}, {r0, zs}, {r0, top + past}, {0, top + past}};
    std::vector<ProfilePoint> cavity{{r0 + t, 0}, {cup, 0}, {cup, depth + past}, {r0 + t, depth + past}};
    HornSolid s = revolved(wall_section, {guide, cavity}, d, std::max(top, depth), wall, feed_length, probe_from_short,
                           probe_diameter);
    return s;
}

double profile_outside(const HornSolid& s, double z) {
    double outside = 0;
    const std::size_t n = s.profile.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ProfilePoint p = s.profile[i], q = s.profile[(i + 1) % n];
        if ((z < std::min(p.z, q.z)) || (z > std::max(p.z, q.z))) continue;
        const double r = p.z == q.z ? std::max(p.r, q.r) : p.r + (q.r - p.r) * (z - p.z) / (q.z - p.z);
        outside = std::max(outside, r);
    }
    return outside;
}

double solid_volume(const HornSolid& s) {
    const double t = s.wall, L = s.length;
    if (!s.profile.empty()) {
        // Pappus: 2 pi times the section's first moment about the axis,
        // (1/6) sum (r_i + r_i+1)(r_i z_i+1 - r_i+1 z_i) over its edges.
        double moment = 0;
        const std::size_t n = s.profile.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ProfilePoint p = s.profile[i], q = s.profile[(i + 1) % n];
            moment += (p.r + q.r) * (p.r * q.z - q.r * p.z);
        }
        const double hole = pi * s.probe.diameter * s.probe.diameter / 4 * t;
        return 2 * pi * std::fabs(moment) / 6 - hole;
    }
    if (s.conical) {
        auto frustum = [L](double r1, double r2) { return pi * L / 3 * (r1 * r1 + r1 * r2 + r2 * r2); };
        const double horn = frustum(s.outer_throat_x, s.outer_mouth_x) - frustum(s.throat_a / 2, s.mouth_a / 2);
        const double r = s.throat_a / 2, ro = r + t;
        const double plate = pi * (s.plate_x * s.plate_x / 4 - r * r) * s.plate_thickness;
        const double feed = pi * (ro * ro - r * r) * s.feed_length + pi * ro * ro * t;
        // The probe's hole through the tube's curved wall: about its diameter's disc times the wall.
        const double hole = pi * s.probe.diameter * s.probe.diameter / 4 * t;
        return horn + plate + feed - hole;
    }
    // A frustum of rectangles: L / 6 (S1 + 4 Sm + S2), exact for a ruled solid of this kind (the prismoid).
    auto prismoid = [L](double x1, double y1, double x2, double y2) {
        const double xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
        return L / 6 * (4 * x1 * y1 + 16 * xm * ym + 4 * x2 * y2);
    };
    const double horn = prismoid(s.outer_throat_x, s.outer_throat_y, s.outer_mouth_x, s.outer_mouth_y) -
                        prismoid(s.throat_a / 2, s.throat_b / 2, s.mouth_a / 2, s.mouth_b / 2);
    double plate = (s.plate_x * s.plate_y - s.throat_a * s.throat_b) * s.plate_thickness;
    for (const SolidHole& h : s.plate_holes) plate -= pi * h.diameter * h.diameter / 4 * s.plate_thickness;
    const double ao = s.throat_a + 2 * t, bo = s.throat_b + 2 * t;
    const double feed = (ao * bo - s.throat_a * s.throat_b) * s.feed_length + ao * bo * t;
    const double hole = pi * s.probe.diameter * s.probe.diameter / 4 * t;
    return horn + plate + feed - hole;
}

double facet_deviation_mm(double wavelength_mm) {
    return std::clamp(wavelength_mm / 1500, 0.005, 0.2);
}

PrintSplit print_split(const HornSolid& s, double bed_x, double bed_y, double height) {
    PrintSplit split;
    const double bottom = -s.plate_thickness - s.feed_length - s.wall, top = s.length;
    const double total = top - bottom;
    // A cut keeps clear of the joint plate, and of either end, by half a
    // lug and a millimetre: the lugs stand on plain wall.
    const double clear = lug_height / 2 + 1;
    const double below_plate = -s.plate_thickness - clear, above_plate = clear;
    // The widest part: the mouth's outside (the plate's, when wider), or
    // where a cut's lugs stand out from the walls, at the cut's own height
    // (the walls' outside there, not the mouth's).
    auto set_footprint = [&](const std::vector<double>& cuts) {
        split.footprint_x = std::max(2 * s.outer_mouth_x, s.plate_x);
        split.footprint_y = std::max(2 * s.outer_mouth_y, s.plate_y);
        for (const double z : cuts) {
            if (!s.profile.empty()) {
                const double r = std::max(profile_outside(s, z - lug_height / 2), profile_outside(s, z + lug_height / 2));
                split.footprint_x = split.footprint_y = std::max(split.footprint_x, 2 * (r + lug_side));
                continue;
            }
            const double t = s.length > 0 ? std::clamp(z / s.length, 0.0, 1.0) : 0;
            split.footprint_x = std::max(split.footprint_x, 2 * (s.outer_throat_x + t * (s.outer_mouth_x - s.outer_throat_x) + lug_side));
            split.footprint_y = std::max(split.footprint_y, 2 * (s.outer_throat_y + t * (s.outer_mouth_y - s.outer_throat_y) + lug_side));
        }
        split.fits_bed = (split.footprint_x <= bed_x && split.footprint_y <= bed_y) ||
                         (split.footprint_x <= bed_y && split.footprint_y <= bed_x);
    };
    set_footprint({});
    if (total <= height) return split;
    // The fewest parts of equal height, a cut that would fall on the plate
    // moved off it (above, else below) as long as the parts still fit.
    for (int parts = static_cast<int>(std::ceil(total / height)); parts <= max_print_parts; ++parts) {
        std::vector<double> cuts;
        for (int k = 1; k < parts; ++k) {
            double z = bottom + total * k / parts;
            if (z > below_plate && z < above_plate) {
                const double before = cuts.empty() ? bottom : cuts.back();
                z = above_plate - before <= height ? above_plate : below_plate;
            }
            cuts.push_back(z);
        }
        bool good = true;
        for (std::size_t k = 0; k <= cuts.size() && good; ++k) {
            const double z0 = k == 0 ? bottom : cuts[k - 1], z1 = k < cuts.size() ? cuts[k] : top;
            good = z1 - z0 <= height * (1 + 1e-12) && z1 - z0 >= 2 * clear;
        }
        if (good) {
            split.cut_z = cuts;
            set_footprint(cuts);
            return split;
        }
    }
    split.too_many_parts = true;
    return split;
}

#include "fullwave/horn_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "analysis/physical_constants.h"
#include "workshop/coax_connectors.h"
#include "workshop/conical_throat.h"
#include "workshop/rectangular_feed.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double c_mm_per_s = speed_of_light_m_per_s * 1000;

// Equal cells of at most h from a to b, a excluded, b included.
void fill(std::vector<double>& lines, double a, double b, double h) {
    if (!(b > a)) return;
    const long n = std::max(1L, static_cast<long>(std::ceil((b - a) / h - 1e-9)));
    for (long i = 1; i <= n; ++i) lines.push_back(a + (b - a) * static_cast<double>(i) / static_cast<double>(n));
}

// The mesh line nearest to v.
double nearest(const std::vector<double>& lines, double v) {
    auto it = std::lower_bound(lines.begin(), lines.end(), v);
    if (it == lines.end()) return lines.back();
    if (it == lines.begin()) return *it;
    return (v - *(it - 1) < *it - v) ? *(it - 1) : *it;
}

// The lines of one transverse direction: fine cells over the feed's half
// side, `across` out to the mouth, the air's through the margin, then the
// absorbing layer's cells. From a line at 0 (the electric wall), or, for
// the magnetic wall that openEMS holds on the dual grid, from lines at -h/2
// and h/2 with the feed's side still on a line.
std::vector<double> transverse_lines(double feed_half, double mouth_half, double margin, double fine, double across,
                                     double air, int absorbing, bool dual_wall) {
    std::vector<double> lines{0};
    if (dual_wall) {
        const long n = std::max(1L, static_cast<long>(std::ceil(feed_half / fine - 0.5 - 1e-9)));
        const double h = feed_half / (static_cast<double>(n) + 0.5);
        lines = {-h / 2, h / 2};
        fill(lines, h / 2, feed_half, h);
    } else {
        fill(lines, 0, feed_half, fine);
    }
    fill(lines, feed_half, mouth_half, across);
    fill(lines, lines.back(), mouth_half + margin, air);
    for (int i = 0; i < absorbing; ++i) lines.push_back(lines.back() + air);
    return lines;
}

// The half model from the quarter: the x lines, the metal and the far-field
// box mirrored about x = 0.
void mirror_in_x(FullWaveModel& m) {
    std::vector<double> x;
    for (double v : m.lines_mm[0])
        if (v > 0) x.push_back(v);
    std::vector<double> lines;
    for (auto it = x.rbegin(); it != x.rend(); ++it) lines.push_back(-*it);
    lines.insert(lines.end(), x.begin(), x.end());
    m.lines_mm[0] = lines;
    const std::size_t boxes = m.boxes.size();
    for (std::size_t i = 0; i < boxes; ++i) {
        MetalBox& b = m.boxes[i];
        if (b.start_mm[0] == 0) {
            b.start_mm[0] = -b.stop_mm[0];
        } else {
            MetalBox image = b;
            image.start_mm[0] = -b.stop_mm[0];
            image.stop_mm[0] = -b.start_mm[0];
            m.boxes.push_back(image);
        }
    }
    m.box_start_mm[0] = -m.box_stop_mm[0];
}

// The lines of an axis refined round [lo, hi] to cells of d, the cells
// growing by at most three tenths from one to the next away from it (cell
// d + (g - 1) times the distance, the sum of a geometric series) until
// they reach the cells already there; the lines in `keep` stay. Between
// two lines that stay, the lines are laid at equal steps of the integral
// of 1 / (the cell asked), so that no cell is larger than asked.
std::vector<double> refined(const std::vector<double>& lines, double lo, double hi, double d,
                            std::vector<double> keep) {
    constexpr double growth = 1.3;
    auto local = [&](double v) { return d + (growth - 1) * (v < lo ? lo - v : v > hi ? v - hi : 0); };
    auto existing = [&](double v) {
        auto it = std::upper_bound(lines.begin(), lines.end(), v);
        if (it == lines.begin()) return lines[1] - lines[0];
        if (it == lines.end()) return lines.back() - *(lines.end() - 2);
        return *it - *(it - 1);
    };
    auto asked = [&](double v) { return std::min(local(v), existing(v)); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double left = i > 0 ? lines[i] - lines[i - 1] : lines[1] - lines[0];
        const double right = i + 1 < lines.size() ? lines[i + 1] - lines[i] : left;
        if (local(lines[i]) >= std::min(left, right) - 1e-9) keep.push_back(lines[i]);
    }
    std::sort(keep.begin(), keep.end());
    keep.erase(std::unique(keep.begin(), keep.end(), [](double p, double q) { return std::fabs(p - q) < 1e-9; }),
               keep.end());
    std::vector<double> out{keep.front()};
    constexpr int samples = 400;
    for (std::size_t k = 0; k + 1 < keep.size(); ++k) {
        const double a = keep[k], b = keep[k + 1], step = (b - a) / samples;
        std::vector<double> u(samples + 1, 0);
        for (int i = 0; i < samples; ++i) u[i + 1] = u[i] + step / asked(a + (i + 0.5) * step);
        const long n = std::max(1L, static_cast<long>(std::ceil(u.back() - 1e-3)));
        for (long j = 1; j < n; ++j) {
            const double target = u.back() * static_cast<double>(j) / static_cast<double>(n);
            const auto it = std::lower_bound(u.begin(), u.end(), target);
            const std::size_t i = static_cast<std::size_t>(it - u.begin());
            const double f = (target - u[i - 1]) / (u[i] - u[i - 1]);
            out.push_back(a + (static_cast<double>(i - 1) + f) * step);
        }
        out.push_back(b);
    }
    return out;
}

// The lines of the negative side of an axis, negated and ascending.
std::vector<double> negative_side(const std::vector<double>& lines) {
    std::vector<double> side;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (*it <= 0) side.push_back(-*it);
    return side;
}

// The probe's cells across the pin's radius, by mesh.
double pin_radius_cells(MeshLevel level) {
    switch (level) {
        case MeshLevel::coarse: return 1.5;
        case MeshLevel::normal: return 2.25;
        case MeshLevel::fine: return 3.5;
    }
    return 2.25;
}

// Does the probe fit the guide of half sides feed_x, feed_y?
bool probe_fits(const ProbeFigures& p, double feed_x, double feed_y) {
    const double hole_radius = p.dielectric_diameter_mm / 2;
    return p.pin_diameter_mm > 0 && p.dielectric_diameter_mm > p.pin_diameter_mm && p.dielectric_epsilon >= 1 &&
           p.line_length_mm > 0 && p.reference_ohm > 0 && p.pin_length_mm > 0 &&
           p.pin_length_mm < 2 * feed_y - p.pin_diameter_mm && p.short_distance_mm > hole_radius &&
           hole_radius < feed_x;
}
constexpr const char* probe_misfit = "the probe does not fit the guide: its pin must stand clear of the far wall, "
                                     "its hole within the broad wall and clear of the back short";

// The probe in the model: its CoaxProbe on the pin's plane (the port's
// excite_z_mm), then the lines graded down round the pin and the line:
// cells of d across x and z (a few across the pin's radius), half as long
// again along the pin's axis y, the pin's axis, the walls, the short, the
// line's end and its port on lines; `y` the y lines of both sides, and the
// z lines in `z_keep` kept as they are.
void lay_probe(FullWaveModel& m, const ProbeFigures& p, double fine, double feed_x, double feed_y, bool cone,
               const std::vector<double>& y, std::vector<double> z_keep) {
    std::vector<double>& z = m.lines_mm[2];
    const double pin_radius = p.pin_diameter_mm / 2, hole_radius = p.dielectric_diameter_mm / 2;
    const double d = std::min(fine, pin_radius / pin_radius_cells(m.level)), dy = 1.5 * d;
    CoaxProbe& c = m.probe;
    c.figures = p;
    c.axis_z_mm = m.port.excite_z_mm;
    c.wall_y_mm = -feed_y;
    c.tip_y_mm = c.wall_y_mm + p.pin_length_mm;
    c.cap_y_mm = c.wall_y_mm - p.line_length_mm;
    c.port_top_y_mm = c.cap_y_mm + dy;
    c.block_half_mm = hole_radius + 2 * d;
    c.port_resistance_ohm = p.reference_ohm * symmetry_parts(m);
    // Through the cone's tube the hole runs to its rim on the curved inside.
    c.hole_top_y_mm = cone ? c.wall_y_mm + feed_y - std::sqrt(feed_y * feed_y - hole_radius * hole_radius)
                           : c.wall_y_mm;
    std::vector<double> x;
    for (double v : m.lines_mm[0])
        if (v > d / 2 + 1e-9) x.push_back(v);
    m.lines_mm[0] = refined(x, 0, c.block_half_mm, d, {-d / 2, d / 2, feed_x});
    m.lines_mm[1] = refined(y, c.cap_y_mm, c.tip_y_mm, dy,
                            {c.cap_y_mm, c.port_top_y_mm, c.wall_y_mm, c.tip_y_mm, feed_y, 0});
    z_keep.push_back(c.axis_z_mm);
    z_keep.push_back(m.port.short_z_mm);
    z = refined(z, c.axis_z_mm - c.block_half_mm, c.axis_z_mm + c.block_half_mm, d, z_keep);
}

// Where the probe's pin stands, mm from the horn's throat (z = 0): as the
// build sheet cuts the feed section, half a guide wavelength and the
// margin to the joint in front of it (workshop/rectangular_feed.h; the
// cone's and the dual-mode's throat tubes, workshop/conical_throat.h and
// revolved_pieces.h). The choke's guide carries its probe a half guide
// wavelength from its floor with no joint. The probe's own mismatch and
// the horn's add in the phase of that length: the port's S11 does not see
// it, the probe's does.
double probe_axis_z_mm(const HornDimensions& horn, double guide_wavelength_mm) {
    const double margin = horn.revolved == RevolvedFeed::choke ? 0 : static_cast<double>(section_margin_mm);
    return -0.5 * guide_wavelength_mm - margin;
}

FullWaveModel build_model(const HornDimensions& horn, double band_low_hz, double band_high_hz, MeshLevel level,
                          ModelSymmetry symmetry, const ProbeFigures* probe);

}  // namespace

ProbeFigures build_sheet_probe(const HornDimensions& horn) {
    ProbeFigures p;
    const long double ghz = horn.frequency_hz / 1e9;
    // The socket the build sheet names for the band round the frequency
    // (workshop/coax_connectors.h): its pin, and its bore with what fills it.
    if (const std::optional<CoaxConnector> k = probe_connector(default_feed_band(ghz).high_ghz)) {
        p.pin_diameter_mm = static_cast<double>(k->pin_mm);
        p.dielectric_diameter_mm = static_cast<double>(k->bore_mm);
        p.dielectric_epsilon = static_cast<double>(k->permittivity);
    }
    if (horn.kind == HornKind::conical) {
        // The throat guide as the model has it: the build sheet's rule for
        // its diameter, or the measured throat.
        const long double d = cone_throat_diameter_mm(horn);
        const long double lambda = light_speed_mm_ghz / ghz;
        const long double ratio = te11_root * light_speed_mm_ghz / (std::numbers::pi_v<long double> * d) / ghz;
        const long double lg = lambda / std::sqrt(1 - ratio * ratio);
        p.short_distance_mm = static_cast<double>(lg / 4);
        p.pin_length_mm = static_cast<double>(lambda / 4);
        return p;
    }
    const RectangularFeed f = rectangular_feed(ghz, horn.waveguide_a_m * 1000, horn.waveguide_b_m * 1000);
    p.short_distance_mm = static_cast<double>(f.probe_from_short_mm);
    p.pin_length_mm = static_cast<double>(f.probe_length_mm);
    return p;
}

FullWaveModel horn_model(const HornDimensions& horn, double band_low_hz, double band_high_hz, MeshLevel level,
                         ModelSymmetry symmetry) {
    return build_model(horn, band_low_hz, band_high_hz, level, symmetry, nullptr);
}

FullWaveModel probe_horn_model(const HornDimensions& horn, double band_low_hz, double band_high_hz,
                               MeshLevel level, const ProbeFigures& probe) {
    return build_model(horn, band_low_hz, band_high_hz, level, ModelSymmetry::magnetic_half, &probe);
}

const char* mesh_level_name(MeshLevel level) {
    switch (level) {
        case MeshLevel::coarse: return "coarse";
        case MeshLevel::normal: return "normal";
        case MeshLevel::fine: return "fine";
    }
    return "";
}

MeshRule mesh_rule(MeshLevel level) {
    switch (level) {
        case MeshLevel::coarse: return {10, 5, -30};
        case MeshLevel::normal: return {20, 12, -40};
        case MeshLevel::fine: return {30, 18, -50};
    }
    return {20, 12, -40};
}

namespace {

FullWaveModel build_model(const HornDimensions& horn, double band_low_hz, double band_high_hz, MeshLevel level,
                          ModelSymmetry symmetry, const ProbeFigures* probe) {
    FullWaveModel m;
    m.feed = probe ? FeedModel::probe : FeedModel::port;
    m.kind = horn.kind;
    m.level = level;
    m.symmetry = symmetry;
    m.frequency_hz = horn.frequency_hz;
    m.band_low_hz = band_low_hz;
    m.band_high_hz = band_high_hz;
    const MeshRule rule = mesh_rule(level);
    m.end_energy_db = rule.end_energy_db;
    const double lambda_min = c_mm_per_s / band_high_hz, lambda_max = c_mm_per_s / band_low_hz;
    const double air = lambda_min / rule.per_wavelength;
    const double margin = lambda_max / 4;
    const int pml = m.absorbing_cells;
    const bool cone = horn.kind == HornKind::conical;
    double length = horn.axial_length_m * 1000;
    // A designed cone runs to its apex: as cut, it ends at its throat guide,
    // the cone's axial length shortened in the ratio of the diameters.
    if (horn.kind == HornKind::conical && !(horn.throat_diameter_m > 0)) {
        const double d = cone_throat_diameter_mm(horn);
        const double mouth = horn.mouth_diameter_m * 1000;
        length = d < mouth ? horn.cone_apex_to_mouth_m * 1000 * (1 - d / mouth) : 0;
    }
    m.mouth_z_mm = length;
    // A choke feed's ring may stand ahead of its guide's mouth: the mesh's
    // fine cells and the far-field box reach past the one further out.
    const bool choke = cone && horn.revolved == RevolvedFeed::choke;
    if (choke) length = std::max(length, horn.choke_depth_m * 1000);
    if (!(band_high_hz > band_low_hz && band_low_hz > 0) || !(m.mouth_z_mm > 0)) {
        m.failure = "the horn has no length, or the band is empty";
        return m;
    }

    // The feed: the rectangular guide's section as the build sheet has it,
    // a quarter guide wavelength from the short to the probe and half a
    // guide wavelength on to the throat; the cone's circular guide likewise.
    double feed_x = 0, feed_y = 0, mouth_x = 0, mouth_y = 0, guide_wavelength = 0, narrow = 0;
    if (cone) {
        const double d = cone_throat_diameter_mm(horn);
        m.port.mode = PortMode::te11;
        m.port.radius_mm = d / 2;
        m.port.cutoff_hz = feed_cutoff_hz(horn);
        feed_x = feed_y = d / 2;
        mouth_x = mouth_y = horn.mouth_diameter_m * 1000 / 2;
        narrow = d / 2;
    } else {
        const double a = horn.waveguide_a_m * 1000, b = horn.waveguide_b_m * 1000;
        m.port.mode = PortMode::te10;
        m.port.a_mm = a;
        m.port.b_mm = b;
        m.port.cutoff_hz = feed_cutoff_hz(horn);
        feed_x = a / 2;
        feed_y = b / 2;
        mouth_x = horn.mouth_a_m * 1000 / 2;
        mouth_y = horn.mouth_b_m * 1000 / 2;
        narrow = b;
    }
    if (!(horn.frequency_hz > m.port.cutoff_hz) || !(band_low_hz > m.port.cutoff_hz)) {
        m.failure = "the feed does not carry the band: its cut-off lies above it";
        return m;
    }
    const double k = 2 * pi * horn.frequency_hz / c_mm_per_s, kc = 2 * pi * m.port.cutoff_hz / c_mm_per_s;
    guide_wavelength = 2 * pi / std::sqrt(k * k - kc * kc);
    // The cone's circle staircases on the mesh along its whole wall: half as
    // many cells again across its throat (at the rectangular horns' rule its
    // directivity still rose by a third of a dB one mesh step finer).
    const double fine = std::min(air, narrow / (rule.per_narrow_side * (cone ? 1.5 : 1.0)));
    m.cell_mm = air;
    m.port.short_z_mm = -0.75 * guide_wavelength;
    m.port.excite_z_mm = -0.5 * guide_wavelength;
    m.port.measure_z_mm = -0.25 * guide_wavelength;
    // The probe's pin on the source's plane, the short at the figures'
    // distance behind it.
    if (probe) {
        if (!probe_fits(*probe, feed_x, feed_y)) {
            m.failure = probe_misfit;
            return m;
        }
        m.port.excite_z_mm = probe_axis_z_mm(horn, guide_wavelength);
        m.port.short_z_mm = m.port.excite_z_mm - probe->short_distance_mm;
    }

    // The mesh.
    // The walls are staircased in x and y all the way to the mouth: the fine
    // cells there too. With the air's, a long horn's gently sloping walls
    // stepped a cell every half guide wavelength or so along z, and the
    // steps reflected in phase (S11 -5 dB at the normal mesh, -22 dB at the
    // fine one, for a 176 mm horn on WG16 at 10.4 GHz); the cone's circle
    // needs them as much.
    const double across = fine;
    // Along the cone's flare: the turned wall staircases in z as much as in
    // rho, and a wide, short cone's wall (half-angles of 50 to 75 degrees,
    // the small cones on the standard throat guide) lies nearer the
    // transverse planes than the axis, so that the z cells set where it is.
    // With the fine cells along z it stepped out by 1.65 cells in rho per
    // cell in z (the 12 dB cone at 10 GHz, 59 degrees): its directivity read
    // 10.48 dBi at the normal mesh and 10.67 at the fine one, 10.46 with
    // finer cells across alone, 10.48 with finer air or a later end, 10.63
    // with finer cells along the flare alone. So the cells along z are the
    // fine ones over the wall's slope where it is steeper than 45 degrees:
    // the wall steps at most a cell in rho per cell in z (10.66 dBi at the
    // normal mesh; its wall, at least 1.5 cells thick in rho, is then at
    // least as thick along z).
    const double along = cone ? fine / std::max(1.0, std::fabs(mouth_x - feed_x) / length) : air;
    // Not too large to run: the cells counted before a line is laid.
    const double cells_x = std::max(mouth_x, feed_x) / across + (margin + pml * air) / air;
    const double cells_y = std::max(mouth_y, feed_y) / across + (margin + pml * air) / air;
    const double cells_z = -m.port.short_z_mm / fine + length / along + 2 * (margin + pml * air) / air;
    const double estimate = cells_x * cells_y * cells_z * (symmetry == ModelSymmetry::quarter ? 1 : 2);
    if (!(estimate <= static_cast<double>(max_model_cells))) {
        char why[200];
        std::snprintf(why, sizeof why,
                      "the model would have some %.2g cells (%.0f at most are run, about 4 GB); choose a coarser "
                      "mesh or a smaller horn",
                      estimate, static_cast<double>(max_model_cells));
        m.failure = why;
        return m;
    }
    m.lines_mm[0] = transverse_lines(feed_x, std::max(mouth_x, feed_x), margin, fine, across, air, pml, true);
    m.lines_mm[1] = transverse_lines(feed_y, std::max(mouth_y, feed_y), margin, fine, across, air, pml, false);
    std::vector<double>& z = m.lines_mm[2];
    const double z_back = m.port.short_z_mm - margin;
    z.push_back(z_back);
    for (int i = 0; i < pml; ++i) z.insert(z.begin(), z.front() - air);
    fill(z, z_back, m.port.short_z_mm, air);
    fill(z, m.port.short_z_mm, m.port.excite_z_mm, fine);
    fill(z, m.port.excite_z_mm, m.port.measure_z_mm, fine);
    fill(z, m.port.measure_z_mm, 0, fine);
    fill(z, 0, length, along);
    fill(z, length, length + margin, air);
    for (int i = 0; i < pml; ++i) z.push_back(z.back() + air);
    for (auto& lines : m.lines_mm) {
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end(), [](double p, double q) { return std::fabs(p - q) < 1e-9; }),
                    lines.end());
    }
    if (probe) {
        // The y lines of both sides, then the probe's lines graded in.
        std::vector<double> y;
        for (auto it = m.lines_mm[1].rbegin(); it != m.lines_mm[1].rend(); ++it)
            if (*it > 0) y.push_back(-*it);
        y.insert(y.end(), m.lines_mm[1].begin(), m.lines_mm[1].end());
        lay_probe(m, *probe, fine, feed_x, feed_y, cone, y, {0, z.front(), z.back()});
        if (model_cells(m) > max_model_cells) {
            char why[200];
            std::snprintf(why, sizeof why,
                          "the model would have %.3g cells (%.0f at most are run, about 4 GB); choose a coarser "
                          "mesh or a smaller horn",
                          static_cast<double>(model_cells(m)), static_cast<double>(max_model_cells));
            m.failure = why;
            return m;
        }
    }
    // The port's planes on mesh lines.
    m.port.short_z_mm = nearest(z, m.port.short_z_mm);
    m.port.excite_z_mm = nearest(z, m.port.excite_z_mm);
    m.port.measure_z_mm = nearest(z, m.port.measure_z_mm);

    // The far-field box, halfway through the air, on mesh lines.
    const double half = margin / 2;
    m.box_start_mm = {m.lines_mm[0].front(), 0, nearest(z, m.port.short_z_mm - half)};
    m.box_stop_mm = {nearest(m.lines_mm[0], std::max(mouth_x, feed_x) + half),
                     nearest(m.lines_mm[1], std::max(mouth_y, feed_y) + half), nearest(z, length + half)};
    if (probe) m.box_start_mm[1] = nearest(m.lines_mm[1], -(std::max(mouth_y, feed_y) + half));
    // The lines of the negative side in y, for the probe's walls there.
    const std::vector<double> lower_y = probe ? negative_side(m.lines_mm[1]) : std::vector<double>{};

    if (cone) {
        // The cone's wall and its throat guide, and the back short. The
        // wall's thickness is the horn's, not the mesh's: one and a half
        // cells of the normal mesh at every mesh (and of its own cells where
        // they are larger, the coarse mesh's, so that the staircased wall
        // has no holes). With one and a half of each mesh's cells the fine
        // mesh's wall was a third thinner, and the thickness alone moves a
        // small cone: the 12 dB one at 10 GHz read 10.74, 10.66 and 10.64
        // dBi with walls of 0.56, 0.84 and 1.26 mm at the normal mesh, so
        // the fine mesh's change measured the thinner wall beside the mesh.
        const MeshRule normal = mesh_rule(MeshLevel::normal);
        const double normal_cell =
            std::min(lambda_min / normal.per_wavelength, narrow / (normal.per_narrow_side * 1.5));
        const double t = 1.5 * std::max(fine, normal_cell);
        const double r0 = feed_x, r1 = mouth_x, zs = m.port.short_z_mm;
        if (horn.revolved == RevolvedFeed::dual_mode) {
            // The input guide to the step's start, the step's taper (a
            // sheer step is a ring of metal facing the mouth), the main
            // guide to the mouth.
            // The taper's metal is the wall's line moved out by a cell and
            // a half and back by as much, so that it is as thick across
            // at any slope.
            const double s = horn.step_length_m * 1000;
            m.revolved.push_back({{{r0, 0}, {r1, s}, {r1 + t, s}, {r1 + t, s - t}, {r0 + t, -t}, {r0, -t}}});
            m.revolved.push_back({{{r1, s}, {r1, m.mouth_z_mm}, {r1 + t, m.mouth_z_mm}, {r1 + t, s}}});
        } else if (choke) {
            // The guide on to its mouth, its wall the built one's thickness
            // (the ring's inside is its outside), or a cell and a half where
            // that is thicker (at the coarse mesh, the ring then as much
            // further out); the cavity's floor behind the throat's plane,
            // the ring's wall up to its face.
            const double wall = std::max(t, c_mm_per_s / horn.frequency_hz * choke_wall_wavelengths);
            const double inner = r0 + wall, outer = inner + horn.choke_width_m * 1000;
            const double face = horn.choke_depth_m * 1000;
            m.revolved.push_back({{{r0, 0}, {r0, m.mouth_z_mm}, {inner, m.mouth_z_mm}, {inner, 0}}});
            m.revolved.push_back({{{r0 + t, -t}, {outer + wall, -t}, {outer + wall, 0}, {r0 + t, 0}}});
            m.revolved.push_back({{{outer, 0}, {outer, face}, {outer + wall, face}, {outer + wall, 0}}});
        } else {
            m.revolved.push_back({{{r0, 0}, {r1, length}, {r1 + t, length}, {r0 + t, 0}}});
        }
        m.revolved.push_back({{{r0, zs}, {r0, 0}, {r0 + t, 0}, {r0 + t, zs}}});
        m.boxes.push_back({{0, probe ? -nearest(lower_y, r0 + t) : 0, zs},
                           {nearest(m.lines_mm[0], r0 + t), nearest(m.lines_mm[1], r0 + t), zs}});
        m.max_timesteps = 200000;
        if (symmetry == ModelSymmetry::half) mirror_in_x(m);
        return m;
    }

    // The rectangular feed: two walls and the back short, and the horn's
    // walls; on the side y > 0 (sy = 1), and for the probe's half on the
    // side y < 0 too, on that side's lines (sy = -1).
    auto walls = [&](double sy, const std::vector<double>& y_lines) {
        const double xs = feed_x, ys = feed_y, zs = m.port.short_z_mm;
        m.boxes.push_back({{0, sy * ys, zs}, {xs, sy * ys, 0}});
        m.boxes.push_back({{xs, 0, zs}, {xs, sy * ys, 0}});
        m.boxes.push_back({{0, 0, zs}, {xs, sy * ys, zs}});
        // The horn's walls, a step per run of cells along z with the same
        // wall positions, joined by risers.
        double last_x = xs, last_y = ys, step_start = 0;
        auto risers = [&](double at, double x0, double y0, double x1, double y1) {
            if (y0 != y1)
                m.boxes.push_back({{0, sy * std::min(y0, y1), at}, {std::max(x0, x1), sy * std::max(y0, y1), at}});
            if (x0 != x1) m.boxes.push_back({{std::min(x0, x1), 0, at}, {std::max(x0, x1), sy * std::max(y0, y1), at}});
        };
        auto step = [&](double from, double to, double x, double y) {
            m.boxes.push_back({{0, sy * y, from}, {x, sy * y, to}});
            m.boxes.push_back({{x, 0, from}, {x, sy * y, to}});
        };
        bool first = true;
        for (std::size_t i = 0; i + 1 < z.size(); ++i) {
            const double z0 = z[i], z1 = z[i + 1];
            if (z0 < 0 || z1 > length + 1e-9) continue;
            const double mid = (z0 + z1) / 2 / length;
            const double x = nearest(m.lines_mm[0], feed_x + (mouth_x - feed_x) * mid);
            const double y = nearest(y_lines, feed_y + (mouth_y - feed_y) * mid);
            if (first || x != last_x || y != last_y) {
                if (!first) step(step_start, z0, last_x, last_y);
                risers(z0, last_x, last_y, x, y);
                step_start = z0;
                first = false;
            }
            last_x = x;
            last_y = y;
        }
        step(step_start, length, last_x, last_y);
    };
    walls(1, m.lines_mm[1]);
    if (probe) walls(-1, lower_y);
    m.max_timesteps = 200000;
    if (symmetry == ModelSymmetry::half) mirror_in_x(m);
    return m;
}

}  // namespace

FullWaveModel probe_transition_model(const HornDimensions& horn, double band_low_hz, double band_high_hz,
                                     MeshLevel level, const ProbeFigures& probe, TransitionDrive drive,
                                     double plane_guide_wavelengths) {
    FullWaveModel m;
    m.feed = FeedModel::probe;
    m.transition = true;
    m.drive = drive;
    m.kind = horn.kind;
    m.level = level;
    m.symmetry = ModelSymmetry::magnetic_half;
    m.frequency_hz = horn.frequency_hz;
    m.band_low_hz = band_low_hz;
    m.band_high_hz = band_high_hz;
    if (horn.kind == HornKind::conical) {
        m.failure = probe_cascade_refusal(horn, band_high_hz);
        return m;
    }
    if (!(band_high_hz > band_low_hz && band_low_hz > 0)) {
        m.failure = "the band is empty";
        return m;
    }
    const MeshRule rule = mesh_rule(level);
    m.end_energy_db = rule.end_energy_db;
    const double a = horn.waveguide_a_m * 1000, b = horn.waveguide_b_m * 1000;
    const double feed_x = a / 2, feed_y = b / 2;
    m.port.mode = PortMode::te10;
    m.port.a_mm = a;
    m.port.b_mm = b;
    m.port.cutoff_hz = feed_cutoff_hz(horn);
    if (!(horn.frequency_hz > m.port.cutoff_hz) || !(band_low_hz > m.port.cutoff_hz)) {
        m.failure = "the feed does not carry the band: its cut-off lies above it";
        return m;
    }
    if (!probe_fits(probe, feed_x, feed_y)) {
        m.failure = probe_misfit;
        return m;
    }
    auto guide_wavelength = [&](double f) {
        const double k = 2 * pi * f / c_mm_per_s, kc = 2 * pi * m.port.cutoff_hz / c_mm_per_s;
        return 2 * pi / std::sqrt(k * k - kc * kc);
    };
    // The cells of the whole model's guide (build_model): the air's, or a
    // twelfth of the narrow side (the normal mesh).
    const double air = c_mm_per_s / band_high_hz / rule.per_wavelength;
    const double fine = std::min(air, b / rule.per_narrow_side);
    m.cell_mm = air;
    m.port.excite_z_mm = probe_axis_z_mm(horn, guide_wavelength(horn.frequency_hz));
    m.port.short_z_mm = m.port.excite_z_mm - probe.short_distance_mm;
    // The plane half a guide wavelength of the band's low edge past the
    // pin: the pin's evanescent modes (TE11/TM11 first, its centred pin
    // excites no TE20) have fallen by more than 30 dB there at the top of
    // the band. The source a few cells on, the guide a few more into its
    // absorbing layer.
    m.guide_measure_z_mm = m.port.excite_z_mm + plane_guide_wavelengths * guide_wavelength(band_low_hz);
    m.guide_source_z_mm = m.guide_measure_z_mm + 4 * fine;
    const double guide_end = m.guide_source_z_mm + 4 * fine;
    m.port.measure_z_mm = m.guide_measure_z_mm;

    // Lines: the guide's inside and two cells past its walls (which stand
    // on lines), the line below the lower wall; along z from two cells
    // behind the short to the absorbing layer's end.
    const double outside = 2 * fine;
    m.lines_mm[0] = transverse_lines(feed_x, feed_x, outside, fine, fine, fine, 0, true);
    std::vector<double> upper{0}, lower{0};
    fill(upper, 0, feed_y, fine);
    fill(upper, feed_y, feed_y + outside, fine);
    fill(lower, 0, feed_y, fine);
    fill(lower, feed_y, feed_y + probe.line_length_mm + outside, fine);
    std::vector<double> y;
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        if (*it > 0) y.push_back(-*it);
    y.insert(y.end(), upper.begin(), upper.end());
    std::vector<double>& z = m.lines_mm[2];
    z.push_back(m.port.short_z_mm - outside);
    fill(z, z.back(), m.port.short_z_mm, fine);
    fill(z, m.port.short_z_mm, m.port.excite_z_mm, fine);
    fill(z, m.port.excite_z_mm, m.guide_measure_z_mm, fine);
    fill(z, m.guide_measure_z_mm, m.guide_source_z_mm, fine);
    fill(z, m.guide_source_z_mm, guide_end, fine);
    for (int i = 0; i < m.absorbing_cells; ++i) z.push_back(z.back() + fine);
    lay_probe(m, probe, fine, feed_x, feed_y, false, y,
              {z.front(), z.back(), m.guide_measure_z_mm, m.guide_source_z_mm, guide_end});
    m.port.short_z_mm = nearest(z, m.port.short_z_mm);
    m.port.excite_z_mm = nearest(z, m.port.excite_z_mm);
    m.guide_measure_z_mm = m.port.measure_z_mm = nearest(z, m.guide_measure_z_mm);
    m.guide_source_z_mm = nearest(z, m.guide_source_z_mm);

    // The guide's walls, from the short through the absorbing layer.
    const double zs = m.port.short_z_mm, ze = z.back();
    for (double sy : {1.0, -1.0}) {
        m.boxes.push_back({{0, sy * feed_y, zs}, {feed_x, sy * feed_y, ze}});
        m.boxes.push_back({{feed_x, 0, zs}, {feed_x, sy * feed_y, ze}});
        m.boxes.push_back({{0, 0, zs}, {feed_x, sy * feed_y, zs}});
    }
    m.max_timesteps = 200000;
    return m;
}

std::string probe_cascade_refusal(const HornDimensions& horn, double band_high_hz) {
    if (horn.kind == HornKind::conical)
        return "the cone's throat guide carries TM01 beside TE11 above its cut-off, and the probe excites it";
    // The rectangular guide's next modes: TE20 at c / a, TE01 at c / (2 b).
    const double a = horn.waveguide_a_m * 1000, b = horn.waveguide_b_m * 1000;
    const double next = std::min(c_mm_per_s / a, c_mm_per_s / (2 * b));
    if (!(band_high_hz < next)) {
        char why[200];
        std::snprintf(why, sizeof why,
                      "the feed guide carries a second mode above %.4g GHz, within the band",
                      next / 1e9);
        return why;
    }
    return {};
}

double cone_throat_diameter_mm(const HornDimensions& horn) {
    return horn.throat_diameter_m > 0 ? horn.throat_diameter_m * 1000
                                      : static_cast<double>(circular_throat(horn.frequency_hz / 1e9).diameter_mm);
}

double feed_cutoff_hz(const HornDimensions& horn) {
    if (horn.kind == HornKind::conical)
        return static_cast<double>(te11_root) * c_mm_per_s / (pi * cone_throat_diameter_mm(horn));
    return c_mm_per_s / (2 * horn.waveguide_a_m * 1000);
}

long long model_cells(const FullWaveModel& model) {
    long long n = 1;
    for (const auto& lines : model.lines_mm) n *= static_cast<long long>(lines.size() > 0 ? lines.size() - 1 : 0);
    return n;
}

namespace {

// Inside the cylinder along y about (0, z) of the radius, from y0 to y1?
bool in_y_cylinder(const std::array<double, 3>& p, double z, double radius, double y0, double y1,
                   double tolerance) {
    return std::hypot(p[0], p[2] - z) <= radius + tolerance && p[1] >= std::min(y0, y1) - tolerance &&
           p[1] <= std::max(y0, y1) + tolerance;
}

}  // namespace

bool dielectric_at(const FullWaveModel& model, const std::array<double, 3>& p) {
    if (model.feed != FeedModel::probe) return false;
    const CoaxProbe& c = model.probe;
    if (in_y_cylinder(p, c.axis_z_mm, c.figures.pin_diameter_mm / 2, c.port_top_y_mm, c.tip_y_mm, 0)) return false;
    if (std::fabs(p[1] - c.cap_y_mm) < 1e-9) return false;
    return in_y_cylinder(p, c.axis_z_mm, c.figures.dielectric_diameter_mm / 2, c.cap_y_mm, c.hole_top_y_mm, 0);
}

bool metal_at(const FullWaveModel& model, const std::array<double, 3>& p, double tolerance) {
    if (model.feed == FeedModel::probe) {
        // The probe's parts by their priorities in the run: the pin, the
        // line's end plate, its dielectric (the hole), then the walls and
        // the line's outer conductor.
        const CoaxProbe& c = model.probe;
        if (in_y_cylinder(p, c.axis_z_mm, c.figures.pin_diameter_mm / 2, c.port_top_y_mm, c.tip_y_mm, tolerance))
            return true;
        const double w = c.block_half_mm;
        if (std::fabs(p[1] - c.cap_y_mm) <= tolerance && std::fabs(p[0]) <= w + tolerance &&
            std::fabs(p[2] - c.axis_z_mm) <= w + tolerance)
            return true;
        if (dielectric_at(model, p)) return false;
        if (p[1] >= c.cap_y_mm - tolerance && p[1] <= c.wall_y_mm + tolerance && std::fabs(p[0]) <= w + tolerance &&
            std::fabs(p[2] - c.axis_z_mm) <= w + tolerance)
            return true;
    }
    for (const MetalBox& b : model.boxes) {
        bool inside = true;
        for (int d = 0; d < 3; ++d) {
            const double lo = std::min(b.start_mm[d], b.stop_mm[d]), hi = std::max(b.start_mm[d], b.stop_mm[d]);
            if (p[d] < lo - tolerance || p[d] > hi + tolerance) inside = false;
        }
        if (inside) return true;
    }
    const double rho = std::hypot(p[0], p[1]);
    for (const RevolvedWall& wall : model.revolved) {
        // Point in polygon, (rho, z), widened by the tolerance in rho.
        for (double dr : {-tolerance, 0.0, tolerance}) {
            bool in = false;
            const auto& v = wall.rho_z_mm;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                if ((v[i][1] > p[2]) != (v[j][1] > p[2]) &&
                    rho + dr < (v[j][0] - v[i][0]) * (p[2] - v[i][1]) / (v[j][1] - v[i][1]) + v[i][0])
                    in = !in;
            }
            if (in) return true;
        }
    }
    return false;
}

namespace {

// The port's mode at (x, y) in mm: (E_x, E_y), H = z x E.
std::array<double, 2> mode_field(const FeedPort& port, double x, double y) {
    if (port.mode == PortMode::te10) {
        if (std::fabs(x) > port.a_mm / 2 || std::fabs(y) > port.b_mm / 2) return {0, 0};
        return {0, std::cos(pi * x / port.a_mm)};
    }
    const double rho = std::hypot(x, y);
    if (rho >= port.radius_mm) return {0, 0};
    const double kc = static_cast<double>(te11_root) / port.radius_mm, u = kc * rho, a = std::atan2(y, x);
    const double j1 = std::cyl_bessel_j(1.0, u), j1p = 0.5 * (std::cyl_bessel_j(0.0, u) - std::cyl_bessel_j(2.0, u));
    // y-polarised TE11 (Pozar, Microwave Engineering, 4th ed., section 3.4).
    const double er = rho > 0 ? -std::sin(a) * j1 / (kc * kc * rho) : 0;
    const double ea = -std::cos(a) * j1p / kc;
    if (rho == 0) return {0, -0.5 / kc};
    return {er * std::cos(a) - ea * std::sin(a), er * std::sin(a) + ea * std::cos(a)};
}

// The mode's templates as openEMS's parser evaluates port_mode_functions:
// the TE10's cosine everywhere, the TE11's inside its radius (and 0 on the
// axis, where the parser's 1/rho gives no number).
std::array<double, 2> mode_template(const FeedPort& port, double x, double y) {
    if (port.mode == PortMode::te10) return {0, std::cos(pi * x / port.a_mm)};
    if (std::hypot(x, y) == 0) return {0, 0};
    return mode_field(port, x, y);
}

// The node's share of the plane: half the cells on either side.
double node_width(const std::vector<double>& lines, std::size_t i) {
    const double left = i > 0 ? lines[i] - lines[i - 1] : 0;
    const double right = i + 1 < lines.size() ? lines[i + 1] - lines[i] : 0;
    return (left + right) / 2;
}

// The dual line after line i (the middle of the cell) and the cell's width.
double dual_line(const std::vector<double>& lines, std::size_t i) {
    return i + 1 < lines.size() ? (lines[i] + lines[i + 1]) / 2 : lines[i] + (lines[i] - lines[i - 1]) / 2;
}
double cell_width(const std::vector<double>& lines, std::size_t i) {
    return i + 1 < lines.size() ? lines[i + 1] - lines[i] : lines[i] - lines[i - 1];
}

// The index of the mesh line that openEMS snaps v to: the first whose
// dual line (the middle of the cell after it) is not below v.
std::size_t snapped(const std::vector<double>& lines, double v) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (v <= dual_line(lines, i) + 1e-12) return i;
    return lines.size() - 1;
}

// E at a node as openEMS interpolates it: E_x lies on the edge between
// lines i and i + 1 (its middle), weighted linearly to the line; the edges
// at the first line give the upper value alone, at the last the lower.
double interpolated(const std::vector<double>& lines, std::size_t i, const auto& at) {
    if (i + 1 >= lines.size()) return at(dual_line(lines, i - 1));
    const double up = at(dual_line(lines, i));
    if (i == 0) return up;
    const double delta = lines[i + 1] - lines[i], down = lines[i] - lines[i - 1];
    return up * down / (delta + down) + at(dual_line(lines, i - 1)) * delta / (delta + down);
}

// H at a node as openEMS interpolates it: the mean of the two cells either
// side across its own direction; zero on the first line.
double averaged(const std::vector<double>& lines, std::size_t i, const auto& at) {
    if (i == 0 || i + 1 >= lines.size()) return 0;
    return (at(dual_line(lines, i)) + at(dual_line(lines, i - 1))) / 2;
}

// The mode's integral of |E|^2 over the model's part of the guide's section.
double mode_power_integral(const FeedPort& port, double parts) {
    if (port.mode == PortMode::te10) return port.a_mm * port.b_mm / 2 / parts;
    const int n = 400;
    const double dr = port.radius_mm / n, da = 2 * pi / n;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double r = (i + 0.5) * dr, a = (j + 0.5) * da;
            const auto e = mode_field(port, r * std::cos(a), r * std::sin(a));
            sum += (e[0] * e[0] + e[1] * e[1]) * r * dr * da;
        }
    return sum / parts;
}

}  // namespace

PortProbeFactors port_probe_factors(const FullWaveModel& model) {
    const auto& xs = model.lines_mm[0];
    const auto& ys = model.lines_mm[1];
    const FeedPort& port = model.port;
    if (xs.size() < 3 || ys.size() < 3) return {};
    const double x_end = port.mode == PortMode::te10 ? port.a_mm / 2 : port.radius_mm;
    const double y_end = port.mode == PortMode::te10 ? port.b_mm / 2 : port.radius_mm;
    const bool quarter = model.symmetry == ModelSymmetry::quarter;
    // The probes' box as openems_files writes it, less the mesh's first and
    // last lines.
    // The transition's guide port reads the whole height (the magnetic half).
    const bool both_sides = model.symmetry == ModelSymmetry::magnetic_half;
    std::size_t i0 = snapped(xs, quarter || both_sides ? xs.front() : -x_end), i1 = snapped(xs, x_end);
    std::size_t j0 = snapped(ys, both_sides ? -y_end : 0), j1 = snapped(ys, y_end);
    i0 = std::max<std::size_t>(i0, 1);
    j0 = std::max<std::size_t>(j0, 1);
    i1 = std::min(i1, xs.size() - 2);
    j1 = std::min(j1, ys.size() - 2);
    // The voltage: E at the nodes, the template at the nodes, the nodes' areas.
    double e_value = 0, e_norm = 0, h_value = 0, h_norm = 0;
    for (std::size_t i = i0; i <= i1; ++i)
        for (std::size_t j = j0; j <= j1; ++j) {
            const double x = xs[i], y = ys[j];
            const double ex = interpolated(xs, i, [&](double u) { return mode_field(port, u, y)[0]; });
            const double ey = interpolated(ys, j, [&](double v) { return mode_field(port, x, v)[1]; });
            const auto te = mode_template(port, x, y);
            const double area = node_width(xs, i) * node_width(ys, j);
            e_value += (ex * te[0] + ey * te[1]) * area;
            e_norm += (te[0] * te[0] + te[1] * te[1]) * area;
            // The current: H = z x E, (H_x, H_y) = (-E_y, E_x); H_x lies on
            // the line in x and between lines in y, H_y the other way round.
            const double hx = averaged(ys, j, [&](double v) { return -mode_field(port, x, v)[1]; });
            const double hy = averaged(xs, i, [&](double u) { return mode_field(port, u, y)[0]; });
            const auto td = mode_template(port, dual_line(xs, i), dual_line(ys, j));
            const double dual_area = cell_width(xs, i) * cell_width(ys, j);
            h_value += (hx * -td[1] + hy * td[0]) * dual_area;
            h_norm += (td[0] * td[0] + td[1] * td[1]) * dual_area;
        }
    const double whole = std::sqrt(mode_power_integral(port, symmetry_parts(model)));
    if (!(e_norm > 0 && h_norm > 0 && whole > 0)) return {};
    return {e_value / std::sqrt(e_norm) / whole, h_value / std::sqrt(h_norm) / whole};
}

double port_mode_fraction(const FullWaveModel& model) {
    const PortProbeFactors f = port_probe_factors(model);
    return f.voltage * f.current;
}

std::array<std::string, 4> port_mode_functions(const FeedPort& port) {
    char buffer[4][600];
    if (port.mode == PortMode::te10) {
        const double kx = pi / port.a_mm;
        std::snprintf(buffer[0], sizeof buffer[0], "0");
        std::snprintf(buffer[1], sizeof buffer[1], "cos(%.15g*x)", kx);
        std::snprintf(buffer[2], sizeof buffer[2], "-cos(%.15g*x)", kx);
        std::snprintf(buffer[3], sizeof buffer[3], "0");
    } else {
        // E_rho and E_phi of the y-polarised TE11 mode, in x and y inside the
        // guide's radius; H = z x E: (H_x, H_y) = (-E_y, E_x).
        const double kc = static_cast<double>(te11_root) / port.radius_mm;
        char er[200], ea[200];
        std::snprintf(er, sizeof er, "(%.15g/rho*sin(a)*j1(%.15g*rho))", -1 / (kc * kc), kc);
        std::snprintf(ea, sizeof ea, "(%.15g*cos(a)*0.5*(j0(%.15g*rho)-jn(2,%.15g*rho)))", -1 / kc, kc, kc);
        char gate[64];
        std::snprintf(gate, sizeof gate, "*(rho<%.15g)", port.radius_mm);
        std::snprintf(buffer[0], sizeof buffer[0], "(%s*cos(a)-%s*sin(a))%s", er, ea, gate);
        std::snprintf(buffer[1], sizeof buffer[1], "(%s*sin(a)+%s*cos(a))%s", er, ea, gate);
        std::snprintf(buffer[2], sizeof buffer[2], "-(%s*sin(a)+%s*cos(a))%s", er, ea, gate);
        std::snprintf(buffer[3], sizeof buffer[3], "(%s*cos(a)-%s*sin(a))%s", er, ea, gate);
    }
    return {buffer[0], buffer[1], buffer[2], buffer[3]};
}

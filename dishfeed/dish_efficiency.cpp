/*
 * Reduces a feed's two complex cuts to the efficiency factors of a dish, by two routes.
 * dish_efficiency() integrates the cuts directly over the polar angle for a symmetric dish. For an
 * offset dish, offset_dish_model() first traces the geometry once into weights, and
 * offset_dish_efficiency() or offset_aperture_efficiency() then only sums those weights against
 * the pattern. The weights are matched to samples by index, not by angle, so a pattern must have
 * the step_rad its model was built with. Nothing is kept between calls except the model the caller
 * holds.
 */
#include "dishfeed/dish_efficiency.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The integral of f over [0, upper] by the trapezoidal rule on the
// pattern's samples, the last part interval to upper by linear
// interpolation; f(i) the integrand at sample i.
template <class T>
T integral(std::size_t samples, double step, double upper, const std::function<T(std::size_t)>& f) {
    T sum{};
    if (samples < 2 || upper <= 0) return sum;
    const double last = std::min(upper, step * static_cast<double>(samples - 1));
    // The 1e-12 keeps an upper limit that falls on a sample from losing an interval to rounding:
    // 49.9999999999999 steps count as 50.
    const std::size_t whole = static_cast<std::size_t>(std::floor(last / step + 1e-12));
    T previous = f(0);
    for (std::size_t i = 1; i <= whole; ++i) {
        const T current = f(i);
        sum += (previous + current) * (step / 2);
        previous = current;
    }
    const double rest = last - static_cast<double>(whole) * step;
    // With step 1 and upper 2.5, whole is 2 and rest 0.5, so the integrand is interpolated halfway
    // between samples 2 and 3. The bound on whole + 1 stops a read past the last sample.
    if (rest > 1e-12 && whole + 1 < samples) {
        const T next = f(whole + 1);
        const T at = previous + (next - previous) * (rest / step);
        sum += (previous + at) * (rest / 2);
    }
    return sum;
}

std::complex<double> at_angle(const std::vector<std::complex<double>>& cut, double step, double theta) {
    const double position = theta / step;
    // Needs at least two samples and a theta that is not negative. The cap at size - 2 lets the
    // last sample itself be reached with t = 1; an angle beyond it is extrapolated along the last
    // interval.
    const std::size_t i = std::min(cut.size() - 2, static_cast<std::size_t>(position));
    const double t = position - static_cast<double>(i);
    return cut[i] + (cut[i + 1] - cut[i]) * t;
}

}  // namespace

DishEfficiency dish_efficiency(const FeedPattern& p, double theta0, double theta_b) {
    DishEfficiency e;
    const std::size_t n = std::min(p.e_plane.size(), p.h_plane.size());
    // The early return leaves every factor at 0 except blockage, which stays 1. Writing the test
    // as !(theta0 > 0) also turns away a NaN.
    if (n < 2 || !(theta0 > 0)) return e;
    const double h = p.step_rad;
    auto theta = [&](std::size_t i) { return h * static_cast<double>(i); };
    // The integral over phi would give this a factor pi, left out here and in co_power because
    // only their ratios are used.
    auto power = [&](std::size_t i) { return (std::norm(p.e_plane[i]) + std::norm(p.h_plane[i])) * std::sin(theta(i)); };
    auto co = [&](std::size_t i) { return (p.e_plane[i] + p.h_plane[i]) / 2.0; };
    const double total = integral<double>(n, h, std::numbers::pi, power);
    const double inside = integral<double>(n, h, theta0, power);
    const double co_power = integral<double>(n, h, theta0, [&](std::size_t i) { return 2 * std::norm(co(i)) * std::sin(theta(i)); });
    const std::complex<double> field = integral<std::complex<double>>(
        n, h, theta0, [&](std::size_t i) { return co(i) * std::tan(theta(i) / 2); });
    const double magnitude = integral<double>(n, h, theta0, [&](std::size_t i) { return std::abs(co(i)) * std::tan(theta(i) / 2); });
    const double cot = 1 / std::tan(theta0 / 2);
    if (total > 0) e.spillover = inside / total;
    if (inside > 0) e.polarisation = co_power / inside;
    if (magnitude > 0) e.phase = std::norm(field) / (magnitude * magnitude);
    // The 4 cot^2 makes a uniformly lit aperture come out as 1: with G = 1 / cos^2(theta / 2),
    // magnitude is tan^2(theta0 / 2) and co_power is 4 tan^2(theta0 / 2), so everything cancels.
    if (co_power > 0) e.illumination = 4 * cot * cot * magnitude * magnitude / co_power;
    // The ratio stays complex, as the blocked disc's field may differ in phase from the whole. A
    // ratio of 0.01 gives 0.9801. Limiting theta_b to theta0 means that a disc larger than the
    // dish blocks all of it and gives 0.
    if (theta_b > 0 && std::abs(field) > 0) {
        const std::complex<double> blocked = integral<std::complex<double>>(
            n, h, std::min(theta_b, theta0), [&](std::size_t i) { return co(i) * std::tan(theta(i) / 2); });
        e.blockage = std::norm(1.0 - blocked / field);
    }
    e.aperture = e.spillover * e.polarisation * e.phase * e.illumination * e.blockage;
    // The field at the rim is weaker by cos^2(theta0 / 2) than at the vertex, the path being
    // longer: about -2.9 dB at 64 degrees.
    const double space = 20 * std::log10(std::pow(std::cos(theta0 / 2), 2));
    auto taper = [&](const std::vector<std::complex<double>>& cut) {
        const double centre = std::abs(cut[0]), rim = std::abs(at_angle(cut, h, theta0));
        // The -400 stands in where the logarithm of a zero field, or a division by one, would not
        // be finite.
        return centre > 0 && rim > 0 ? 20 * std::log10(rim / centre) + space : -400.0;
    };
    e.edge_taper_e_db = taper(p.e_plane);
    e.edge_taper_h_db = taper(p.h_plane);
    return e;
}

FeedPattern shifted(const FeedPattern& pattern, double shift_m, double wavelength_m) {
    FeedPattern out = pattern;
    // wavelength_m must not be zero. For a shift of one wavelength the sample on the axis turns by
    // -2 pi and the one at 60 degrees by -pi; it is this difference across the cut that costs
    // phase efficiency, as the magnitudes stay the same.
    const double k = 2 * std::numbers::pi / wavelength_m;
    for (std::size_t i = 0; i < out.e_plane.size(); ++i) {
        const std::complex<double> turn = std::polar(1.0, -k * shift_m * std::cos(pattern.step_rad * static_cast<double>(i)));
        out.e_plane[i] *= turn;
        if (i < out.h_plane.size()) out.h_plane[i] *= turn;
    }
    return out;
}

namespace {

// The weights c_i of integral() on the samples: integral = sum c_i f(i).
std::vector<double> trapezoid_weights(std::size_t samples, double step, double upper) {
    std::vector<double> c(samples, 0.0);
    if (samples < 2 || upper <= 0) return c;
    const double last = std::min(upper, step * static_cast<double>(samples - 1));
    const std::size_t whole = static_cast<std::size_t>(std::floor(last / step + 1e-12));
    for (std::size_t i = 1; i <= whole; ++i) {
        c[i - 1] += step / 2;
        c[i] += step / 2;
    }
    const double rest = last - static_cast<double>(whole) * step;
    if (rest > 1e-12 && whole + 1 < samples) {
        const double t = rest / step;
        // This is integral()'s interpolated end piece sorted by sample: rest / 2 * (previous + at)
        // = rest / 2 * ((2 - t) previous + t next). With step 1 and upper 2.5, samples 2 and 3
        // gain 0.375 and 0.125, and all the weights add up to 2.5.
        c[whole] += rest / 2 * (2 - t);
        c[whole + 1] += rest / 2 * t;
    }
    return c;
}

struct Vector3 {
    double x = 0, y = 0, z = 0;
};
Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator*(double s, Vector3 a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Keeps the component along n and reverses the tangential one, as a perfect conductor does: n =
// (0, 0, 1) turns (1, 2, 3) into (-1, -2, 3). n must have unit length.
Vector3 reflected(Vector3 e, Vector3 n) { return 2 * dot(n, e) * n + -1 * e; }

// One polarisation's weights: the feed's frame x' (its E-plane), y', its
// axis u; p and q the aperture's co- and cross-polar directions.
OffsetWeights polarisation_weights(const OffsetDishModel& m, double focal_m, Vector3 xf, Vector3 yf, Vector3 u, Vector3 p,
                                   Vector3 q) {
    OffsetWeights w;
    const std::size_t n = m.samples;
    // These hold one entry per sample, zero from m.used on. alpha, beta and weight instead grow by
    // one entry per point, in the order i * phi_points + j that offset_sums() relies on.
    for (auto* v : {&w.field_a, &w.field_b, &w.co_aa, &w.co_ab, &w.co_bb, &w.cross_aa, &w.cross_ab, &w.cross_bb})
        v->assign(n, 0.0);
    const std::vector<double> c = trapezoid_weights(n, m.step_rad, m.edge_half_angle_rad);
    // Equal steps with no repeated end point are the trapezoidal rule over a full turn, since phi
    // = 2 pi is the same point as 0.
    const double dphi = 2 * std::numbers::pi / static_cast<double>(m.phi_points);
    const Vector3 focus{0, 0, focal_m};
    for (std::size_t i = 0; i < m.used; ++i) {
        const double t = m.step_rad * static_cast<double>(i), st = std::sin(t), ct = std::cos(t);
        for (std::size_t j = 0; j < m.phi_points; ++j) {
            const double phi = dphi * static_cast<double>(j), sp = std::sin(phi), cp = std::cos(phi);
            const Vector3 d = st * cp * xf + st * sp * yf + ct * u;
            const double r = 2 * focal_m / (1 - d.z);  // cos theta = -d.z, theta from the parent's axis
            const Vector3 at = focus + r * d;
            // The gradient of z - (x^2 + y^2) / 4F, scaled to unit length on the next line because
            // reflected() needs it so.
            Vector3 normal{-at.x / (2 * focal_m), -at.y / (2 * focal_m), 1};
            normal = (1 / std::sqrt(dot(normal, normal))) * normal;
            const Vector3 theta_hat = ct * cp * xf + ct * sp * yf + -st * u, phi_hat = -sp * xf + cp * yf;
            // The feed's field is linear in A and B, so each part is reflected with unit
            // amplitude. Any pattern can then be applied later as alpha A + beta B without tracing
            // the rays again.
            const Vector3 ra = reflected(cp * theta_hat, normal), rb = reflected(-sp * phi_hat, normal);
            const double alpha = dot(p, ra), beta = dot(p, rb), alpha_x = dot(q, ra), beta_x = dot(q, rb);
            const double area = c[i] * dphi * st;  // dOmega; the aperture's element is r^2 of it
            // The field falls as 1 / r and the aperture's element is r^2 dOmega, so field sums
            // keep one factor r while the squared sums below have none.
            w.field_a[i] += area * r * alpha;
            w.field_b[i] += area * r * beta;
            w.co_aa[i] += area * alpha * alpha;
            w.co_ab[i] += area * alpha * beta;
            w.co_bb[i] += area * beta * beta;
            w.cross_aa[i] += area * alpha_x * alpha_x;
            w.cross_ab[i] += area * alpha_x * beta_x;
            w.cross_bb[i] += area * beta_x * beta_x;
            w.alpha.push_back(alpha);
            w.beta.push_back(beta);
            w.weight.push_back(area * r);
        }
    }
    return w;
}

struct OffsetSums {
    std::complex<double> field;
    double co = 0, cross = 0, magnitude = 0;
};

OffsetSums offset_sums(const FeedPattern& p, const OffsetDishModel& m, const OffsetWeights& w, bool with_magnitude) {
    OffsetSums s;
    for (std::size_t i = 0; i < m.used; ++i) {
        const std::complex<double> a = p.e_plane[i], b = p.h_plane[i];
        // The cross term of |alpha A + beta B|^2. Its 2 is put in here, as the _ab weights hold
        // the bare product alpha beta.
        const double aa = std::norm(a), bb = std::norm(b), ab = 2 * std::real(a * std::conj(b));
        s.field += w.field_a[i] * a + w.field_b[i] * b;
        s.co += w.co_aa[i] * aa + w.co_ab[i] * ab + w.co_bb[i] * bb;
        s.cross += w.cross_aa[i] * aa + w.cross_ab[i] * ab + w.cross_bb[i] * bb;
        // A sum of absolute values does not reduce to weights per sample, so it has to visit every
        // point; callers that need no phase or illumination leave it out.
        if (with_magnitude)
            for (std::size_t j = 0, k = i * m.phi_points; j < m.phi_points; ++j, ++k)
                s.magnitude += w.weight[k] * std::abs(w.alpha[k] * a + w.beta[k] * b);
    }
    return s;
}

double total_power(const FeedPattern& p) {
    const std::size_t n = std::min(p.e_plane.size(), p.h_plane.size());
    // The pi is needed here, unlike in dish_efficiency(), because the offset weights already
    // contain the step in phi.
    return std::numbers::pi * integral<double>(n, p.step_rad, std::numbers::pi, [&](std::size_t i) {
               return (std::norm(p.e_plane[i]) + std::norm(p.h_plane[i])) * std::sin(p.step_rad * static_cast<double>(i));
           });
}

}  // namespace

OffsetDishModel offset_dish_model(const DishGeometry& dish, double step_rad, std::size_t samples) {
    OffsetDishModel m;
    m.step_rad = step_rad;
    m.samples = samples;
    m.phi_points = 72;
    m.edge_half_angle_rad = dish.edge_half_angle_rad;
    const double a = dish.aperture_diameter_m / 2, f = dish.focal_length_m, tilt = dish.feed_tilt_rad;
    m.aperture_area_m2 = std::numbers::pi * a * a;
    // Leaves used at 0 and the weights empty, which both offset efficiency functions test for
    // before they read any weight.
    if (samples < 2 || !(step_rad > 0) || !(f > 0) || !(dish.edge_half_angle_rad > 0)) return m;
    // One past the last whole interval for the interpolated end, and one more to turn an index
    // into a count: an edge at 29.1 steps reaches samples 0 to 30, so used is 31.
    m.used = std::min(samples, static_cast<std::size_t>(std::floor(dish.edge_half_angle_rad / step_rad + 1e-12)) + 2);
    // The parent's axis along z, its vertex at the origin, the focus at z =
    // F; the offset along +x. The horn looks from the focus down at the
    // dish, tilted towards +x.
    const Vector3 u{std::sin(tilt), 0, -std::cos(tilt)}, up{std::cos(tilt), 0, std::sin(tilt)}, across{0, -1, 0};
    // Reads step_rad, samples, used, phi_points and the edge angle from m, so those must be set
    // first.
    m.vertical = polarisation_weights(m, f, up, across, u, {1, 0, 0}, {0, 1, 0});
    // A quarter turn about u: the E-plane goes to across and the second axis to -up, which keeps
    // the frame's handedness. The signs of the co-polar directions do not matter, as only squared
    // magnitudes of the fields are used.
    m.horizontal = polarisation_weights(m, f, across, -1 * up, u, {0, 1, 0}, {1, 0, 0});
    const double t = dish.edge_half_angle_rad;
    auto range = [&](double cos_theta) { return 2 * f / (1 + cos_theta); };
    const double axis = range(std::cos(tilt));
    // Relative to the point the axis meets, so the top is negative and the bottom positive: a tilt
    // of 43.9 and a half-angle of 29.1 degrees give about -2.5 and +1.2 dB.
    m.space_loss_top_db = 20 * std::log10(axis / range(std::cos(tilt + t)));
    m.space_loss_bottom_db = 20 * std::log10(axis / range(std::cos(tilt - t)));
    // The side ray lies in the plane of u and across, and across has no z part, so its cosine to
    // the parent's axis is cos(t) cos(tilt).
    m.space_loss_sides_db = 20 * std::log10(axis / range(std::cos(t) * std::cos(tilt)));
    return m;
}

DishEfficiency offset_dish_efficiency(const FeedPattern& p, const OffsetDishModel& m) {
    DishEfficiency e;
    const std::size_t n = std::min(p.e_plane.size(), p.h_plane.size());
    // Both cuts must cover every sample the weights reach; otherwise the defaults are returned,
    // with blockage 1 and the rest 0.
    if (n < m.used || m.used < 2) return e;
    const double total = total_power(p);
    const OffsetSums v = offset_sums(p, m, m.vertical, true), h = offset_sums(p, m, m.horizontal, false);
    const double caught = v.co + v.cross;
    if (total > 0) e.spillover = caught / total;
    if (caught > 0) e.polarisation = v.co / caught, e.cross_polar_power = v.cross / caught;
    if (v.magnitude > 0) e.phase = std::norm(v.field) / (v.magnitude * v.magnitude);
    if (v.co > 0) e.illumination = v.magnitude * v.magnitude / (m.aperture_area_m2 * v.co);
    e.blockage = 1;
    if (total > 0) {
        // Equals the product of the four factors above, since caught, co and magnitude cancel, but
        // needs no division by them.
        e.aperture = std::norm(v.field) / (m.aperture_area_m2 * total);
        e.other_polarisation_aperture = std::norm(h.field) / (m.aperture_area_m2 * total);
    }
    auto level = [&](const std::vector<std::complex<double>>& cut) {
        const double centre = std::abs(cut[0]), rim = std::abs(at_angle(cut, p.step_rad, m.edge_half_angle_rad));
        return centre > 0 && rim > 0 ? 20 * std::log10(rim / centre) : -400.0;
    };
    const double e_rim = level(p.e_plane), h_rim = level(p.h_plane);
    // In V the E-plane runs from top to bottom and the H-plane to the sides; in H they change
    // places, so e_rim and h_rim swap below.
    e.edge_taper_top_v_db = e_rim + m.space_loss_top_db;
    e.edge_taper_bottom_v_db = e_rim + m.space_loss_bottom_db;
    e.edge_taper_sides_v_db = h_rim + m.space_loss_sides_db;
    e.edge_taper_top_h_db = h_rim + m.space_loss_top_db;
    e.edge_taper_bottom_h_db = h_rim + m.space_loss_bottom_db;
    e.edge_taper_sides_h_db = e_rim + m.space_loss_sides_db;
    // The E and H of the equivalent dish, for the reports that give them.
    const double space = 20 * std::log10(std::pow(std::cos(m.edge_half_angle_rad / 2), 2));
    e.edge_taper_e_db = e_rim + space;
    e.edge_taper_h_db = h_rim + space;
    return e;
}

double offset_aperture_efficiency(const FeedPattern& p, const OffsetDishModel& m, double shift_m, double wavelength_m) {
    const std::size_t n = std::min(p.e_plane.size(), p.h_plane.size());
    if (n < m.used || m.used < 2) return 0;
    const double k = 2 * std::numbers::pi / wavelength_m;
    std::complex<double> v, h;
    for (std::size_t i = 0; i < m.used; ++i) {
        // Turning the samples inside the loop avoids the copy shifted() would make. The turn has
        // unit magnitude, so total_power() can use the unshifted pattern.
        const std::complex<double> turn = std::polar(1.0, -k * shift_m * std::cos(p.step_rad * static_cast<double>(i)));
        const std::complex<double> a = p.e_plane[i] * turn, b = p.h_plane[i] * turn;
        v += m.vertical.field_a[i] * a + m.vertical.field_b[i] * b;
        h += m.horizontal.field_a[i] * a + m.horizontal.field_b[i] * b;
    }
    const double total = total_power(p);
    return total > 0 ? (std::norm(v) + std::norm(h)) / 2 / (m.aperture_area_m2 * total) : 0;
}

#include "dishfeed/revolved_reference.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "dishfeed/revolved_feed.h"

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;
constexpr long double c_m_per_s = 299792458.0L;

std::vector<const RevolvedReferencePoint*> points_of(RevolvedFeed kind) {
    std::vector<const RevolvedReferencePoint*> out;
    for (int i = 0; i < revolved_reference_point_count; ++i)
        if (revolved_reference_points[i].kind == kind) out.push_back(&revolved_reference_points[i]);
    return out;
}

// int_0^theta_b tan(theta / 2) dtheta.
long double blocked_integral(long double theta_b) { return -2 * std::log(std::cos(theta_b / 2)); }

// The aperture integral of the point's run over its field on the axis,
// int_0^theta_0 G tan(theta/2) / G(0), from its own blockage (1 - C)^2.
long double aperture_integral(const RevolvedReferencePoint& p) {
    const long double c = 1 - std::sqrt(static_cast<long double>(p.blockage));
    const long double theta_b = static_cast<long double>(p.blocked_half_angle_deg) * pi / 180;
    return c > 0 ? blocked_integral(theta_b) / c : std::numeric_limits<long double>::infinity();
}

long double unblocked(const RevolvedReferencePoint& p) {
    return static_cast<long double>(p.spillover) * p.illumination * p.phase * p.polarisation;
}

// A figure of the points interpolated at the f/D.
template <class Figure>
long double interpolated(const std::vector<const RevolvedReferencePoint*>& points, double f_over_d, Figure figure) {
    std::vector<double> x, y;
    for (const RevolvedReferencePoint* p : points) {
        x.push_back(p->f_over_d);
        y.push_back(static_cast<double>(figure(*p)));
    }
    return monotone_cubic(x.data(), y.data(), static_cast<int>(x.size()), f_over_d);
}

// The efficiency without blockage at the f/D: the product of the four
// factors, each interpolated.
long double unblocked_at(const std::vector<const RevolvedReferencePoint*>& points, double f_over_d) {
    return interpolated(points, f_over_d, [](const RevolvedReferencePoint& p) { return p.spillover; }) *
           interpolated(points, f_over_d, [](const RevolvedReferencePoint& p) { return p.illumination; }) *
           interpolated(points, f_over_d, [](const RevolvedReferencePoint& p) { return p.phase; }) *
           interpolated(points, f_over_d, [](const RevolvedReferencePoint& p) { return p.polarisation; });
}

}  // namespace

double monotone_cubic(const double* x, const double* y, int n, double at) {
    if (n <= 0) return std::numeric_limits<double>::quiet_NaN();
    if (n == 1) return y[0];
    int k = 0;
    while (k < n - 2 && at > x[k + 1]) ++k;
    std::vector<long double> d(static_cast<std::size_t>(n - 1)), m(static_cast<std::size_t>(n));
    for (int i = 0; i + 1 < n; ++i) d[static_cast<std::size_t>(i)] = (static_cast<long double>(y[i + 1]) - y[i]) / (static_cast<long double>(x[i + 1]) - x[i]);
    m[0] = d[0];
    m[static_cast<std::size_t>(n - 1)] = d[static_cast<std::size_t>(n - 2)];
    for (int i = 1; i + 1 < n; ++i) {
        const long double a = d[static_cast<std::size_t>(i - 1)], b = d[static_cast<std::size_t>(i)];
        m[static_cast<std::size_t>(i)] = a * b > 0 ? (a + b) / 2 : 0;
    }
    // Fritsch and Carlson's bound: the tangents scaled into the circle of
    // radius 3 keep each piece monotone.
    for (int i = 0; i + 1 < n; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        if (d[s] == 0) {
            m[s] = m[s + 1] = 0;
            continue;
        }
        const long double alpha = m[s] / d[s], beta = m[s + 1] / d[s], r = alpha * alpha + beta * beta;
        if (r > 9) {
            const long double tau = 3 / std::sqrt(r);
            m[s] = tau * alpha * d[s];
            m[s + 1] = tau * beta * d[s];
        }
    }
    const long double h = static_cast<long double>(x[k + 1]) - x[k], t = (at - x[k]) / h;
    const long double t2 = t * t, t3 = t2 * t;
    const std::size_t s = static_cast<std::size_t>(k);
    return static_cast<double>((2 * t3 - 3 * t2 + 1) * y[k] + (t3 - 2 * t2 + t) * h * m[s] + (-2 * t3 + 3 * t2) * y[k + 1] +
                               (t3 - t2) * h * m[s + 1]);
}

std::optional<ReferenceSpan> revolved_reference_span(RevolvedFeed kind) {
    const std::vector<const RevolvedReferencePoint*> points = points_of(kind);
    if (points.empty()) return std::nullopt;
    return ReferenceSpan{points.front()->f_over_d, points.back()->f_over_d};
}

double revolved_reference_uncertainty_db(RevolvedFeed kind) {
    const std::vector<const RevolvedReferencePoint*> points = points_of(kind);
    long double sum = 0;
    int held = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        std::vector<const RevolvedReferencePoint*> rest = points;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        const long double error = 10 * std::log10(unblocked_at(rest, points[i]->f_over_d) / unblocked(*points[i]));
        sum += error * error;
        ++held;
    }
    return held ? static_cast<double>(std::sqrt(sum / held)) : std::numeric_limits<double>::quiet_NaN();
}

std::optional<ReferenceFeed> revolved_reference_feed(RevolvedFeed kind, double frequency_hz, const DishGeometry& dish) {
    if (dish.offset || !dish.failure.empty() || !(dish.aperture_diameter_m > 0) || !(frequency_hz > 0)) return std::nullopt;
    const std::optional<ReferenceSpan> span = revolved_reference_span(kind);
    const double f_over_d = dish.focal_length_m / dish.aperture_diameter_m;
    // Within the span, allowing for the rounding of an f/D typed to three places.
    if (!span || !(f_over_d >= span->low - 1e-9 && f_over_d <= span->high + 1e-9)) return std::nullopt;
    const std::vector<const RevolvedReferencePoint*> points = points_of(kind);
    const long double lambda = c_m_per_s / frequency_hz;
    using P = RevolvedReferencePoint;
    ReferenceFeed out;
    std::vector<double> x(4);
    for (std::size_t i = 0; i < 4; ++i)
        x[i] = static_cast<double>(interpolated(points, f_over_d, [i](const P& p) { return p.dimensions_wavelengths[i]; }) * lambda);
    out.horn = revolved_feed_horn(kind, frequency_hz, x);
    // The blocked cone of this dish, and its share of the aperture field.
    const long double mouth = interpolated(points, f_over_d, [](const P& p) { return p.mouth_wavelengths; }) * lambda;
    const long double theta_b = 2 * std::atan(mouth / 2 / (2 * static_cast<long double>(dish.focal_length_m)));
    if (theta_b * 180 / pi > max_reference_blocked_deg) return std::nullopt;
    const long double integral = interpolated(points, f_over_d, [](const P& p) { return aperture_integral(p); });
    const long double share = std::isfinite(integral) && integral > 0 ? blocked_integral(theta_b) / integral : 0;
    DishEfficiency& e = out.efficiency;
    e.spillover = static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.spillover; }));
    e.illumination = static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.illumination; }));
    e.phase = static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.phase; }));
    e.polarisation = static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.polarisation; }));
    e.blockage = static_cast<double>((1 - share) * (1 - share));
    e.aperture = static_cast<double>(static_cast<long double>(e.spillover) * e.illumination * e.phase * e.polarisation * e.blockage);
    e.edge_taper_e_db = static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.edge_taper_e_db; }));
    e.edge_taper_h_db = static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.edge_taper_h_db; }));
    out.focus_behind_mouth_m =
        static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.focus_behind_mouth_wavelengths; }) * lambda);
    out.phase_centre_e_m =
        static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.phase_centre_e_wavelengths; }) * lambda);
    out.phase_centre_h_m =
        static_cast<double>(interpolated(points, f_over_d, [](const P& p) { return p.phase_centre_h_wavelengths; }) * lambda);
    out.blocked_half_angle_rad = static_cast<double>(theta_b);
    out.uncertainty_db = revolved_reference_uncertainty_db(kind);
    return out;
}

/*
 * Integrates a feed's sampled cuts over the dish and forms the efficiency factors as ratios of
 * those integrals. One trapezoidal routine serves both real power and complex field integrands,
 * each passed as a function of the sample index. A pattern can first be given another phase
 * reference, which yields a new copy to integrate. No state is kept between calls.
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
    // The small allowance keeps a limit lying on a sample from being floored to the one before.
    // With step 1 and upper 2.5, whole is 2 and rest 0.5, so the last part runs from f(2) to the
    // midpoint of f(2) and f(3).
    const std::size_t whole = static_cast<std::size_t>(std::floor(last / step + 1e-12));
    T previous = f(0);
    for (std::size_t i = 1; i <= whole; ++i) {
        const T current = f(i);
        sum += (previous + current) * (step / 2);
        previous = current;
    }
    const double rest = last - static_cast<double>(whole) * step;
    if (rest > 1e-12 && whole + 1 < samples) {
        const T next = f(whole + 1);
        const T at = previous + (next - previous) * (rest / step);
        sum += (previous + at) * (rest / 2);
    }
    return sum;
}

// Needs at least two samples, since size() - 2 is unsigned. Capping the index lets the last
// sample's angle work: with 181 samples at 1 degree, 180 gives i = 179 and t = 1.
std::complex<double> at_angle(const std::vector<std::complex<double>>& cut, double step, double theta) {
    const double position = theta / step;
    const std::size_t i = std::min(cut.size() - 2, static_cast<std::size_t>(position));
    const double t = position - static_cast<double>(i);
    return cut[i] + (cut[i + 1] - cut[i]) * t;
}

}  // namespace

DishEfficiency dish_efficiency(const FeedPattern& p, double theta0, double theta_b) {
    DishEfficiency e;
    const std::size_t n = std::min(p.e_plane.size(), p.h_plane.size());
    // Returns the defaults, with aperture 0; the negated test also catches a NaN angle.
    if (n < 2 || !(theta0 > 0)) return e;
    const double h = p.step_rad;
    auto theta = [&](std::size_t i) { return h * static_cast<double>(i); };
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
    // co_power already holds the factor 2, hence 4 here. In the product inside, co_power and
    // magnitude cancel, leaving 4 cot^2 |field|^2 / total.
    if (co_power > 0) e.illumination = 4 * cot * cot * magnitude * magnitude / co_power;
    if (theta_b > 0 && std::abs(field) > 0) {
        // The cap at theta0 makes a fully covered dish give blocked = field, so blockage 0.
        const std::complex<double> blocked = integral<std::complex<double>>(
            n, h, std::min(theta_b, theta0), [&](std::size_t i) { return co(i) * std::tan(theta(i) / 2); });
        e.blockage = std::norm(1.0 - blocked / field);
    }
    e.aperture = e.spillover * e.polarisation * e.phase * e.illumination * e.blockage;
    // At theta0 = 90 degrees cos^2(45) is 0.5, about -6 dB.
    const double space = 20 * std::log10(std::pow(std::cos(theta0 / 2), 2));
    auto taper = [&](const std::vector<std::complex<double>>& cut) {
        const double centre = std::abs(cut[0]), rim = std::abs(at_angle(cut, h, theta0));
        return centre > 0 && rim > 0 ? 20 * std::log10(rim / centre) + space : -400.0;
    };
    e.edge_taper_e_db = taper(p.e_plane);
    e.edge_taper_h_db = taper(p.h_plane);
    return e;
}

FeedPattern shifted(const FeedPattern& pattern, double shift_m, double wavelength_m) {
    FeedPattern out = pattern;
    const double k = 2 * std::numbers::pi / wavelength_m;
    for (std::size_t i = 0; i < out.e_plane.size(); ++i) {
        // Both cuts get the same turn, so sample magnitudes stay and only phases change. A
        // quarter-wavelength shift turns the axis by -90 degrees and theta = 90 degrees not at
        // all.
        const std::complex<double> turn = std::polar(1.0, -k * shift_m * std::cos(pattern.step_rad * static_cast<double>(i)));
        out.e_plane[i] *= turn;
        if (i < out.h_plane.size()) out.h_plane[i] *= turn;
    }
    return out;
}

#include "analysis/fresnel_cs.h"

#include <cassert>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr long double pi_ld = std::numbers::pi_v<long double>;

// Power series, A&S 7.3.11 and 7.3.13: with z = pi x^2 / 2 and t_m = z^m / m!,
// C = x sum over even m of (-1)^(m/2) t_m / (2m + 1) and S = x sum over odd m
// of (-1)^((m-1)/2) t_m / (2m + 1). Used for |x| <= 2.5, where the largest
// term is about 2300, so the cancellation costs less than 4 of the 19 digits
// of a long double. The loop stops when a term falls below 1e-22 (at most
// about 50 terms).
FresnelCS fresnel_series(long double x) {
    const long double z = pi_ld * x * x / 2;
    long double term = 1;  // z^m / m!
    long double c = 0, s = 0;
    for (int m = 0; m < 200; ++m) {
        if (m > 0) term = term * z / m;
        const long double part = term / (2 * m + 1);
        switch (m % 4) {
            case 0: c += part; break;
            case 1: s += part; break;
            case 2: c -= part; break;
            default: s -= part; break;
        }
        if (m > z && term < 1e-22L) break;
    }
    return {x * c, x * s};
}

// For x > 2.5: C + iS = (1 + i)/2 - T with the tail T = integral x..inf of
// exp(i pi t^2 / 2) dt = exp(i pi x^2 / 2) K(w x) / (2 w), w = sqrt(pi/2)
// exp(-i pi/4), from A&S 7.3.22 and erfc(z) = exp(-z^2) K(z) / sqrt(pi). K is
// the continued fraction of A&S 7.1.14,
//   K(z) = 1/(z + (1/2)/(z + 1/(z + (3/2)/(z + 2/(z + ...))))), Re z > 0,
// evaluated forward by the modified Lentz method (Thompson & Barnett, J.
// Comput. Phys. 64, 1986) until a step changes it by less than 1e-19; at
// x = 2.5 that takes about 60 steps, fewer for larger x (bound 5000).
FresnelCS fresnel_continued_fraction(long double x) {
    using Complex = std::complex<long double>;
    const Complex w = std::sqrt(pi_ld / 2) * Complex(std::sqrt(0.5L), -std::sqrt(0.5L));
    const Complex z = w * x;
    const long double tiny = 1e-300L;
    Complex f = tiny, c = f, d = 0;
    for (int j = 1; j < 5000; ++j) {
        const long double a = j == 1 ? 1.0L : (j - 1) / 2.0L;
        d = z + a * d;
        if (d == Complex(0)) d = tiny;
        c = z + a / c;
        if (c == Complex(0)) c = tiny;
        d = 1.0L / d;
        const Complex delta = c * d;
        f *= delta;
        if (std::abs(delta - 1.0L) < 1e-19L) break;
    }
    const long double phase = pi_ld * x * x / 2;
    const Complex tail = Complex(std::cos(phase), std::sin(phase)) * f / (2.0L * w);
    return {0.5L - tail.real(), 0.5L - tail.imag()};
}

}  // namespace

FresnelCS fresnel_cs(long double x) {
    assert(std::isfinite(x));
    const long double magnitude = std::fabs(x);
    FresnelCS value = magnitude <= 2.5L ? fresnel_series(magnitude) : fresnel_continued_fraction(magnitude);
    if (x < 0) value = {-value.c, -value.s};
    return value;
}

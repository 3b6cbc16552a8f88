#include "analysis/bessel_j01.h"

#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

// Method. Below x = 32: a table of Taylor expansions of J0 about the points
// x_m = m / 4 (m = 0 .. 128), built when the program is compiled; a value is
// the expansion about the nearest point (|t| <= 1/8) to the term t^11, and J1
// = -J0' is the derivative of the same polynomial. The Taylor coefficients of
// J0 are below 1/n!, so the first omitted term is below 0.125^12 / 12! = 3e-20.
// At and above x = 32: Hankel's asymptotic expansions (A&S 9.2.5, 9.2.9,
// 9.2.10) to the term x^-16, whose first omitted term is below 1e-17.
namespace {

constexpr int table_order = 11;         // highest power of t kept
constexpr int table_points = 129;       // x_m = m / 4 for m = 0 .. 128
constexpr long double table_step = 0.25L;
constexpr double asymptotic_from = 32.0;

using TaylorRow = std::array<double, table_order + 1>;

// J0 and J1 at x by the power series A&S 9.1.10; used for x <= 12, where the
// largest term is about 4200 and the sum keeps 15 digits in a long double.
constexpr void series_j01(long double x, long double& j0, long double& j1) {
    const long double y = -x * x / 4;
    long double term = 1;  // y^k / (k!)^2
    j0 = 0;
    j1 = 0;
    for (int k = 0; k < 80; ++k) {
        if (k > 0) term = term * y / (static_cast<long double>(k) * k);
        j0 += term;
        j1 += term / (k + 1);  // (x/2)^(2k+1) (-1)^k / (k! (k+1)!), without x/2
    }
    j1 *= x / 2;
}

// Taylor coefficients c_0 .. c_count-1 of J0 about x0 > 0 from J0(x0) and
// J1(x0), by Bessel's equation x y'' + y' + x y = 0 written at x = x0 + t:
//   x0 (n+2)(n+1) c_(n+2) + (n+1)^2 c_(n+1) + x0 c_n + c_(n-1) = 0.
template <int count>
constexpr std::array<long double, count> taylor_about(long double x0, long double j0, long double j1) {
    std::array<long double, count> c{};
    c[0] = j0;
    c[1] = -j1;
    for (int n = 0; n + 2 < count; ++n) {
        const long double previous = n > 0 ? c[n - 1] : 0.0L;
        c[n + 2] = -((n + 1.0L) * (n + 1) * c[n + 1] + x0 * c[n] + previous) / (x0 * (n + 2) * (n + 1));
    }
    return c;
}

constexpr std::array<TaylorRow, table_points> build_taylor_table() {
    std::array<TaylorRow, table_points> table{};
    // About x = 0: J0 = sum (-1)^k (t/2)^(2k) / (k!)^2.
    long double even = 1;
    for (int n = 0; n <= table_order; n += 2) {
        table[0][n] = static_cast<double>(even);
        even = -even / (4.0L * (n / 2 + 1) * (n / 2 + 1));
    }
    long double j0 = 0, j1 = 0;
    for (int m = 1; m < table_points; ++m) {
        const long double x = m * table_step;
        if (x <= 12) {
            series_j01(x, j0, j1);
        } else {
            // One step of length 1/4 from the previous point with 40 terms of
            // its expansion (error below 1e-40 a step, rounding aside).
            const auto c = taylor_about<40>(x - table_step, j0, j1);
            long double value = 0, slope = 0;
            for (int n = 39; n >= 0; --n) {
                value = value * table_step + c[n];
                if (n > 0) slope = slope * table_step + n * c[n];
            }
            j0 = value;
            j1 = -slope;
        }
        const auto c = taylor_about<table_order + 1>(x, j0, j1);
        for (int n = 0; n <= table_order; ++n) table[m][n] = static_cast<double>(c[n]);
    }
    return table;
}

constexpr std::array<TaylorRow, table_points> taylor_table = build_taylor_table();

// Coefficients of Hankel's expansion for nu = 0 and 1 (mu = 4 nu^2):
// a_k = (mu - 1)(mu - 9) ... (mu - (2k-1)^2) / (k! 8^k), A&S 9.2.9-9.2.10.
constexpr int asymptotic_terms = 17;  // a_0 .. a_16
constexpr std::array<double, asymptotic_terms> hankel_coefficients(int nu) {
    std::array<double, asymptotic_terms> a{};
    long double value = 1;
    const long double mu = 4.0L * nu * nu;
    for (int k = 0; k < asymptotic_terms; ++k) {
        a[k] = static_cast<double>(value);
        const long double odd = 2.0L * k + 1;
        value = value * (mu - odd * odd) / ((k + 1) * 8.0L);
    }
    return a;
}
constexpr std::array<double, asymptotic_terms> hankel_0 = hankel_coefficients(0);
constexpr std::array<double, asymptotic_terms> hankel_1 = hankel_coefficients(1);

// P(nu, x) = sum (-1)^k a_2k / x^2k and Q(nu, x) = sum (-1)^k a_(2k+1) / x^(2k+1).
void hankel_p_q(const std::array<double, asymptotic_terms>& a, double x, double& p, double& q) {
    const double inverse_square = -1.0 / (x * x);
    p = 0;
    q = 0;
    for (int k = asymptotic_terms - 1; k >= 0; --k) {
        if (k % 2 == 0)
            p = p * inverse_square + a[k];
        else
            q = q * inverse_square + a[k];
    }
    q /= x;
}

}  // namespace

BesselJ01 bessel_j01(double x) {
    assert(x >= 0);
    if (x < asymptotic_from) {
        const int m = static_cast<int>(x * 4.0 + 0.5);
        const double t = x - 0.25 * m;
        const TaylorRow& c = taylor_table[m];
        double value = c[table_order], slope = table_order * c[table_order];
        for (int n = table_order - 1; n >= 1; --n) {
            value = value * t + c[n];
            slope = slope * t + n * c[n];
        }
        value = value * t + c[0];
        return {value, -slope};
    }
    // J_nu = sqrt(2/(pi x)) (P cos chi - Q sin chi), chi = x - (nu/2 + 1/4) pi;
    // for nu = 1, cos chi = sin chi0 and sin chi = -cos chi0, chi0 = x - pi/4.
    const double sin_x = std::sin(x), cos_x = std::cos(x);
    const double cos_chi0 = (cos_x + sin_x) * std::numbers::sqrt2 / 2;
    const double sin_chi0 = (sin_x - cos_x) * std::numbers::sqrt2 / 2;
    double p0, q0, p1, q1;
    hankel_p_q(hankel_0, x, p0, q0);
    hankel_p_q(hankel_1, x, p1, q1);
    const double scale = std::sqrt(2.0 / (std::numbers::pi * x));
    return {scale * (p0 * cos_chi0 - q0 * sin_chi0), scale * (p1 * sin_chi0 + q1 * cos_chi0)};
}

double bessel_j2(double x, const BesselJ01& j01) {
    assert(x >= 0);
    if (x < 1e-4) return x * x / 8;  // the series' next term, x^4/96, is below 1e-18
    return 2.0 * j01.j1 / x - j01.j0;
}

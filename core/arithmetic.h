#pragma once
// The program's arithmetic: every expression is evaluated in long double
// (x86-64 extended precision, a 64-bit mantissa, round to nearest even) from
// stored single-precision values and rounded to float only when stored.
// These few functions carry the rules under which arithmetic never stops
// the program; every formula uses them instead of the bare library calls.

#include <cmath>
#include <limits>

using Real = long double;

// Rounds an extended value to the single precision in which it is stored.
inline float store(Real x) { return static_cast<float>(x); }

// Square root; a negative argument is returned unchanged.
inline Real safe_sqrt(Real x) { return x < 0 ? x : std::sqrt(x); }

// Natural logarithm; zero, negatives, infinities and NaN give 0.
inline Real safe_ln(Real x) {
    if (!(x > 0) || std::isinf(x)) return 0;
    return std::log(x);
}

// Base-10 logarithm; zero, negatives, infinities and NaN give 0.
inline Real safe_log10(Real x) {
    if (!(x > 0) || std::isinf(x)) return 0;
    return std::log10(x);
}

// Quotient; a zero divisor gives an infinity of the dividend's sign, and 0/0
// (or NaN/0) gives NaN.
inline Real safe_div(Real dividend, Real divisor) {
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend)) return std::numeric_limits<Real>::quiet_NaN();
        return std::signbit(dividend) ? -std::numeric_limits<Real>::infinity()
                                      : std::numeric_limits<Real>::infinity();
    }
    return dividend / divisor;
}

// Power; a zero base with a positive exponent gives 0.
inline Real safe_pow(Real base, Real exponent) {
    if (base == 0 && exponent > 0) return 0;
    return std::pow(base, exponent);
}

// Constants with a fraction are the single-precision values of their
// decimals, widened: constant(0.0254f).
inline constexpr Real constant(float value) { return value; }

// The program's pi: 3.1415926 held in single precision, which is not the
// float nearest to pi; every formula that uses pi uses this one.
inline constexpr float pi = 3.1415926f;
inline constexpr float half_pi = pi * 0.5f;  // exact: halving a float only lowers its exponent

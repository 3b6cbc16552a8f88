#pragma once
// The 40-point Gauss-Legendre rule on [-1, 1]: its twenty positive nodes xi
// and their weights w, smallest node first; each negative node -xi has the
// weight of xi. The values are the rule rounded to nine decimals, held in
// single precision. They were computed by Newton's iteration on P40 (the
// three-term recurrence, from x0 = cos(pi (k - 1/4) / 40.5) for the k-th
// largest node), with w = 2 / ((1 - xi^2) P40'(xi)^2), and agree with the
// published tables (Abramowitz and Stegun, table 25.4);
// gauss_legendre_test.cpp repeats the computation.

#include <array>

struct GaussLegendrePoint {
    float node = 0;    // xi, in (0, 1)
    float weight = 0;  // w
};

inline constexpr std::array<GaussLegendrePoint, 20> gauss_legendre_40{{
    {0.038772418f, 0.077505948f},
    {0.116084071f, 0.077039818f},
    {0.192697581f, 0.076110362f},
    {0.268152185f, 0.074723169f},
    {0.341994091f, 0.072886582f},
    {0.413779204f, 0.070611647f},
    {0.483075802f, 0.067912046f},
    {0.549467125f, 0.064804013f},
    {0.612553890f, 0.061306242f},
    {0.671956685f, 0.057439769f},
    {0.727318255f, 0.053227847f},
    {0.778305651f, 0.048695808f},
    {0.824612231f, 0.043870908f},
    {0.865959503f, 0.038782168f},
    {0.902098807f, 0.033460195f},
    {0.932812808f, 0.027937007f},
    {0.957916819f, 0.022245849f},
    {0.977259950f, 0.016421058f},
    {0.990726239f, 0.010498285f},
    {0.998237710f, 0.004521277f},
}};

// The rule as the Fresnel integrals rely on it: nodes ascending inside
// (0, 1), weights positive.
constexpr bool is_gauss_legendre_table(const std::array<GaussLegendrePoint, 20>& table) {
    float previous = 0;
    for (const GaussLegendrePoint& point : table) {
        if (!(point.node > previous && point.node < 1 && point.weight > 0)) return false;
        previous = point.node;
    }
    return true;
}
static_assert(is_gauss_legendre_table(gauss_legendre_40));

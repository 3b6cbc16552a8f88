#include "design/fresnel.h"

#include <cmath>

#include "core/arithmetic.h"
#include "design/gauss_legendre.h"

// The 40-point Gauss-Legendre rule mapped onto [0, x]: t = h + h xi,
// dt = h dxi, with h = x / 2. The two points of each symmetric pair +-xi are
// added before their common weight is applied. One application over the
// whole interval, no subdivision: accurate to about 1e-7 while the integrand
// oscillates slowly over [0, x], which holds for |x| up to about 2, the
// range of the sectoral designs. Every intermediate that is kept (h, the
// abscissae, the cosines and sines, the running sums) is single precision;
// the phases are evaluated in long double.
FresnelPair fresnel_integrals(float x) {
    const float h = store(Real(x) / 2);
    float c = 0;
    float s = 0;
    for (const GaussLegendrePoint& point : gauss_legendre_40) {
        const Real xi = point.node;
        const Real w = point.weight;
        const float t_plus = store(xi * h + h);
        const float t_minus = store(Real(h) - Real(h) * xi);
        const Real phase_plus = Real(t_plus) * half_pi * t_plus;
        const Real phase_minus = Real(t_minus) * half_pi * t_minus;
        const float cos_plus = store(std::cos(phase_plus));
        const float cos_minus = store(std::cos(phase_minus));
        const float sin_plus = store(std::sin(phase_plus));
        const float sin_minus = store(std::sin(phase_minus));
        c = store(Real(c) + (Real(cos_minus) + cos_plus) * w);
        s = store(Real(s) + (Real(sin_minus) + sin_plus) * w);
    }
    return {store(Real(c) * h), store(Real(s) * h)};
}

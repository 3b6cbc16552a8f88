#pragma once
// The Fresnel integrals C(x) and S(x) by one 40-point Gauss-Legendre rule
// (design/gauss_legendre.h).

struct FresnelPair {
    float c = 0;  // C(x) = integral 0..x of cos(pi/2 t^2) dt
    float s = 0;  // S(x) = integral 0..x of sin(pi/2 t^2) dt
};

// C(x) and S(x) for any single-precision x, accurate to about 1e-7 for |x|
// up to about 2. A negative x gives the odd extension C(-x) = -C(x),
// S(-x) = -S(x).
FresnelPair fresnel_integrals(float x);

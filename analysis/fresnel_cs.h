#pragma once
// The Fresnel integrals C(x) and S(x) to long-double accuracy.

struct FresnelCS {
    long double c = 0;  // C(x) = integral 0..x of cos(pi t^2 / 2) dt  (A&S 7.3.1)
    long double s = 0;  // S(x) = integral 0..x of sin(pi t^2 / 2) dt  (A&S 7.3.2)
};

// C(x) and S(x) for any finite x, absolute error below 1e-16 (fresnel_cs.cpp
// states the two methods and where each is used). Odd: C(-x) = -C(x).
FresnelCS fresnel_cs(long double x);

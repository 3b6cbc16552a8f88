#pragma once
// The Fresnel integrals C(x) and S(x) by one 40-point Gauss-Legendre rule.

#include "core/horn_design.h"

struct FresnelPair {
    float c = 0;  // C(x) = integral 0..x of cos(pi/2 t^2) dt
    float s = 0;  // S(x) = integral 0..x of sin(pi/2 t^2) dt
};

// Fills gl_nodes and gl_weights (elements 1 to 20) from items 61 to 100 of
// the data list: item 59 + 2i is the node xi_i, item 60 + 2i its weight.
void load_gauss_legendre(HornDesign& design);

// C(x) and S(x) for any single-precision x; the table must have been loaded.
// A negative x gives the odd extension C(-x) = -C(x), S(-x) = -S(x).
FresnelPair fresnel_integrals(const HornDesign& design, float x);

#pragma once
// The Fresnel integrals C(x) and S(x) by one 40-point Gauss-Legendre rule.

#include "design/horn_design.h"

struct FresnelPair {
    float c = 0;  // C(x) = integral 0..x of cos(pi/2 t^2) dt
    float s = 0;  // S(x) = integral 0..x of sin(pi/2 t^2) dt
};

// Fills gl_nodes and gl_weights from items 61 to 100 of the data list.
void load_gauss_legendre(HornDesign& design);

// C(x) and S(x); the table must have been loaded.
FresnelPair fresnel_integrals(const HornDesign& design, float x);

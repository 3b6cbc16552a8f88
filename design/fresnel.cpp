// Placeholder.
#include "design/fresnel.h"

void load_gauss_legendre(HornDesign&) {}
FresnelPair fresnel_integrals(const HornDesign&, float) { return {}; }

#include "core/horn_design.h"

#include "core/arithmetic.h"

void apply_frequency_ghz(HornDesign& design, long double typed_ghz) {
    float ghz = store(typed_ghz);
    design.freq_mhz = store(Real(ghz) * 1000);
    design.wavelength = store(safe_div(constant(299.79f), design.freq_mhz));
}

void apply_gain_db(HornDesign& design, long double typed_db) { design.gain_db = store(typed_db); }

void apply_optimum_gain_terms(HornDesign& design) {
    design.gain_ratio = store(safe_pow(10, Real(design.gain_db) * constant(0.1f)));
    Real ratio = safe_div(design.gain_ratio, constant(15.7497f));
    design.gain_term = store(safe_pow(ratio, 2));
}

#include "core/horn_design.h"

#include "core/arithmetic.h"

void apply_frequency_ghz(HornInput& input, long double typed_ghz) {
    float ghz = store(typed_ghz);
    input.freq_mhz = store(Real(ghz) * 1000);
    input.wavelength_m = store(safe_div(constant(299.79f), input.freq_mhz));
}

void apply_gain_db(HornInput& input, long double typed_db) { input.gain_db = store(typed_db); }

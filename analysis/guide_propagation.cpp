#include "analysis/guide_propagation.h"

#include "analysis/physical_constants.h"

#include <cassert>
#include <cmath>

namespace {

double rectangular_cutoff_hz(int m, int n, double a_m, double b_m) {
    const double ma = m / a_m, nb = n / b_m;
    return speed_of_light_m_per_s / 2 * std::sqrt(ma * ma + nb * nb);
}

}  // namespace

GuidePropagation guide_propagation(double a_m, double b_m, double frequency_hz, Metal metal) {
    assert(a_m > 0 && b_m > 0 && frequency_hz > 0);
    GuidePropagation guide;
    guide.te10_cutoff_hz = rectangular_cutoff_hz(1, 0, a_m, b_m);
    guide.te20_cutoff_hz = rectangular_cutoff_hz(2, 0, a_m, b_m);
    guide.te01_cutoff_hz = rectangular_cutoff_hz(0, 1, a_m, b_m);
    guide.te11_cutoff_hz = rectangular_cutoff_hz(1, 1, a_m, b_m);
    guide.next_mode_cutoff_hz = guide.te20_cutoff_hz;
    guide.next_mode = "TE20";
    if (guide.te01_cutoff_hz < guide.next_mode_cutoff_hz) {
        guide.next_mode_cutoff_hz = guide.te01_cutoff_hz;
        guide.next_mode = "TE01";
    }
    if (guide.te11_cutoff_hz < guide.next_mode_cutoff_hz) {
        guide.next_mode_cutoff_hz = guide.te11_cutoff_hz;
        guide.next_mode = "TE11/TM11";
    }
    guide.propagates = frequency_hz > guide.te10_cutoff_hz;
    if (guide.propagates) {
        const double ratio = guide.te10_cutoff_hz / frequency_hz;
        guide.guide_wavelength_m = speed_of_light_m_per_s / frequency_hz / std::sqrt(1 - ratio * ratio);
        guide.attenuation_db_per_m = nepers_to_db * te10_conductor_attenuation_np_per_m(a_m, b_m, frequency_hz, metal);
    } else {
        guide.attenuation_db_per_m = nepers_to_db * evanescent_attenuation_np_per_m(guide.te10_cutoff_hz, frequency_hz);
    }
    return guide;
}

#include "workshop/coax_connectors.h"

#include <algorithm>
#include <cmath>

// The speed of light in mm GHz.
constexpr long double c_mm_ghz = 299.792458L;

const CoaxConnector& sma_connector() {
    static const CoaxConnector sma{"SMA", "PTFE", "the PTFE of an SMA flange socket", 18, 1.27L, 4.1L, 2.05L};
    return sma;
}

const CoaxConnector& k_connector() {
    static const CoaxConnector k{"2.92 mm (K)", "air", "the air line of a 2.92 mm (K) flange socket", 40, 1.27L, 2.92L, 1};
    return k;
}

std::optional<CoaxConnector> probe_connector(long double band_high_ghz) {
    if (band_high_ghz <= sma_connector().rated_ghz) return sma_connector();
    if (band_high_ghz <= k_connector().rated_ghz) return k_connector();
    return std::nullopt;
}

FeedBand default_feed_band(long double f_ghz, long double guide_low_ghz, long double guide_high_ghz) {
    FeedBand band{f_ghz * 0.97L, f_ghz * 1.03L};
    if (guide_low_ghz < guide_high_ghz && f_ghz >= guide_low_ghz && f_ghz <= guide_high_ghz) {
        band.low_ghz = std::max(band.low_ghz, guide_low_ghz);
        band.high_ghz = std::min(band.high_ghz, guide_high_ghz);
    }
    return band;
}

long double coax_impedance_ohm(const CoaxConnector& k) {
    return 60 / std::sqrt(k.permittivity) * std::log(k.bore_mm / k.pin_mm);
}

long double coax_te11_cutoff_ghz(const CoaxConnector& k) {
    return c_mm_ghz / (M_PIl * (k.bore_mm + k.pin_mm) / 2 * std::sqrt(k.permittivity));
}

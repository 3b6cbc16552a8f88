#include "waveguide/waveguide_table.h"

namespace {

// A row covers the frequency when its band holds freq_mhz, both edges
// included. The limits times 1000 are exact in long double (a float times
// 1000 needs at most 34 bits), so the edges are decided by the
// single-precision limits themselves: 1.12f * 1000 lies just above 1120.
bool row_covers(const WaveguideRow& row, float freq_mhz) {
    return Real(row.f_low_ghz) * 1000 <= Real(freq_mhz) && Real(row.f_high_ghz) * 1000 >= Real(freq_mhz);
}

}  // namespace

std::optional<WaveguideRow> find_waveguide_for_frequency(float freq_mhz) {
    for (const WaveguideRow& row : waveguide_rows)
        if (row_covers(row, freq_mhz)) return row;
    return std::nullopt;
}

std::optional<WaveguideRow> find_waveguide_by_number(std::int16_t wg_number) {
    for (const WaveguideRow& row : waveguide_rows)
        if (row.wg_number == wg_number) return row;
    return std::nullopt;
}

FeedWaveguide feed_waveguide(const WaveguideRow& row) {
    return {row.wg_number, store(inches_to_metres(row.broad_in)), store(inches_to_metres(row.narrow_in))};
}

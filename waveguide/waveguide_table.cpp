#include "waveguide/waveguide_table.h"

#include <cassert>
#include <cmath>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "text/number_text.h"
#include "waveguide/builtin_data.h"

namespace {

Real read_item_value(int n) { return parse_number(read_data_item(n)); }

// The nearest 16-bit integer, a half going to the even neighbour; the table
// only holds small whole numbers, so the range check is a safeguard.
std::int16_t round_to_int16(Real value) {
    Real rounded = std::nearbyint(value);  // default rounding: to nearest, ties to even
    if (!(rounded >= -32768 && rounded <= 32767)) return 0;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

WaveguideSpec read_waveguide_row(int i) {
    assert(i >= 1 && i <= waveguide_row_count);
    const int first = 5 * (i - 1) + 1;
    WaveguideSpec row;
    row.wg_number = round_to_int16(read_item_value(first));
    row.broad_in = store(read_item_value(first + 1));
    row.narrow_in = store(read_item_value(first + 2));
    row.f_low_ghz = store(read_item_value(first + 3));
    row.f_high_ghz = store(read_item_value(first + 4));
    return row;
}

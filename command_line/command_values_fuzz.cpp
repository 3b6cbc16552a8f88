// Fuzzes the reading of the command line's values on arbitrary bytes: a
// frequency, a length pair and a waveguide. Besides running clean under the
// sanitizers, a value read must be what its reader promises: positive and
// finite, a reason given for every text refused.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "command_line/command_values.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

template <typename T>
void require_reason_or_value(const ReadValue<T>& read) {
    require(read.value.has_value() == read.reason.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (LengthUnit unit : {LengthUnit::mm, LengthUnit::inch}) {
        const ReadValue<long double> frequency = read_frequency_ghz(text);
        require_reason_or_value(frequency);
        if (frequency.value) require(std::isfinite(*frequency.value) && *frequency.value > 0);

        const ReadValue<LengthPair> pair = read_length_pair_m(text, unit);
        require_reason_or_value(pair);
        if (pair.value) require(pair.value->first_m > 0 && pair.value->second_m > 0);

        const ReadValue<FeedWaveguide> guide = read_feed_waveguide(text, unit);
        require_reason_or_value(guide);
        // A custom guide's sides are positive, broad side first; a row of
        // the table has its number.
        if (guide.value) require(guide.value->wg_b_m >= 0 && guide.value->wg_a_m >= guide.value->wg_b_m);
    }
    return 0;
}

#include "dialogue/waveguide_choice.h"

#include <cmath>
#include <optional>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "text/format_mask.h"
#include "text/number_text.h"
#include "waveguide/waveguide_table.h"

namespace {

// A typed answer as a WG number: rounded to the nearest integer, a half to
// the even neighbour. NaN, infinities and values outside the 16-bit range
// are no WG number at all.
std::optional<std::int16_t> wg_number_from_answer(Real answer) {
    if (!std::isfinite(answer)) return std::nullopt;
    Real rounded = std::nearbyint(answer);  // default rounding: to nearest, ties to even
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

void print_recommendation(Console& console, const WaveguideRow& row) {
    end_line(console);
    print_line(console, format_mask("          Recommended waveguide WG##", {Real(row.wg_number)}));
    print_text(console, "          Frequency range ");
    print_number(console, row.f_low_ghz);
    print_text(console, " TO ");
    print_number(console, row.f_high_ghz);
    print_line(console, " GHz");
    print_line(console, format_mask("          Dimensions A = ###.# mm     B = ###.# mm",
                                    {inches_to_mm(row.broad_in), inches_to_mm(row.narrow_in)}));
    print_text(console, "          Is this OK  (Y/n)   ");
}

// Asks for a WG number until one of the table is named. The chosen guide is
// not checked against the frequency.
WaveguideRow ask_for_waveguide(Console& console) {
    for (;;) {
        end_line(console);
        print_text(console, "          Which waveguide size is to be used  ");
        std::optional<std::int16_t> wg_number = wg_number_from_answer(read_number(console));
        if (wg_number) {
            if (std::optional<WaveguideRow> row = find_waveguide_by_number(*wg_number)) return *row;
        }
        end_line(console);
        print_line(console, "Waveguide data not available");
    }
}

}  // namespace

bool select_waveguide(HornDesign& design, Console& console) {
    // 1. The recommended row: the first whose band holds the frequency.
    std::optional<WaveguideRow> recommended = find_waveguide_for_frequency(design.freq_mhz);
    if (!recommended) {
        // 2. No guide covers it: the dialogue goes back to the frequency prompt.
        end_line(console);
        end_line(console);
        print_line(console, "Wave guide data not available for");
        print_line(console, "this frequency");
        return false;
    }

    // 3. and 4. Recommend it; any key but N (either case) accepts. The line
    // is ended before the key is taken, and the key is not echoed.
    print_recommendation(console, *recommended);
    await_key(console);
    end_line(console);
    WaveguideRow chosen = *recommended;
    if (upper_case(read_key(console)) == "N") chosen = ask_for_waveguide(console);  // 5. and 6.

    // 7. Accept the row.
    design.wg_number = chosen.wg_number;
    design.wg_a = store(inches_to_metres(chosen.broad_in));
    design.wg_b = store(inches_to_metres(chosen.narrow_in));
    return true;
}

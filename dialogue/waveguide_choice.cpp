#include "dialogue/waveguide_choice.h"

#include "dialogue/questions.h"
#include "dialogue/reports.h"
#include "waveguide/waveguide_table.h"

std::optional<FeedWaveguide> choose_waveguide(Console& console, float freq_mhz) {
    // 1. The recommended row: the first whose band holds the frequency.
    const std::optional<WaveguideRow> recommended = find_waveguide_for_frequency(freq_mhz);
    if (!recommended) {
        // 2. No guide covers it: the dialogue goes back to the frequency prompt.
        print_no_waveguide_for_frequency(console);
        return std::nullopt;
    }

    // 3. Recommend it; any key but N accepts it, N asks for another by number.
    print_waveguide_recommendation(console, *recommended);
    const WaveguideRow chosen = ask_waveguide_accepted(console) ? *recommended : ask_waveguide_number(console);

    // 4. The chosen row in metres.
    return feed_waveguide(chosen);
}

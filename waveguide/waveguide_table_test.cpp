#include "waveguide/waveguide_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/number_text.h"

namespace {

// The table's published texts, as the program once read them at run time:
// WG number, a and b (inches), the band's limits (GHz). The texts ".28" and
// "18.0" are kept as printed.
const char* const published_rows[][5] = {
    {"6", "6.5", "3.25", "1.12", "1.7"},      {"8", "4.3", "2.15", "1.7", "2.6"},
    {"10", "2.84", "1.34", "2.6", "3.95"},    {"12", "1.872", "0.872", "3.95", "5.85"},
    {"14", "1.372", "0.622", "5.85", "8.2"},  {"16", "0.9", "0.4", "8.2", "12.4"},
    {"18", "0.622", "0.311", "12.4", "18.0"}, {"20", "0.42", "0.17", "18", "26.5"},
    {"22", ".28", ".14", "26.5", "40"},       {"24", ".188", ".094", "40", "60"},
    {"26", ".122", ".061", "60", "90"},       {"28", ".08", ".04", "90", "140"},
};

float read_as_stored(const char* text) { return store(parse_number(text)); }

TEST(WaveguideRows, EachValueIsWhatItsPublishedTextReadsAs) {
    static_assert(std::size(published_rows) == waveguide_rows.size());
    for (std::size_t i = 0; i < waveguide_rows.size(); ++i) {
        const WaveguideRow& row = waveguide_rows[i];
        const char* const* text = published_rows[i];
        SCOPED_TRACE("WG" + std::string(text[0]));
        EXPECT_EQ(row.wg_number, std::nearbyint(parse_number(text[0])));
        EXPECT_EQ(row.broad_in, read_as_stored(text[1]));
        EXPECT_EQ(row.narrow_in, read_as_stored(text[2]));
        EXPECT_EQ(row.f_low_ghz, read_as_stored(text[3]));
        EXPECT_EQ(row.f_high_ghz, read_as_stored(text[4]));
    }
}

TEST(FindWaveguideForFrequency, EdgesGoToTheFirstBandThatHoldsThem) {
    // Neighbouring bands share their edges; which one wins depends on the
    // single-precision limits and frequency: 1.7f * 1000 is above 1700f,
    // 2.6f * 1000 below 2600f, and so on.
    struct Case {
        float freq_mhz;
        int wg_number;  // 0: none
    };
    const Case cases[] = {
        {1700, 6},   {2600, 10},  {3950, 10}, {5850, 14}, {8200, 16},  {12400, 18}, {18000, 18},
        {26500, 20}, {40000, 22}, {60000, 24}, {90000, 26}, {140000, 28}, {1120, 0}, {1120.01f, 6},
        {140010, 0}, {1100, 0},   {-3000, 0},  {10000, 16}, {1500, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq_mhz);
        const std::optional<WaveguideRow> row = find_waveguide_for_frequency(c.freq_mhz);
        EXPECT_EQ(row ? row->wg_number : 0, c.wg_number);
    }
}

TEST(FindWaveguideByNumber, OnlyTheTablesNumbers) {
    for (const WaveguideRow& row : waveguide_rows) EXPECT_EQ(find_waveguide_by_number(row.wg_number)->wg_number, row.wg_number);
    for (std::int16_t number : {0, 5, 7, 17, 30, -16}) EXPECT_FALSE(find_waveguide_by_number(number)) << number;
}

TEST(WaveguideUnits, InchesToMetresAndMillimetres) {
    struct Case {
        int wg_number;
        double a_m, b_m, a_mm, b_mm;
    };
    // The single-precision constants 0.0254 and 25.4: 3.25 in is 82.5499.. mm.
    const Case cases[] = {
        {10, 0.072136, 0.034036, 72.136, 34.036},
        {16, 0.02286, 0.01016, 22.86, 10.16},
        {6, 0.1651, 0.08255, 165.1, 82.5499992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wg_number);
        const WaveguideRow row = *find_waveguide_by_number(static_cast<std::int16_t>(c.wg_number));
        EXPECT_FLOAT_EQ(store(inches_to_metres(row.broad_in)), c.a_m);
        EXPECT_FLOAT_EQ(store(inches_to_metres(row.narrow_in)), c.b_m);
        EXPECT_NEAR(inches_to_mm(row.broad_in), c.a_mm, 1e-5);
        EXPECT_NEAR(inches_to_mm(row.narrow_in), c.b_mm, 1e-6);
    }
    EXPECT_LT(inches_to_mm(waveguide_rows[0].narrow_in), 82.55L);  // shows as 82.5, not 82.6
}

}  // namespace

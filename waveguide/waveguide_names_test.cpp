#include "waveguide/waveguide_names.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each row's WR number is its broad side in hundredths of an inch, rounded
// (0.188 in is WR19), and its R number lies within 10 % of the geometric
// mean of its band in hundreds of MHz (IEC 60153-2 names each size by
// that frequency, rounded to its series: 8.2 to 12.4 GHz is R100).
TEST(WaveguideNames, EachRowsNamesFollowFromItsBroadSideAndBand) {
    for (std::size_t i = 0; i < waveguide_rows.size(); ++i) {
        const WaveguideRow& row = waveguide_rows[i];
        const WaveguideNames& names = waveguide_names[i];
        EXPECT_EQ(names.wg_number, row.wg_number);
        EXPECT_EQ(names.wr_number, std::lround(static_cast<double>(row.broad_in) * 100)) << row.wg_number;
        const double mean_100mhz = std::sqrt(static_cast<double>(row.f_low_ghz) * row.f_high_ghz) * 10;
        EXPECT_NEAR(names.iec_number / mean_100mhz, 1.0, 0.10) << row.wg_number;
    }
}

TEST(WaveguideNames, EveryFormNamesItsRowAndNothingElseIsAName) {
    struct Case {
        const char* name;
        int wg_number;  // 0: no row
    };
    const Case cases[] = {
        {"WG16", 16}, {"wg16", 16}, {"16", 16},  {"WR90", 16},  {"wr90", 16}, {"R100", 16}, {"r100", 16},
        {"WG6", 6},   {"WR650", 6}, {"R14", 6},  {"WR8", 28},   {"R1200", 28}, {"WG28", 28}, {"WR19", 24},
        {"WG17", 0},  {"17", 0},    {"WR91", 0}, {"R101", 0},   {"", 0},      {"WG", 0},     {"WG 16", 0},
        {"16.0", 0},  {"WG16x", 0}, {"-16", 0},  {"X16", 0},    {"99999999", 0},
    };
    for (const Case& c : cases) {
        const std::optional<WaveguideRow> row = find_waveguide_by_name(c.name);
        EXPECT_EQ(row ? row->wg_number : 0, c.wg_number) << c.name;
    }
    EXPECT_EQ(waveguide_names_text(16), "WG16 (WR90, R100)");
}

}  // namespace

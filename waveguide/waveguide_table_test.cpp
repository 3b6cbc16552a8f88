#include "waveguide/waveguide_table.h"

#include <gtest/gtest.h>

#include "waveguide/builtin_data.h"

namespace {

TEST(ReadWaveguideRow, RowsReadAsTheirSinglePrecisionValues) {
    struct Case {
        int row;
        int wg_number;
        float broad_in, narrow_in, f_low_ghz, f_high_ghz;
    };
    const Case cases[] = {
        {1, 6, 6.5f, 3.25f, 1.12f, 1.7f},
        {3, 10, 2.84f, 1.34f, 2.6f, 3.95f},
        {6, 16, 0.9f, 0.4f, 8.2f, 12.4f},
        {7, 18, 0.622f, 0.311f, 12.4f, 18},  // "18.0"
        {9, 22, 0.28f, 0.14f, 26.5f, 40},    // ".28", ".14"
        {12, 28, 0.08f, 0.04f, 90, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        WaveguideSpec row = read_waveguide_row(c.row);
        EXPECT_EQ(row.wg_number, c.wg_number);
        EXPECT_EQ(row.broad_in, c.broad_in);
        EXPECT_EQ(row.narrow_in, c.narrow_in);
        EXPECT_EQ(row.f_low_ghz, c.f_low_ghz);
        EXPECT_EQ(row.f_high_ghz, c.f_high_ghz);
    }
}

TEST(ReadWaveguideRow, BandsAscendWithoutGaps) {
    for (int i = 1; i < waveguide_row_count; ++i) {
        SCOPED_TRACE(i);
        WaveguideSpec row = read_waveguide_row(i), next = read_waveguide_row(i + 1);
        EXPECT_LT(row.f_low_ghz, row.f_high_ghz);
        EXPECT_EQ(row.f_high_ghz, next.f_low_ghz);
        EXPECT_LT(row.wg_number, next.wg_number);
    }
}

TEST(ReadWaveguideRow, ItemFiveOfRowSevenEqualsTheLowerLimitOfRowEight) {
    // "18.0" and "18" read as the same number.
    EXPECT_EQ(read_data_item(35), "18.0");
    EXPECT_EQ(read_waveguide_row(7).f_high_ghz, read_waveguide_row(8).f_low_ghz);
}

TEST(WaveguideUnits, InchesToMetresAndMillimetres) {
    struct Case {
        int row;
        double a_m, b_m, a_mm, b_mm;
    };
    // The single-precision constants 0.0254 and 25.4: 3.25 in is 82.5499.. mm.
    const Case cases[] = {
        {3, 0.072136, 0.034036, 72.136, 34.036},
        {6, 0.02286, 0.01016, 22.86, 10.16},
        {1, 0.1651, 0.08255, 165.1, 82.5499992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        WaveguideSpec row = read_waveguide_row(c.row);
        EXPECT_FLOAT_EQ(store(inches_to_metres(row.broad_in)), c.a_m);
        EXPECT_FLOAT_EQ(store(inches_to_metres(row.narrow_in)), c.b_m);
        EXPECT_NEAR(inches_to_mm(row.broad_in), c.a_mm, 1e-5);
        EXPECT_NEAR(inches_to_mm(row.narrow_in), c.b_mm, 1e-6);
    }
    EXPECT_LT(inches_to_mm(read_waveguide_row(1).narrow_in), 82.55L);  // shows as 82.5, not 82.6
}

}  // namespace

// The program's own designs held to aperture theory, through the same
// computations the dialogue runs: which checks each one fires.

#include "assessment/designed_horn.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "waveguide/waveguide_table.h"

namespace {

HornInput input_at(long double ghz, long double gain_db) {
    HornInput input;
    apply_frequency_ghz(input, ghz);
    apply_gain_db(input, gain_db);
    return input;
}

FeedWaveguide guide_number(std::int16_t wg_number) { return feed_waveguide(*find_waveguide_by_number(wg_number)); }

std::vector<std::string> codes(const HornAnalysis& analysis) {
    std::vector<std::string> result;
    for (const HornCheck& check : analysis.checks) result.push_back(check.code);
    return result;
}

enum class Kind { pyramidal, e_sectoral, h_sectoral, conical };

HornAnalysis analysed(Kind kind, const HornInput& input, const FeedWaveguide& guide) {
    switch (kind) {
        case Kind::pyramidal:
            return analyse_designed_horn(designed_horn_dimensions(input, guide, design_pyramidal_horn(input, guide)),
                                         input, guide);
        case Kind::e_sectoral:
            return analyse_designed_horn(
                designed_horn_dimensions(input, guide, design_e_sectoral_horn(input, guide), SectoralChoice::e_plane),
                input, guide);
        case Kind::h_sectoral:
            return analyse_designed_horn(
                designed_horn_dimensions(input, guide, design_h_sectoral_horn(input, guide), SectoralChoice::h_plane),
                input, guide);
        case Kind::conical:
            return analyse_designed_horn(designed_horn_dimensions(input, design_conical_horn(input)), input,
                                         std::nullopt);
    }
    return {};
}

using Codes = std::vector<std::string>;

}  // namespace

TEST(DesignedHorn, ChecksOfTheDesignsAsTheDialogueMakesThem) {
    const struct Row {
        const char* what;
        Kind kind;
        long double ghz, gain_db;
        std::int16_t wg_number;
        Codes expected;
    } rows[] = {
        {"pyramidal 20 dB", Kind::pyramidal, 10, 20, 16, {}},
        {"pyramidal 25 dB", Kind::pyramidal, 10, 25, 16, {}},
        {"pyramidal 12 dB: 11.2 dB, within a dB", Kind::pyramidal, 10, 12, 16, {}},
        // Its run gives 8.96 dBi: the calibrated analysis (some 8.7 dB, its
        // uncertainty some 0.8 dB from the runs nearest it) is within the
        // check's 1 dB and that uncertainty.
        {"pyramidal 10 dB: 1.0 dB short by its run", Kind::pyramidal, 10, 10, 16, {}},
        {"pyramidal 9.7 dB: no horn", Kind::pyramidal, 10, 9.7L, 16, {"no_real_horn"}},
        {"pyramidal 5 dB: no horn", Kind::pyramidal, 10, 5, 16, {"no_real_horn"}},
        {"E-plane 17 dB", Kind::e_sectoral, 10, 17, 16, {}},
        {"H-plane 12 dB", Kind::h_sectoral, 10, 12, 16, {}},
        {"conical 20 dB", Kind::conical, 10, 20, 0, {}},
        {"conical 8 dB: no cone", Kind::conical, 10, 8, 0, {"cone_cannot_exist"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const HornInput input = input_at(row.ghz, row.gain_db);
        const FeedWaveguide guide = row.wg_number ? guide_number(row.wg_number) : FeedWaveguide{};
        EXPECT_EQ(codes(analysed(row.kind, input, guide)), row.expected);
    }
}

TEST(DesignedHorn, AGuideChosenByNumberIsHeldToItsBand) {
    const HornInput input = input_at(10, 20);
    const HornAnalysis wg20 = analysed(Kind::pyramidal, input, guide_number(20));
    ASSERT_FALSE(wg20.checks.empty());
    EXPECT_EQ(wg20.checks.front().code, "waveguide_below_cutoff");
    const CheckLimits limits = designed_horn_limits(input, guide_number(16));
    EXPECT_EQ(limits.required_gain_db, 20);
    EXPECT_EQ(limits.band_low_hz, static_cast<double>(8.2f) * 1e9);
    EXPECT_EQ(limits.band_high_hz, static_cast<double>(12.4f) * 1e9);
    FeedWaveguide custom = guide_number(16);
    custom.wg_number = 0;  // a guide given by its dimensions: no band to hold it to
    EXPECT_FALSE(designed_horn_limits(input, custom).band_low_hz);
}

TEST(DesignedHorn, DimensionsAreTheDesignsFigures) {
    const HornInput input = input_at(10, 20);
    const FeedWaveguide guide = guide_number(16);
    const PyramidalHorn horn = design_pyramidal_horn(input, guide);
    const HornDimensions d = designed_horn_dimensions(input, guide, horn);
    EXPECT_EQ(d.kind, HornKind::pyramidal);
    EXPECT_EQ(d.frequency_hz, 1e10);
    EXPECT_EQ(d.mouth_a_m, horn.aperture_a_m);
    EXPECT_EQ(d.mouth_b_m, horn.aperture_b_m);
    EXPECT_EQ(d.waveguide_a_m, guide.wg_a_m);
    EXPECT_EQ(d.axial_length_m, horn.axial_length_m);
    // 19.98 dBi by aperture theory, 19.87 by its run: the calibrated analysis
    // within the 0.3 dB the library holds such horns to.
    EXPECT_NEAR(analysed(Kind::pyramidal, input, guide).directivity_db, 19.87, 0.3);
}

#include "dialogue/waveguide_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "test_support/golden_lines.h"
#include "test_support/text_lines.h"

namespace {

// One choice at a typed frequency with the given keys.
struct Choice {
    Console console;
    std::optional<FeedWaveguide> guide;
    std::vector<std::string> lines;

    Choice(long double typed_ghz, std::string keys) : console(open_scripted_console(std::move(keys), 60, 80)) {
        HornInput input;
        apply_frequency_ghz(input, typed_ghz);
        guide = choose_waveguide(console, input.freq_mhz);
        lines = lines_of(console_transcript(console));
    }
    int wg_number() const { return guide ? guide->wg_number : 0; }
};

// The transcript's last line is the cursor's row, here empty.
const std::vector<std::string> wg16_recommendation = concatenated({wg16_recommendation_lines(), {""}});

TEST(ChooseWaveguide, RecommendsWG16AtTenGigahertz) {
    Choice run(10, "\r");
    ASSERT_TRUE(run.guide);
    EXPECT_EQ(run.lines, wg16_recommendation);
    EXPECT_EQ(run.guide->wg_number, 16);
    EXPECT_EQ(run.guide->wg_a_m, 0.02286f);
    EXPECT_EQ(run.guide->wg_b_m, 0.01016f);
}

TEST(ChooseWaveguide, AnyKeyButNAccepts) {
    // Y, y, ESC, a blank, Tab, Ctrl+C (code 3).
    for (const char* key : {"Y", "y", "\x1b", " ", "\t", "\x03"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(key)));
        Choice run(10, key);
        EXPECT_EQ(run.wg_number(), 16);
    }
}

TEST(ChooseWaveguide, TypedEdgeFrequenciesGoToTheFirstBandThatHoldsThem) {
    // The typed GHz is rounded to single precision before it is multiplied
    // by 1000: 1.7 becomes 1700f, above the single-precision WG6 limit 1.7f *
    // 1000; 2.6 becomes 2600f, below WG8's 2.6f * 1000 (the table's test
    // has every edge in MHz).
    struct Case {
        long double ghz;
        int wg_number;  // 0: no guide
    };
    const Case cases[] = {{1.7, 6}, {2.6, 10}, {12.4, 18}, {1.12, 0}, {1.12001L, 6}, {140.01L, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.ghz));
        Choice run(c.ghz, "\r");
        EXPECT_EQ(run.wg_number(), c.wg_number);
    }
}

TEST(ChooseWaveguide, NoGuideGivesTheMessageAndTakesNoKey) {
    Choice run(1.12, "\r");
    EXPECT_FALSE(run.guide);
    EXPECT_EQ(run.lines, concatenated({no_waveguide_lines(), {""}}));
    EXPECT_TRUE(key_waiting(run.console));  // the Enter was not taken
}

TEST(ChooseWaveguide, WG6DimensionsUseTheSinglePrecisionConstant) {
    // 3.25 times the single-precision 25.4 is 82.5499..., shown as 82.5.
    Choice run(1.5, "\r");
    ASSERT_GE(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[1], "          Recommended waveguide WG 6");
    EXPECT_EQ(run.lines[2], "          Frequency range  1.12  TO  1.7  GHz");
    EXPECT_EQ(run.lines[3], "          Dimensions A = 165.1 mm     B =  82.5 mm");
}

TEST(ChooseWaveguide, RefusalAsksForTheNumberUntilOneIsInTheTable) {
    // N, then 17 (not a size), then 16.5: a half goes to the even 16.
    Choice run(10, "N17\r16.5\r");
    EXPECT_EQ(run.lines, concatenated({wg16_recommendation_lines(),
                                       {
                                           "",
                                           "          Which waveguide size is to be used  17",
                                           "",
                                           "Waveguide data not available",
                                           "",
                                           "          Which waveguide size is to be used  16.5",
                                           "",
                                       }}));
    EXPECT_EQ(run.wg_number(), 16);
}

TEST(ChooseWaveguide, TypedNumbersRoundHalfToEven) {
    struct Case {
        const char* keys;
        int wg_number;
    };
    const Case cases[] = {
        {"N17.5\r", 18}, {"n16.5\r", 16}, {"n15.5\r", 16}, {"N22.4999\r", 22},
        {"N6,8\r", 6},   {"N &H1C\r", 28},  // the first field; a hexadecimal 28
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        Choice run(10, c.keys);
        EXPECT_EQ(run.wg_number(), c.wg_number);
    }
}

TEST(ChooseWaveguide, AnswersThatAreNoWaveguideAreAskedAgain) {
    // 65552 would be 16 if it were wrapped into 16 bits; 1e9999 is infinite
    // even in long double; 1e30 is far outside the 16-bit range.
    const char* answers[] = {"17", "0", "abc", "", "-16", "65552", "1e9999", "-1e9999", "1e30"};
    std::string keys = "N";
    for (const char* answer : answers) keys += std::string(answer) + "\r";
    keys += "16\r";
    Choice run(10, keys);
    EXPECT_EQ(run.wg_number(), 16);
    EXPECT_EQ(count_lines(run.lines, "Waveguide data not available"), int(std::size(answers)));
}

TEST(ChooseWaveguide, ChosenGuideIsNotCheckedAgainstTheFrequency) {
    Choice run(3, "N16\r");
    ASSERT_TRUE(run.guide);
    EXPECT_EQ(run.lines[1], "          Recommended waveguide WG10");
    EXPECT_EQ(run.guide->wg_number, 16);
    EXPECT_EQ(run.guide->wg_a_m, store(Real(0.9f) * constant(0.0254f)));
    EXPECT_EQ(count_lines(run.lines, "Waveguide data not available"), 0);
}

}  // namespace

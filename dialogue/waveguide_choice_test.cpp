#include "dialogue/waveguide_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "test_support/text_lines.h"

namespace {

// One run of the dialogue at a typed frequency with the given keys.
struct Selection {
    HornDesign design;
    Console console;
    bool accepted = false;
    std::vector<std::string> lines;

    Selection(long double typed_ghz, std::string keys) : console(open_scripted_console(std::move(keys), 60, 80)) {
        apply_frequency_ghz(design, typed_ghz);
        accepted = select_waveguide(design, console);
        lines = lines_of(console_transcript(console));
    }
};

// The transcript's last line is the cursor's row, here empty.
const std::vector<std::string> wg16_recommendation = {
    "",
    "          Recommended waveguide WG16",
    "          Frequency range  8.2  TO  12.4  GHz",
    "          Dimensions A =  22.9 mm     B =  10.2 mm",
    "          Is this OK  (Y/n)",
    "",
};

TEST(SelectWaveguide, RecommendsWG16AtTenGigahertz) {
    Selection run(10, "\r");
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.lines, wg16_recommendation);
    EXPECT_EQ(run.design.wg_number, 16);
    EXPECT_EQ(run.design.wg_a, 0.02286f);
    EXPECT_EQ(run.design.wg_b, 0.01016f);
}

TEST(SelectWaveguide, AnyKeyButNAccepts) {
    // Y, y, ESC, a blank, Tab, Ctrl+C (code 3).
    for (const char* key : {"Y", "y", "\x1b", " ", "\t", "\x03"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(key)));
        Selection run(10, key);
        EXPECT_TRUE(run.accepted);
        EXPECT_EQ(run.design.wg_number, 16);
    }
}

TEST(SelectWaveguide, EdgeFrequenciesGoToTheFirstBandThatHoldsThem) {
    // Neighbouring bands share their edges; which one wins depends on the
    // single-precision limits and frequency: 1.7f * 1000 is above 1700f,
    // 2.6f * 1000 below 2600f, and so on.
    struct Case {
        long double ghz;
        int wg_number;  // 0: no guide
    };
    const Case cases[] = {
        {1.7, 6},   {2.6, 10},  {3.95, 10}, {5.85, 14}, {8.2, 16},  {12.4, 18}, {18, 18},
        {26.5, 20}, {40, 22},   {60, 24},   {90, 26},   {140, 28},  {1.12, 0},  {1.12001L, 6},
        {140.01L, 0}, {1.1, 0}, {-3, 0},    {10, 16},   {1.5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.ghz));
        Selection run(c.ghz, "\r");
        EXPECT_EQ(run.accepted, c.wg_number != 0);
        EXPECT_EQ(run.design.wg_number, c.wg_number);
    }
}

TEST(SelectWaveguide, NoGuideGivesTheMessageAndChangesNothing) {
    Selection run(1.12, "\r");
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"", "", "Wave guide data not available for", "this frequency", ""}));
    EXPECT_EQ(run.design.wg_number, 0);
    EXPECT_EQ(run.design.wg_a, 0);
    EXPECT_EQ(run.design.wg_b, 0);
    EXPECT_TRUE(key_waiting(run.console));  // the Enter was not taken
}

TEST(SelectWaveguide, WG6DimensionsUseTheSinglePrecisionConstant) {
    // 3.25 times the single-precision 25.4 is 82.5499..., shown as 82.5.
    Selection run(1.5, "\r");
    ASSERT_GE(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[1], "          Recommended waveguide WG 6");
    EXPECT_EQ(run.lines[2], "          Frequency range  1.12  TO  1.7  GHz");
    EXPECT_EQ(run.lines[3], "          Dimensions A = 165.1 mm     B =  82.5 mm");
}

TEST(SelectWaveguide, RefusalAsksForTheNumberUntilOneIsInTheTable) {
    // N, then 17 (not a size), then 16.5: a half goes to the even 16.
    Selection run(10, "N17\r16.5\r");
    ASSERT_TRUE(run.accepted);
    std::vector<std::string> expected = wg16_recommendation;
    expected.insert(expected.end(), {
                                        "          Which waveguide size is to be used  17",
                                        "",
                                        "Waveguide data not available",
                                        "",
                                        "          Which waveguide size is to be used  16.5",
                                        "",
                                    });
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.design.wg_number, 16);
}

TEST(SelectWaveguide, TypedNumbersRoundHalfToEven) {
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
        Selection run(10, c.keys);
        EXPECT_TRUE(run.accepted);
        EXPECT_EQ(run.design.wg_number, c.wg_number);
    }
}

TEST(SelectWaveguide, AnswersThatAreNoWaveguideAreAskedAgain) {
    // 65552 would be 16 if it were wrapped into 16 bits; 1e9999 is infinite
    // even in long double; 1e30 is far outside the 16-bit range.
    const char* answers[] = {"17", "0", "abc", "", "-16", "65552", "1e9999", "-1e9999", "1e30"};
    std::string keys = "N";
    for (const char* answer : answers) keys += std::string(answer) + "\r";
    keys += "16\r";
    Selection run(10, keys);
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.design.wg_number, 16);
    EXPECT_EQ(count_lines(run.lines, "Waveguide data not available"), int(std::size(answers)));
}

TEST(SelectWaveguide, ChosenGuideIsNotCheckedAgainstTheFrequency) {
    Selection run(3, "N16\r");
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.lines[1], "          Recommended waveguide WG10");
    EXPECT_EQ(run.design.wg_number, 16);
    EXPECT_EQ(run.design.wg_a, store(Real(0.9f) * constant(0.0254f)));
    EXPECT_EQ(count_lines(run.lines, "Waveguide data not available"), 0);
}

}  // namespace

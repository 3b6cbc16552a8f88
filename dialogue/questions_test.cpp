#include "dialogue/questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/console.h"
#include "test_support/golden_lines.h"
#include "test_support/text_lines.h"

namespace {

// The E/H question on a tall scripted console with the given keys.
struct PlaneQuestion {
    Console console;
    SectoralChoice choice;
    std::vector<std::string> lines;
    explicit PlaneQuestion(std::string keys)
        : console(open_scripted_console(std::move(keys), 100, 80)), choice(ask_sectoral_plane(console)),
          lines(lines_of(console_transcript(console))) {}
};

}  // namespace

TEST(AskSectoralPlane, OtherKeysShowTheOptionsAgain) {
    // q, Enter and ESC are ignored and not echoed; lower-case e chooses the
    // E plane; the key after it is left for the next question.
    PlaneQuestion run("q\r\x1b" "e" "x");
    EXPECT_EQ(run.choice, SectoralChoice::e_plane);
    std::vector<std::string> expected = sectoral_heading_lines();
    for (int shown = 0; shown < 4; ++shown) expected = concatenated({expected, sectoral_option_lines()});
    EXPECT_EQ(run.lines, concatenated({expected, {""}}));
    EXPECT_EQ(read_key(run.console), "x");
}

TEST(AskSectoralPlane, LowerCaseHChoosesTheHPlane) {
    PlaneQuestion run("h");
    EXPECT_EQ(run.choice, SectoralChoice::h_plane);
    EXPECT_EQ(run.lines, concatenated({sectoral_heading_lines(), sectoral_option_lines(), {""}}));
}

TEST(AskSectoralPlane, MenuLettersInTheMenuColour) {
    PlaneQuestion run("E");
    EXPECT_EQ(screen_attribute(run.console, 6, 11), 14);  // E
    EXPECT_EQ(screen_attribute(run.console, 6, 12), 7);
    EXPECT_EQ(screen_attribute(run.console, 7, 11), 14);  // H
    EXPECT_EQ(screen_attribute(run.console, 7, 12), 7);
}

TEST(AskWaveguideAccepted, OnlyNRefuses) {
    for (const char* key : {"Y", "y", "\r", "\x1b", " ", "\x03"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(key)));
        Console console = open_scripted_console(key);
        EXPECT_TRUE(ask_waveguide_accepted(console));
    }
    for (const char* key : {"N", "n"}) {
        Console console = open_scripted_console(key);
        EXPECT_FALSE(ask_waveguide_accepted(console));
        EXPECT_EQ(console_transcript(console), "          Is this OK  (Y/n)\n\n");  // not echoed
    }
}

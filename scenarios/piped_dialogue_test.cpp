// The built program with its keys piped in and its transcript piped out,
// without a display: the dialogue's ways through the menus, the prompts
// that ask again, and the runs that find no waveguide at first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/golden_lines.h"
#include "test_support/program_run.h"
#include "test_support/text_lines.h"

namespace {

const std::string frequency_prompt = "         Frequency (GHz)     ";
const std::string gain_prompt = "         Required gain (dB)  ";

// The first lines of the transcript are the expected ones.
void expect_prefix(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[k], expected[k]) << "line " << k + 1;
}

// The transcript ends with these lines and the cursor's empty row.
void expect_ending(const std::vector<std::string>& lines, const std::vector<std::string>& ending) {
    const std::vector<std::string> expected = concatenated({ending, {""}});
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
              expected);
}

}  // namespace

TEST(PipedDialogue, FourHornsAtTenGigahertz) {
    for (const GoldenRun& horn : golden_runs()) {
        SCOPED_TRACE(horn.name);
        ProgramRun run = run_program(piped_keys(horn));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.lines, concatenated({horn.lines, {""}}));
        EXPECT_EQ(run.err, undisplayed_drawings_line);
    }
}

TEST(PipedDialogue, TitleScreenThenInputEnds) {
    ProgramRun run = run_program("x\x1b" "9");
    EXPECT_EQ(run.status, 1);  // the input ended before the final wait
    std::vector<std::string> title = title_screen_lines(' ');
    title.pop_back();
    title.back() = "         Sectoral horns   O/S";  // trailing blanks dropped
    EXPECT_EQ(run.lines, title);
}

TEST(PipedDialogue, ZeroFrequencyAndACommaField) {
    ProgramRun run = run_program("o0\r10,5\r20\rc\x1b");
    EXPECT_EQ(run.status, 0);
    expect_prefix(run.lines, concatenated({title_screen_lines('O'),
                                           {frequency_prompt + "0", frequency_prompt + "10,5",
                                            "  read as 10 GHz (the decimal point is a full stop)", gain_prompt + "20"},
                                           optimum_menu_lines('C')}));
}

// An answer that a decimal comma ends keeps the text before the comma, and
// the line under it tells the figure as read; the design is that of the
// figures before the commas, line for line. Without a comma, no such line.
TEST(PipedDialogue, ADecimalCommaIsToldUnderTheAnswer) {
    const GoldenRun pyramidal = golden_runs().front();  // 10 GHz, 20 dB
    const struct {
        const char* frequency;
        const char* gain;
        const char* frequency_note;  // null: none
        const char* gain_note;
    } cases[] = {
        {"10,5", "20", "  read as 10 GHz (the decimal point is a full stop)", nullptr},
        {"10", "20,5", nullptr, "  read as 20 dB (the decimal point is a full stop)"},
        {"10,5", "20,5", "  read as 10 GHz (the decimal point is a full stop)",
         "  read as 20 dB (the decimal point is a full stop)"},
        {"10.000,5", "2e1,9", "  read as 10 GHz (the decimal point is a full stop)",
         "  read as 20 dB (the decimal point is a full stop)"},  // print_number's form of the figure
        {"10", "20", nullptr, nullptr},
        {"10, 5", "20,x", nullptr, nullptr},  // no digit right after the comma
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " GHz, " + c.gain + " dB");
        std::vector<std::string> expected;
        for (const std::string& line : pyramidal.lines) {
            if (line == frequency_prompt + "10") {
                expected.push_back(frequency_prompt + c.frequency);
                if (c.frequency_note) expected.push_back(c.frequency_note);
            } else if (line == gain_prompt + "20") {
                expected.push_back(gain_prompt + c.gain);
                if (c.gain_note) expected.push_back(c.gain_note);
            } else {
                expected.push_back(line);
            }
        }
        ProgramRun run = run_program("O" + std::string(c.frequency) + "\r" + c.gain + "\rP\r\x1b");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.lines, concatenated({expected, {""}}));
    }
}

TEST(PipedDialogue, PyramidalFrequencyOutsideEveryBandThenAValidOne) {
    // O; 140.01 GHz and 20 dB; P: no guide, back to the frequency prompt;
    // 10 GHz and 20 dB; P again (the family is kept); Enter accepts WG16;
    // ESC ends.
    ProgramRun run = run_program("O140.01\r20\rP10\r20\rP\r\x1b");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> refused =
        concatenated({{frequency_prompt + "140.01", gain_prompt + "20"}, optimum_menu_lines('P'), no_waveguide_lines(),
                      {frequency_prompt + "10", gain_prompt + "20"}, optimum_menu_lines('P'),
                      wg16_recommendation_lines(), pyramidal_20_db_report_lines()});
    EXPECT_LT(find_block(run.lines, refused), run.lines.size());
    expect_ending(run.lines, {closing_rule_line, end_of_run_line});
}

TEST(PipedDialogue, SectoralNoWaveguideLeadsBackToTheEHQuestion) {
    // S; 200 GHz, which no guide covers, and 10 dB; e: the message and the
    // frequency prompt again; 10 GHz and 12 dB lead to the E/H question
    // again; x is ignored; h, Enter accepts WG16; ESC ends.
    ProgramRun run = run_program("S200\r10\re10\r12\rxh\r\x1b");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> question = concatenated({sectoral_heading_lines(), sectoral_option_lines()});
    const std::vector<std::string> refused =
        concatenated({question, no_waveguide_lines(), {frequency_prompt + "10", gain_prompt + "12"}, question,
                      sectoral_option_lines(), wg16_recommendation_lines(), h_sectoral_12_db_report_lines()});
    EXPECT_LT(find_block(run.lines, refused), run.lines.size()) << "the dialogue did not come back to the E/H question";
    expect_ending(run.lines, {closing_rule_line, end_of_run_line});
}

TEST(PipedDialogue, PyramidalNoWaveguideAsksAgain) {
    ProgramRun run = run_program("o200\r20\rp" "10\r20\rp\r\x1b");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(count_lines(run.lines, "Wave guide data not available for"), 1);
    EXPECT_EQ(count_lines(run.lines, "          Optimum gain horn design"), 2);
    EXPECT_EQ(count_lines(run.lines, end_of_run_line), 1);
}

#include "dialogue/program_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/horn_design.h"
#include "dialogue/console.h"
#include "drawing/drawing_surface.h"
#include "drawing/saved_drawings.h"
#include "test_support/golden_lines.h"
#include "test_support/scratch_folder.h"
#include "test_support/text_lines.h"

namespace {

const std::string frequency_prompt = "         Frequency (GHz)     ";
const std::string gain_prompt = "         Required gain (dB)  ";

// The first expected.size() lines of the transcript are the expected ones;
// what the design prints after them is not the dialogue's.
void expect_prefix(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(lines[k], expected[k]) << "line " << k + 1;
}

// One off-screen drawing surface for every run of this test program: the
// designs draw into it, and only the tests that record its calls look at it.
DrawingSurface& offscreen_surface() {
    static DrawingSurface* surface = [] {
        auto* s = new DrawingSurface;
        start_drawing_surface(*s, DisplayMode::offscreen);
        return s;
    }();
    return *surface;
}

// A whole run in this process. The keys must carry the run to the end of a
// design (its final ESC): the end of the key input anywhere else ends the
// process. The tall screen keeps every row in place for the colour checks.
struct FlowRun {
    HornDesign design;
    Console console;
    int status = -1;
    std::vector<std::string> lines;
};

FlowRun run_flow(std::string keys, const RunOutputs& outputs = {&offscreen_surface(), nullptr}) {
    FlowRun run;
    run.console = open_scripted_console(std::move(keys), 300, 80);
    run.status = run_dialogue_on(run.design, run.console, outputs);
    run.lines = lines_of(console_transcript(run.console));
    return run;
}

// Keys that finish each design after the dialogue's part: the conical design
// asks nothing; the rectangular ones accept the recommended waveguide with
// Enter; the sectoral dialogue first takes E.
const std::string finish_conical = "c\x1b";
const std::string finish_pyramidal = "p\r\x1b";
const std::string finish_sectoral = "e\r\x1b";

// What a terminal sends for the up arrow; from a pipe these are the keys
// ESC, [ and A.
const std::string arrow_up = "\x1b[A";

}  // namespace

TEST(ProgramFlow, TitleScreenAndOptimumGainMenu) {
    FlowRun run = run_flow("o10\r20\r" + finish_conical);
    EXPECT_EQ(run.status, 0);
    expect_prefix(run.lines, concatenated({title_screen_lines('O'), {frequency_prompt + "10",
                                                                       gain_prompt + "20"}, optimum_menu_lines('C')}));
}

TEST(ProgramFlow, ColorsOfTitleAndMenus) {
    FlowRun run = run_flow("O10\r20\r" + finish_conical);
    const Console& c = run.console;
    EXPECT_EQ(screen_attribute(c, 2, 14), 7);    // V of the title word
    EXPECT_EQ(screen_attribute(c, 7, 10), 14);   // O of Optimum
    EXPECT_EQ(screen_attribute(c, 7, 11), 7);
    EXPECT_EQ(screen_attribute(c, 8, 10), 14);   // S of Sectoral
    EXPECT_EQ(screen_attribute(c, 8, 11), 7);
    EXPECT_EQ(screen_char(c, 8, 33), 'O');       // the echo right behind the prompt
    EXPECT_EQ(screen_attribute(c, 8, 33), 13);
    EXPECT_EQ(screen_attribute(c, 10, 10), 7);   // back to colour 7 after the echo
    EXPECT_EQ(screen_attribute(c, 10, 30), 7);   // the typed answer
    EXPECT_EQ(screen_attribute(c, 16, 11), 14);  // P of Pyramidal
    EXPECT_EQ(screen_attribute(c, 16, 12), 7);
    EXPECT_EQ(screen_attribute(c, 16, 24), 14);  // C of Conical
    EXPECT_EQ(screen_attribute(c, 16, 25), 7);
    EXPECT_EQ(screen_char(c, 16, 48), 'C');
    EXPECT_EQ(screen_attribute(c, 16, 48), 13);
}

// ESC, Enter, an arrow, digits and other letters at both menus are taken
// and ignored: nothing is echoed and the next offered letter is accepted.
TEST(ProgramFlow, MenusIgnoreKeysNotOffered) {
    FlowRun run = run_flow("\x1b\r" + arrow_up + "71xq" + "o10\r20\r" + "\x1b\r" + arrow_up +
                           "93xo" + finish_conical);
    expect_prefix(run.lines, concatenated({title_screen_lines('O'), {frequency_prompt + "10",
                                                                       gain_prompt + "20"}, optimum_menu_lines('C')}));
    EXPECT_EQ(run.design.horn_family, HornFamily::optimum_gain);
}

TEST(ProgramFlow, LowerCaseLettersEchoInUpperCase) {
    FlowRun pyramidal = run_flow("o10\r20\r" + finish_pyramidal);
    expect_prefix(pyramidal.lines, concatenated({title_screen_lines('O'), {frequency_prompt + "10",
                                                                             gain_prompt + "20"}, optimum_menu_lines('P')}));

    FlowRun sectoral = run_flow("s10\r20\r" + finish_sectoral);
    expect_prefix(sectoral.lines,
                  concatenated({title_screen_lines('S'), {frequency_prompt + "10", gain_prompt + "20"}}));
    EXPECT_EQ(sectoral.design.horn_family, HornFamily::sectoral);
    // The sectoral family has no optimum-gain menu.
    EXPECT_EQ(count_lines(sectoral.lines, "          Optimum gain horn design"), 0);
    EXPECT_EQ(sectoral.design.guide.wg_number, 16);
}

// A zero answer (typed, empty, text without a number, blanks before a
// comma) asks again on the next line; the transcript drops trailing blanks.
TEST(ProgramFlow, ZeroAnswersRepeatThePrompt) {
    struct Case {
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {{"0", "0"}, {"", ""}, {"abc", "abc"}, {"   ,5", "   ,5"}, {"0.0e5", "0.0e5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.typed + "\"");
        std::string rejected_frequency = frequency_prompt + c.shown;
        std::string rejected_gain = gain_prompt + c.shown;
        while (!rejected_frequency.empty() && rejected_frequency.back() == ' ') rejected_frequency.pop_back();
        while (!rejected_gain.empty() && rejected_gain.back() == ' ') rejected_gain.pop_back();

        FlowRun frequency = run_flow("o" + c.typed + "\r10\r20\r" + finish_conical);
        expect_prefix(frequency.lines,
                      concatenated({title_screen_lines('O'), {rejected_frequency, frequency_prompt + "10", gain_prompt + "20", ""}}));
        EXPECT_EQ(frequency.design.input.freq_mhz, 10000.0f);

        FlowRun gain = run_flow("o10\r" + c.typed + "\r20\r" + finish_conical);
        expect_prefix(gain.lines,
                      concatenated({title_screen_lines('O'), {frequency_prompt + "10", rejected_gain, gain_prompt + "20", ""}}));
        EXPECT_EQ(gain.design.input.gain_db, 20.0f);
    }
}

// Accepted answers and what is stored: only the first comma field counts,
// a number ends at the first character that cannot continue it, and
// negative values are accepted.
TEST(ProgramFlow, StoresAcceptedAnswers) {
    struct Case {
        std::string frequency, gain;
        float freq_mhz, gain_db;
    };
    const Case cases[] = {
        {"10", "20", 10000, 20},
        {"9.5", "18.5dB", 9500, 18.5f},
        {"-3", "-3", -3000, -3},
        {"12.5GHz", " 15", 12500, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frequency \"" + c.frequency + "\", gain \"" + c.gain + "\"");
        FlowRun run = run_flow("o" + c.frequency + "\r" + c.gain + "\r" + finish_conical);
        expect_prefix(run.lines, concatenated({title_screen_lines('O'), {frequency_prompt + c.frequency,
                                                                  gain_prompt + c.gain, ""}}));
        EXPECT_EQ(run.design.input.freq_mhz, c.freq_mhz);
        EXPECT_EQ(run.design.input.gain_db, c.gain_db);
    }
}

// A decimal comma ends the number; the line under the answer tells the
// figure as read, in light red (12), and the text after it is grey again.
TEST(ProgramFlow, DecimalCommaAnswersAreToldInTheWarningColour) {
    FlowRun run = run_flow("o-9.25,5\r20,5\r" + finish_conical);
    expect_prefix(run.lines, concatenated({title_screen_lines('O'),
                                           {frequency_prompt + "-9.25,5",
                                            "  read as -9.25 GHz (the decimal point is a full stop)",
                                            gain_prompt + "20,5", "  read as 20 dB (the decimal point is a full stop)",
                                            ""}}));
    EXPECT_EQ(run.design.input.freq_mhz, -9250.0f);
    EXPECT_EQ(run.design.input.gain_db, 20.0f);
    for (int row : {11, 13}) {  // under the prompts of rows 10 and 12
        EXPECT_EQ(screen_attribute(run.console, row, 3), 12) << row;
        EXPECT_EQ(screen_attribute(run.console, row + 1, 10), 7) << row + 1;
    }
}

TEST(ProgramFlow, TenGigahertzInTheRecord) {
    FlowRun run = run_flow("o10\r20\r" + finish_conical);
    EXPECT_EQ(run.design.input.freq_mhz, 10000.0f);
    // 299.79 / 10000 metres, within one single-precision step (1.9e-9).
    EXPECT_NEAR(run.design.input.wavelength_m, 0.029979, 2e-9);
}

// A pyramidal design that finds no waveguide (200 GHz) brings the dialogue
// back to the frequency prompt; the new answers lead to the P/C menu again.
TEST(ProgramFlow, NoWaveguideReturnsToTheFrequencyPrompt) {
    FlowRun run = run_flow("o200\r20\rp" "10\r18\r" + finish_pyramidal);
    EXPECT_EQ(run.status, 0);
    expect_prefix(run.lines, concatenated({title_screen_lines('O'), {frequency_prompt + "200",
                                                                       gain_prompt + "20"}, optimum_menu_lines('P')}));
    EXPECT_EQ(count_lines(run.lines, "          Optimum gain horn design"), 2);
    EXPECT_EQ(count_lines(run.lines, frequency_prompt + "10"), 1);
    EXPECT_EQ(count_lines(run.lines, gain_prompt + "18"), 1);
    EXPECT_EQ(run.design.input.freq_mhz, 10000.0f);
    EXPECT_EQ(run.design.input.gain_db, 18.0f);
    EXPECT_EQ(run.design.horn_family, HornFamily::optimum_gain);
}

TEST(ProgramFlow, NoWaveguideKeepsTheSectoralFamily) {
    FlowRun run = run_flow("s200\r20\re" "10\r18\r" + finish_sectoral);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(count_lines(run.lines, "this frequency"), 1);
    EXPECT_EQ(count_lines(run.lines, frequency_prompt + "10"), 1);
    EXPECT_EQ(count_lines(run.lines, "          Optimum gain horn design"), 0);
    EXPECT_EQ(run.design.horn_family, HornFamily::sectoral);
    EXPECT_EQ(run.design.input.freq_mhz, 10000.0f);
}

// The four horns at 10 GHz, each a whole run in this process.
class FourHorns : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(FourHorns, TranscriptAndDrawings) {
    const GoldenRun& horn = GetParam();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    FlowRun run = run_flow(piped_keys(horn), {&surface, nullptr});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, concatenated({horn.lines, {""}}));  // and the cursor's row
    // The 3D view first, then the template; the view writes the summary
    // that the record holds.
    const std::vector<std::string> calls = recorded_surface_calls(surface);
    std::vector<std::string> opened;
    for (const std::string& call : calls)
        if (call.starts_with("open_window(")) opened.push_back(call.substr(0, call.find(',')));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], R"~(open_window("3D View   (not to scale)")~");
    EXPECT_NE(opened[1].find("Template"), std::string::npos) << opened[1];
    EXPECT_FALSE(run.design.summary_line.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw_text(\"" + run.design.summary_line + "\")"), 1);
}

// Without a surface nothing is drawn and the console says the same.
TEST_P(FourHorns, TheSameTranscriptWithoutDrawings) {
    const std::string keys = piped_keys(GetParam());
    EXPECT_EQ(run_flow(keys, {nullptr, nullptr}).lines, run_flow(keys).lines);
}

INSTANTIATE_TEST_SUITE_P(AtTenGigahertz, FourHorns, ::testing::ValuesIn(golden_runs()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return info.param.name; });

// With a request the run's six files are written into its folder.
TEST(ProgramFlow, SavesTheDrawingsTheRequestAsksFor) {
    ScratchFolder folder{"vantorix-flow-"};
    SaveRequest request;
    request.directory = folder.file("out");
    FlowRun run = run_flow("O10\r20\rC\x1b", {&offscreen_surface(), &request});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(request.failures.empty());
    ASSERT_EQ(request.written.size(), 6u);
    EXPECT_EQ(request.written[0], std::filesystem::path(folder.file("out")) / "conical-3d-view.png");
}

// A pyramidal design that finds no waveguide draws nothing; the second
// frequency's design draws its two windows.
TEST(ProgramFlow, NoWaveguideDrawsNothing) {
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    FlowRun run = run_flow("o200\r20\rp" "10\r20\r" + finish_pyramidal, {&surface, nullptr});
    int opened = 0;
    for (const std::string& call : recorded_surface_calls(surface)) opened += call.starts_with("open_window(");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(count_lines(run.lines, "Wave guide data not available for"), 1);
}

// Only ESC ends the final wait; the keys after it stay in the input.
TEST(EndOfRun, WaitsForEscape) {
    Console console = open_scripted_console("ab\r 9\x1bq");
    end_of_run(console);
    EXPECT_EQ(console_transcript(console), "  [esc] to end\n\n");
    EXPECT_EQ(read_key(console), "q");
}

// In the final wait the end of the key input is a normal end; before it,
// the end of the input ends the run with status 1.
TEST(EndOfRunDeathTest, InputEndIsANormalEndOnlyInTheFinalWait) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Console console = open_scripted_console("ab");
            end_of_run(console);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Console console = open_scripted_console("o10\r");
            HornDesign design;
            run_dialogue_on(design, console, {&offscreen_surface(), nullptr});
        },
        testing::ExitedWithCode(1), "");
}

#include "dialogue/program_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/horn_design.h"
#include "dialogue/console.h"
#include "documents/saved_drawings.h"
#include "surface/drawing_surface.h"
#include "test_support/file_text.h"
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
        EXPECT_EQ(screen_attribute(run.console, row, 3), warning_color) << row;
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

// With a request the run's seven files are written into its folder, named after the design.
TEST(ProgramFlow, SavesTheDrawingsTheRequestAsksFor) {
    ScratchFolder folder{"vantorix-flow-"};
    SaveRequest request;
    request.directory = folder.file("out");
    FlowRun run = run_flow("O10\r20\rC\x1b", {&offscreen_surface(), &request});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(request.failures.empty());
    ASSERT_EQ(request.written.size(), 7u);
    EXPECT_EQ(request.written[0], std::filesystem::path(folder.file("out")) / "conical-10GHz-20dB-3d-view.png");
    // The design was analysed, and its build sheet ends with the checks.
    ASSERT_TRUE(request.analysis_checks.has_value());
    EXPECT_TRUE(request.analysis_checks->empty());
    const std::string sheet = file_text(folder.file("out") + "/conical-10GHz-20dB-build.txt");
    EXPECT_TRUE(sheet.ends_with("CHECKS  (the analysis by aperture theory)\n  All passed.\n")) << sheet;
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

// The designs held to aperture theory: which warnings each prints, and where
// (after the report's last figure, before the template's listing or the
// cone's cutting data). A design that passes prints no warning at all.
TEST(ProgramFlow, WarningsOfEachDesignStandBetweenReportAndListing) {
    struct Case {
        const char* name;
        std::string keys;
        const char* last_figure;  // the report's last line before the warnings
        const char* listing;      // the first line after them
        std::vector<std::string> warnings;  // the start of each warning's first line, in order
    };
    const char* corners = "   Half - Cutting Coordinates";
    const char* cutting = "Cutting radius ";
    const char* pyramidal_beam = "  H-PLANE = ";
    const char* conical_beam = "   H - plane = ";
    const Case cases[] = {
        // The optimum-horn formulas fail for the shortest horns (7.5 dB for
        // 10); the 12 dB horn gives 11.2 dB (12.05 dB full-wave): no warning.
        {"pyramidal 10 dB", "O10\r10\rP\r\x1b", pyramidal_beam, corners,
         {"Warning: The optimum-horn formulas hold above about 15 dB; this horn gives"}},
        {"pyramidal 12 dB", "O10\r12\rP\r\x1b", pyramidal_beam, corners, {}},
        {"pyramidal 15 dB", "O10\r15\rP\r\x1b", pyramidal_beam, corners, {}},
        {"pyramidal 20 dB", "O10\r20\rP\r\x1b", pyramidal_beam, corners, {}},
        {"pyramidal 25 dB", "O10\r25\rP\r\x1b", pyramidal_beam, corners, {}},
        {"pyramidal 30 dB", "O10\r30\rP\r\x1b", pyramidal_beam, corners, {}},
        // Below 9.75 dB the apex lies in front of the mouth; at 5 dB the mouth
        // is narrower than the waveguide.
        {"pyramidal 8 dB", "O10\r8\rP\r\x1b", pyramidal_beam, corners,
         {"Warning: No horn can be built: the axial length is -0.0 mm and a flare's apex"}},
        {"pyramidal 5 dB", "O10\r5\rP\r\x1b", pyramidal_beam, corners,
         {"Warning: No horn can be built: the mouth (15.9 mm by 27.9 mm) is smaller than"}},
        // WG20 (cut-off 14.05 GHz, band 18 to 26.5 GHz) named at 10 GHz.
        {"pyramidal 20 dB in WG20", "O10\r20\rPN20\r\x1b", pyramidal_beam, corners,
         {"Warning: The waveguide is below cut-off at 10.00 GHz (its TE10 cut-off is",
          "Warning: 10.00 GHz lies outside the waveguide's band of 18.00 to 26.50 GHz;"}},
        {"E-plane 17 dB", "S10\r17\rE\r\x1b", "          Beamwidth ~ ", corners, {}},
        {"E-plane 20 dB", "S10\r20\rE\r\x1b", "          Beamwidth ~ ", corners, {}},
        {"H-plane 12 dB", "S10\r12\rH\r\x1b", "          Calculated gain ", corners, {}},
        {"H-plane 20 dB", "S10\r20\rH\r\x1b", "          Calculated gain ", corners, {}},
        {"conical 20 dB", "O10\r20\rC\x1b", conical_beam, cutting, {}},
        {"conical 30 dB", "O10\r30\rC\x1b", conical_beam, cutting, {}},
        // The cone gives 14.7 dB for 15 dB, 10.9 dB for 12 dB, within its
        // uncertainty; none exists at 8 dB.
        {"conical 15 dB", "O10\r15\rC\x1b", conical_beam, cutting, {}},
        {"conical 8 dB", "O10\r8\rC\x1b", conical_beam, cutting,
         {"Warning: No cone can be built: its slant length from apex to rim is not longer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlowRun run = run_flow(c.keys);
        std::vector<std::size_t> at;
        std::size_t figure = run.lines.size(), listing = run.lines.size();
        for (std::size_t k = 0; k < run.lines.size(); ++k) {
            const std::string& line = run.lines[k];
            if (line.starts_with(c.last_figure)) figure = k;
            if (line.starts_with(c.listing) && listing == run.lines.size()) listing = k;
            if (line.starts_with("Warning: ")) at.push_back(k);
        }
        ASSERT_EQ(at.size(), c.warnings.size());
        for (std::size_t w = 0; w < at.size(); ++w) {
            EXPECT_EQ(run.lines[at[w]], c.warnings[w]);
            EXPECT_GT(at[w], figure);
            EXPECT_LT(at[w], listing);
        }
        // Every line of the transcript fits the 80 columns without touching the last.
        for (const std::string& line : run.lines) EXPECT_LE(line.size(), 79u) << line;
    }
}

// A failed check's warning is red, its continuation too, and the listing
// after it is in its own colours again.
TEST(ProgramFlow, WarningsAreRed) {
    const FlowRun run = run_flow("O10\r10\rP\r\x1b");
    int first = 0;
    for (int row = 1; row <= screen_rows(run.console) && first == 0; ++row)
        if (screen_char(run.console, row, 1) == 'W') first = row;
    ASSERT_GT(first, 0);
    EXPECT_EQ(screen_attribute(run.console, first, 1), 4);
    EXPECT_EQ(screen_attribute(run.console, first + 1, 10), 4);  // the wrapped line
    EXPECT_EQ(screen_char(run.console, first + 4, 4), 'H');      // "   Half - Cutting Coordinates", after an empty line
    EXPECT_EQ(screen_attribute(run.console, first + 4, 4), 3);
}

// With the analysis: the block after the listing (the cone's cutting data)
// and before the closing rule, the third window drawn after the two, and
// its files saved after theirs under the run's saved name.
TEST(ProgramFlow, AnalysisAddsTheBlockTheWindowAndItsFiles) {
    const struct {
        const char* kind;
        std::string keys;
        const char* listing;
        std::size_t block_lines;  // the empty line, the title and the figures; the cone has no waveguide
    } cases[] = {
        {"pyramidal-10GHz-20dB-WG16", "O10\r20\rP\r\x1b", "   Half - Cutting Coordinates", 10},
        {"conical-10GHz-20dB", "O10\r20\rC\x1b", "Metal segment angle ", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ScratchFolder folder{"vantorix-flow-analysis-"};
        SaveRequest request;
        request.directory = folder.file("out");
        DrawingSurface surface;
        start_drawing_surface(surface, DisplayMode::offscreen);
        record_surface_calls(surface, true);
        RunOutputs outputs{&surface, &request, true};
        const FlowRun run = run_flow(c.keys, outputs);
        const std::size_t block = find_block(run.lines, {"", "Aperture theory, calibrated to full-wave runs"});
        ASSERT_LT(block + c.block_lines, run.lines.size());
        std::size_t listing = run.lines.size();
        for (std::size_t k = 0; k < run.lines.size(); ++k)
            if (run.lines[k].starts_with(c.listing)) listing = k;
        EXPECT_LT(listing, block);
        EXPECT_EQ(run.lines[block + c.block_lines], "------------------------------------");

        std::vector<std::string> opened;
        for (const std::string& call : recorded_surface_calls(surface))
            if (call.starts_with("open_window(")) opened.push_back(call);
        ASSERT_EQ(opened.size(), 3u);
        EXPECT_EQ(opened[2], "open_window(\"Radiation pattern\", 1140, 100, 500, 400)");

        EXPECT_TRUE(request.failures.empty());
        ASSERT_EQ(request.written.size(), 10u);
        const std::filesystem::path out = folder.file("out");
        const std::string kind = c.kind;
        EXPECT_EQ(request.written[0], out / (kind + "-3d-view.png"));
        EXPECT_EQ(request.written[7], out / (kind + "-radiation-pattern.png"));
        EXPECT_EQ(request.written[8], out / (kind + "-radiation-pattern.svg"));
        EXPECT_EQ(request.written[9], out / (kind + "-analysis.txt"));
    }
}

// Without the option a passing design's transcript is the same with or
// without the analysis having run behind it; with it, only lines are added.
TEST(ProgramFlow, AnalysisOnlyAddsLines) {
    const std::string keys = "S10\r17\rE\r\x1b";
    const FlowRun plain = run_flow(keys);
    RunOutputs outputs{&offscreen_surface(), nullptr, true};
    const FlowRun analysed = run_flow(keys, outputs);
    const std::size_t block = find_block(analysed.lines, {"", "Aperture theory, calibrated to full-wave runs"});
    ASSERT_LT(block, analysed.lines.size());
    std::vector<std::string> without = analysed.lines;
    without.erase(without.begin() + long(block), without.begin() + long(block) + 10);
    EXPECT_EQ(without, plain.lines);
}

// A degenerate design's mouth (80 dB: the H-plane search runs away, a mouth
// some 24 km wide) is checked but not integrated, and the run goes on; no
// pattern window opens.
TEST(ProgramFlow, AnalysisLeavesAMouthTooWideToIntegrate) {
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    record_surface_calls(surface, true);
    RunOutputs outputs{&surface, nullptr, true};
    const FlowRun run = run_flow("O10\r80\rP\r\x1b", outputs);
    const std::size_t block = find_block(run.lines, {"", "Aperture theory"});
    ASSERT_LT(block + 2, run.lines.size());
    EXPECT_TRUE(run.lines[block + 2].starts_with("  Not integrated: the mouth is ")) << run.lines[block + 2];
    EXPECT_TRUE(run.lines[block + 2].ends_with(" wavelengths across, more than 1000.")) << run.lines[block + 2];
    EXPECT_EQ(count_lines(run.lines, "------------------------------------"), 1);
    int opened = 0;
    for (const std::string& call : recorded_surface_calls(surface)) opened += call.starts_with("open_window(");
    EXPECT_EQ(opened, 2);
}

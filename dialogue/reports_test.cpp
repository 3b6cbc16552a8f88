#include "dialogue/reports.h"

#include <gtest/gtest.h>

#include "text/printed_text.h"

#include <string>
#include <vector>

#include "assessment/designed_horn.h"
#include "dialogue/console.h"
#include "test_support/golden_lines.h"
#include "test_support/horn_records.h"
#include "test_support/text_lines.h"

namespace {

// What `print` writes on a fresh console tall enough that no row scrolls
// off; the console stays for the colour checks. The transcript's last line
// is the cursor's row.
struct Printed {
    Console console = open_scripted_console("", 100, 80);
    std::vector<std::string> lines;
    template <typename Print>
    explicit Printed(Print print) {
        print(console);
        lines = lines_of(console_transcript(console));
    }
};

std::vector<std::string> with_cursor_row(const std::vector<std::string>& lines) {
    return concatenated({lines, {""}});
}

HornDesign record_of(const SectoralHorn& horn) {
    HornDesign record;
    record.guide = wg16();
    fill_record(record, horn);
    return record;
}

HornDesign record_of(const PyramidalHorn& horn) {
    HornDesign record;
    record.guide = wg16();
    fill_record(record, horn);
    return record;
}

const PyramidalHorn pyramidal_20_db = design_pyramidal_horn(horn_input(10, 20), wg16());
const SectoralHorn e_sectoral_17_db = design_e_sectoral_horn(horn_input(10, 17), wg16());
const SectoralHorn h_sectoral_12_db = design_h_sectoral_horn(horn_input(10, 12), wg16());

}  // namespace

TEST(PyramidalReport, TenGigahertzTwentyDecibels) {
    Printed run([](Console& c) { print_pyramidal_report(c, pyramidal_20_db); });
    EXPECT_EQ(run.lines, with_cursor_row(pyramidal_20_db_report_lines()));
    EXPECT_EQ(screen_attribute(run.console, 4, 12), 7);
}

TEST(PyramidalReport, OtherGainsAtTenGigahertz) {
    struct Case {
        long double db;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {30, pyramidal_report_lines("416.6", "335.5", "1813.3", "1820.6", "1824.0", "30.00", "  4.8", "  5.7")},
        {10, pyramidal_report_lines(" 45.7", " 30.6", "   2.1", "  10.4", "  11.6", "10.00", " 52.9", " 51.8")},
        // A mouth narrower than the waveguide: a negative slant, printed as it is.
        {5, pyramidal_report_lines(" 15.9", " 27.9", "   0.0", "   8.2", "  -1.2", " 5.00", " 58.1", "149.2")},
        // Solved beyond 5 m: both flares meet the waveguide (edges 5884.0 mm).
        {35, pyramidal_report_lines("738.5", "598.5", "5865.7", "5873.1", "5876.7", "35.00", "  2.7", "  3.2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.db));
        const PyramidalHorn horn = design_pyramidal_horn(horn_input(10, c.db), wg16());
        Printed run([&](Console& console) { print_pyramidal_report(console, horn); });
        EXPECT_EQ(run.lines, with_cursor_row(c.report));
    }
}

TEST(ESectoralReport, TenGigahertzSeventeenDecibels) {
    Printed run([](Console& c) { print_e_sectoral_report(c, e_sectoral_17_db); });
    EXPECT_EQ(run.lines, with_cursor_row(e_sectoral_17_db_report_lines()));
    EXPECT_EQ(screen_attribute(run.console, 2, 8), 15);  // the heading
    EXPECT_EQ(screen_attribute(run.console, 3, 1), 7);
}

TEST(ESectoralReport, TenGigahertzFifteenDecibelsWidensTheBeamwidthField) {
    const SectoralHorn horn = design_e_sectoral_horn(horn_input(10, 15), wg16());
    Printed run([&](Console& c) { print_e_sectoral_report(c, horn); });
    ASSERT_GE(run.lines.size(), 14u);
    EXPECT_EQ(run.lines[5], "     B = 153.7");
    EXPECT_EQ(run.lines[12], "          Calculated gain              15.03 dB");
    EXPECT_EQ(run.lines[13], "          Beamwidth ~ 11.251\u00b0");
}

TEST(HSectoralReport, TenGigahertzTwelveDecibels) {
    Printed run([](Console& c) { print_h_sectoral_report(c, h_sectoral_12_db); });
    EXPECT_EQ(run.lines, with_cursor_row(h_sectoral_12_db_report_lines()));
    EXPECT_EQ(screen_attribute(run.console, 2, 6), 15);
}

TEST(ConicalReport, TenGigahertzTwentyDecibels) {
    const ConicalHorn horn = design_conical_horn(horn_input(10, 20));
    Printed run([&](Console& c) {
        print_conical_report(c, horn);
        print_conical_cutting_data(c, horn);
        print_closing_rule(c);
    });
    EXPECT_EQ(run.lines, with_cursor_row(conical_20_db_report_lines()));
    EXPECT_EQ(screen_attribute(run.console, 13, 1), 3);  // cutting radius in cyan
    EXPECT_EQ(screen_attribute(run.console, 14, 1), 3);
    EXPECT_EQ(screen_attribute(run.console, 15, 1), 7);  // the rule in the normal colour
    EXPECT_EQ(screen_attribute(run.console, 10, 4), 7);
}

TEST(ConicalReport, TenGigahertzFifteenDecibels) {
    const ConicalHorn horn = design_conical_horn(horn_input(10, 15));
    Printed run([&](Console& c) {
        print_conical_report(c, horn);
        print_conical_cutting_data(c, horn);
        print_closing_rule(c);
    });
    ASSERT_EQ(run.lines.size(), 16u);
    EXPECT_EQ(run.lines[4], "Aperture diameter  =  74.2 mm");
    EXPECT_EQ(run.lines[5], "Flare slant lengh  =  61.3 mm");
    EXPECT_EQ(run.lines[8], "   E - plane =  24\u00b0");
    EXPECT_EQ(run.lines[9], "   H - plane =  28\u00b0");
    EXPECT_EQ(run.lines[12], "Cutting radius       61.3 mm");
    EXPECT_EQ(run.lines[13], "Metal segment angle  218.0\u00b0 (cutout 142.0\u00b0)");
}

TEST(CornerListing, ThreeRectangularHornsAtTenGigahertz) {
    const struct {
        const char* name;
        HornDesign record;
        std::vector<std::string> listing;
    } cases[] = {
        {"pyramidal 20 dB", record_of(pyramidal_20_db), pyramidal_20_db_corner_lines()},
        {"E-plane 17 dB", record_of(e_sectoral_17_db), e_sectoral_17_db_corner_lines()},
        {"H-plane 12 dB", record_of(h_sectoral_12_db), h_sectoral_12_db_corner_lines()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Printed run([&](Console& console) { print_corner_listing(console, half_template_geometry(c.record)); });
        EXPECT_EQ(run.lines, with_cursor_row(c.listing));
    }
}

TEST(CornerListing, HundredByEightyHornInCyan) {
    const HornDesign horn = rectangular_horn(100, 80, 22.86f, 10.16f, 150, 140);
    Printed run([&](Console& c) { print_corner_listing(c, half_template_geometry(horn)); });
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "   Half - Cutting Coordinates",
                             "   2nd side rotation   28.4\u00b0",
                             "     0.0 ,   0,0",
                             "     0.0 , 100.0",
                             "   150.0 ,  61.4",
                             "   150.0 ,  38.6",
                             "    38.1 , 170.4",
                             "   154.8 ,  70.4",
                             "",
                         }));
    EXPECT_EQ(screen_attribute(run.console, 1, 4), 3);
    EXPECT_EQ(screen_attribute(run.console, 8, 4), 3);
}

// An E-plane horn of 1000 mm or more widens its "###.#" fields; the rows
// shift but nothing is lost.
TEST(CornerListing, WideCoordinatesWidenTheirFields) {
    const HornDesign horn = rectangular_horn(22.86f, 400, 22.86f, 10.16f, 1234.5f, 1230);
    Printed run([&](Console& c) { print_corner_listing(c, half_template_geometry(horn)); });
    EXPECT_EQ(count_lines(run.lines, "   1234.5 ,  22.9"), 1) << joined_lines(run.lines);
}

TEST(WrappedLines, BreaksAtBlanksWithinTheWidth) {
    const struct {
        const char* name;
        std::string text;
        std::size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits on one line", "No horn.", 20, {"> No horn."}},
        {"breaks before the word that would pass the width", "one two three four", 13,
         {"> one two", "  three four"}},
        {"a line may fill the width exactly", "abcde fgh", 9, {"> abcde", "  fgh"}},
        {"blanks in a row count as one", "one   two", 20, {"> one two"}},
        // A number keeps its unit: "9.0 dB" is not split, nor "1.8 dB per".
        {"a unit stays with its number", "gives 9.0 dB by aperture", 13, {"> gives", "  9.0 dB by", "  aperture"}},
        {"a unit before punctuation", "is 14.05 GHz) and", 13, {"> is", "  14.05 GHz)", "  and"}},
        // A word longer than the width stands alone, unbroken.
        {"an overlong word", "a abcdefghijkl b", 8, {"> a", "  abcdefghijkl", "  b"}},
        {"empty text", "", 10, {"> "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapped_lines(c.text, c.width, "> ", "  "), c.lines);
    }
}

TEST(HornWarnings, RedWrappedAndSpaced) {
    const std::vector<HornCheck> checks = {
        {"waveguide_out_of_band", "10.00 GHz lies outside the waveguide's band of 18.00 to 26.50 GHz; choose the "
                                  "waveguide recommended for the frequency."},
        {"gain_differs_from_required", "This horn gives 9.0 dB."}};
    Printed around([&](Console& c) { print_horn_warnings(c, checks, WarningSpacing::blank_around); });
    EXPECT_EQ(around.lines, with_cursor_row({"",
                                             "Warning: 10.00 GHz lies outside the waveguide's band of 18.00 to 26.50 GHz;",
                                             "         choose the waveguide recommended for the frequency.",
                                             "Warning: This horn gives 9.0 dB.", ""}));
    for (int row = 2; row <= 4; ++row) EXPECT_EQ(screen_attribute(around.console, row, 1), 4) << row;
    EXPECT_EQ(screen_attribute(around.console, 3, 10), 4);

    Printed after([&](Console& c) { print_horn_warnings(c, checks, WarningSpacing::blank_after); });
    EXPECT_EQ(after.lines.front(), around.lines[1]);
    EXPECT_EQ(after.lines.size(), around.lines.size() - 1);
    Printed before([&](Console& c) { print_horn_warnings(c, checks, WarningSpacing::blank_before); });
    EXPECT_EQ(before.lines.size(), around.lines.size() - 1);
    EXPECT_EQ(before.lines[before.lines.size() - 2], around.lines[3]);
    // No check: nothing at all, not even an empty line.
    Printed none([](Console& c) { print_horn_warnings(c, {}, WarningSpacing::blank_around); });
    EXPECT_EQ(none.lines, std::vector<std::string>{""});
}

// The 10 GHz, 20 dB pyramidal horn in WG16: 20.0 dB by aperture theory,
// 19.88 dBi by a full-wave run, the calibrated analysis within 0.3 dB of it,
// WG16's TE10 cut-off c / 2a = 6.56 GHz and its guide wavelength
// lambda / sqrt(1 - (fc/f)^2) = 39.7 mm.
TEST(ApertureTheoryLines, TwentyDecibelPyramidalHorn) {
    const HornAnalysis analysis = analyse_designed_horn(
        designed_horn_dimensions(horn_input(10, 20), wg16(), pyramidal_20_db), horn_input(10, 20), wg16());
    const std::vector<std::string> lines = aperture_theory_lines(analysis, 16);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Aperture theory, calibrated to full-wave runs");
    EXPECT_NEAR(analysis.directivity_db, 19.88, 0.3);
    EXPECT_TRUE(lines[1].starts_with(printed("  Directivity             %.2f dBi   (aperture efficiency ", analysis.directivity_db)))
        << lines[1];
    EXPECT_TRUE(lines[2].starts_with(printed("  Gain with copper walls  %.2f dBi", analysis.gain_db))) << lines[2];
    EXPECT_TRUE(lines[3].starts_with(printed("  Uncertainty             \xb1%.1f dB against full-wave runs",
                                             analysis.directivity_uncertainty_db)))
        << lines[3];
    EXPECT_TRUE(lines[4].starts_with("  -3 dB beamwidth         E ")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("  -10 dB beamwidth        E ")) << lines[5];
    EXPECT_TRUE(lines[7].ends_with(" mm behind the mouth")) << lines[7];
    EXPECT_EQ(lines[8], "  Waveguide WG16          TE10 cut-off 6.56 GHz, guide wavelength 39.7 mm");
    for (const std::string& line : lines) EXPECT_LE(line.size(), report_width) << line;
}

// A horn that cannot exist has no figures, only the sentence.
TEST(ApertureTheoryLines, NoHorn) {
    const PyramidalHorn horn = design_pyramidal_horn(horn_input(10, 8), wg16());
    const HornAnalysis analysis =
        analyse_designed_horn(designed_horn_dimensions(horn_input(10, 8), wg16(), horn), horn_input(10, 8), wg16());
    EXPECT_EQ(aperture_theory_lines(analysis, 16),
              (std::vector<std::string>{"Aperture theory",
                                        "  No horn to analyse: its dimensions describe no horn that can be built."}));
}

// What the build sheet says the horn will give: the analysed gain beside
// the request, and the note when it falls short within the check's 1 dB.

#include "assessment/build_sheet_figures.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assessment/designed_horn.h"
#include "waveguide/waveguide_table.h"

namespace {

HornAnalysis pyramid(long double ghz, long double gain_db, std::int16_t wg) {
    HornInput input;
    apply_frequency_ghz(input, ghz);
    apply_gain_db(input, gain_db);
    const FeedWaveguide guide = feed_waveguide(*find_waveguide_by_number(wg));
    return analyse_designed_horn(designed_horn_dimensions(input, guide, design_pyramidal_horn(input, guide)), input,
                                 guide);
}

bool has_line(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.starts_with(start)) return true;
    return false;
}

}  // namespace

TEST(BuildSheetFigures, GainWidthsAndPhaseCentresAndTheNoteWhenShort) {
    // 2.45 GHz, 15 dB on WG8: the analysis gives 14.7 dBi, short of the
    // request by less than the check's 1 dB, so the check passes: the
    // note says so. 10 GHz, 20 dB on WG16 gives the request: no note.
    // (The gains set here: the note is about the figure, whatever the
    // calibration makes of the horn.)
    HornAnalysis low = pyramid(2.45L, 15, 8);
    low.gain_db = 14.7;
    low.checks.clear();
    const std::vector<std::string> lines = build_sheet_figures(low, 15, false);
    char gain[120];
    std::snprintf(gain, sizeof gain, "  Gain                   %.1f dBi with the walls' loss (15.0 dB asked for)",
                  low.gain_db);
    EXPECT_TRUE(has_line(lines, gain));
    EXPECT_TRUE(has_line(lines, "  -10 dB widths          E "));
    EXPECT_TRUE(has_line(lines, "  Phase centres          E "));
    EXPECT_TRUE(has_line(lines, "  Note: 0.3 dB short of the 15.0 dB asked for"));
    // 1.08 dB short prints as 1.1: it passed the check by the analysis's
    // uncertainty, which the note then names.
    HornAnalysis past = low;
    past.gain_db = 15 - 1.08;
    past.directivity_uncertainty_db = 0.7;
    const std::vector<std::string> past_lines = build_sheet_figures(past, 15, false);
    EXPECT_TRUE(has_line(past_lines, "  Note: 1.1 dB short of the 15.0 dB asked for, within the check's 1 dB and the"));
    EXPECT_TRUE(has_line(past_lines, "        analysis's \xB1" "0.7 dB;"));
    HornAnalysis twenty = pyramid(10, 20, 16);
    twenty.gain_db = 20.0;
    EXPECT_FALSE(has_line(build_sheet_figures(twenty, 20, false), "  Note:"));
    // The calibrated analysis says that it is, and where it is beyond its runs.
    EXPECT_TRUE(has_line(lines, low.calibrated ? "WHAT IT WILL GIVE  (the analysis: aperture theory calibrated to full-wave runs)"
                                               : "WHAT IT WILL GIVE  (the analysis by aperture theory)"));
    HornAnalysis beyond = twenty;
    beyond.calibrated = true;
    beyond.within_library = false;
    EXPECT_TRUE(has_line(build_sheet_figures(beyond, 20, false), "  Directivity ")) ;
    bool said = false;
    for (const std::string& line : build_sheet_figures(beyond, 20, false)) said = said || line.ends_with("(beyond the library's span)");
    EXPECT_TRUE(said);
    // Inches: the phase centres with three decimals.
    const std::vector<std::string> inches = build_sheet_figures(low, 15, true);
    char centre[80];
    std::snprintf(centre, sizeof centre, "  Phase centres          E %.3f in",
                  *low.e_plane.phase_centre_behind_mouth_m / 0.0254);
    EXPECT_TRUE(has_line(inches, centre));
    // No horn, nothing to say.
    HornAnalysis none;
    EXPECT_TRUE(build_sheet_figures(none, 15, false).empty());
}

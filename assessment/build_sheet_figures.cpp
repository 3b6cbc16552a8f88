#include "assessment/build_sheet_figures.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_uncertainty.h"
#include "text/printed_text.h"
#include "text/user_lengths.h"

namespace {

std::string angle(const std::optional<double>& degrees) {
    return degrees && std::isfinite(*degrees) ? printed("%.1f\xB0", *degrees) : std::string("none");
}

std::string length(const std::optional<double>& metres, bool inches) {
    return length_or_none(metres, inches ? LengthUnit::inch : LengthUnit::mm);
}

}  // namespace

std::vector<std::string> build_sheet_figures(const HornAnalysis& a, double required_gain_db, bool inches) {
    if (!a.horn_exists || !std::isfinite(a.gain_db) || !std::isfinite(a.directivity_db)) return {};
    std::vector<std::string> lines;
    lines.push_back("");
    lines.push_back(a.calibrated ? "WHAT IT WILL GIVE  (the analysis: aperture theory calibrated to full-wave runs)"
                                 : "WHAT IT WILL GIVE  (the analysis by aperture theory)");
    lines.push_back(printed("  Gain                   %.1f dBi with the walls' loss (%.1f dB asked for)", a.gain_db,
                            required_gain_db));
    lines.push_back(printed("  Directivity            %.1f dBi, \xB1%.1f dB against full-wave runs%s", a.directivity_db,
                            a.directivity_uncertainty_db,
                            a.calibrated && !a.within_library ? " (beyond the library's span)" : ""));
    lines.push_back("  -10 dB widths          E " + angle(a.e_plane.beamwidth_10db_deg) + "   H " +
                    angle(a.h_plane.beamwidth_10db_deg));
    lines.push_back("  Phase centres          E " + length(a.e_plane.phase_centre_behind_mouth_m, inches) + "   H " +
                    length(a.h_plane.phase_centre_behind_mouth_m, inches) +
                    " behind the mouth (where a dish's focus goes)");
    // Short of the request, but not by enough to fail the gain check.
    const double short_by = required_gain_db - a.gain_db;
    const bool warned = std::any_of(a.checks.begin(), a.checks.end(),
                                    [](const HornCheck& c) { return c.code == "gain_differs_from_required"; });
    if (short_by >= 0.05 && !warned) {
        // What is printed is what is compared: a shortfall that prints over
        // 1 dB passed because the check also allows the analysis's uncertainty.
        const bool past_one = std::round(short_by * 10) > 10;
        if (past_one)
            lines.push_back(printed("  Note: %.1f dB short of the %.1f dB asked for, within the check's 1 dB and the",
                                    short_by, required_gain_db));
        lines.push_back(past_one ? printed("        analysis's \xB1%.1f dB;", a.directivity_uncertainty_db)
                                 : printed("  Note: %.1f dB short of the %.1f dB asked for, within the check's 1 dB;",
                                           short_by, required_gain_db));
        lines.push_back("        vantorix design --to-analysed-gain makes the horn that gives it.");
    }
    return lines;
}

std::string unbuildable_reason(const std::vector<HornCheck>& checks) {
    for (const HornCheck& check : checks)
        if (check.code == "no_real_horn" || check.code == "cone_cannot_exist") return check.message;
    return {};
}

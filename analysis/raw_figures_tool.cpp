// The analysis's own figures of horns given by their dimensions, before any
// correction by the reference library: what scripts/calibration_fit fits
// the correction to, so that the fit follows the analysis as it is built.
//
// Reads one horn a line on standard input, whitespace-separated:
//   KIND FREQUENCY_HZ GUIDE_A GUIDE_B MOUTH_A MOUTH_B APEX_E APEX_H AXIAL DIAMETER THROAT CONE_APEX
// (metres; "inf" for an unflared plane's apex; the rectangular or the
// conical lengths 0 as the kind needs) and writes one line for each:
//   DIRECTIVITY_DB WIDTH_3DB_E WIDTH_3DB_H WIDTH_10DB_E WIDTH_10DB_H PHASE_CENTRE_E PHASE_CENTRE_H
// (dB, degrees, metres behind the mouth; "nan" where the figure is none).
#include "analysis/horn_analysis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

bool kind_of(const std::string& name, HornKind& kind) {
    for (HornKind k : {HornKind::pyramidal, HornKind::e_sectoral, HornKind::h_sectoral, HornKind::conical})
        if (name == horn_kind_name(k)) return kind = k, true;
    return false;
}

double read_number(std::istringstream& in) {
    std::string word;
    in >> word;
    if (word == "inf") return INFINITY;
    return std::strtod(word.c_str(), nullptr);
}

double or_nan(const std::optional<double>& value) { return value ? *value : NAN; }

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string name;
        HornDimensions horn;
        if (!(in >> name) || !kind_of(name, horn.kind)) {
            std::puts("nan nan nan nan nan nan nan");
            continue;
        }
        horn.frequency_hz = read_number(in);
        horn.waveguide_a_m = read_number(in);
        horn.waveguide_b_m = read_number(in);
        horn.mouth_a_m = read_number(in);
        horn.mouth_b_m = read_number(in);
        horn.apex_to_mouth_e_m = read_number(in);
        horn.apex_to_mouth_h_m = read_number(in);
        horn.axial_length_m = read_number(in);
        horn.mouth_diameter_m = read_number(in);
        horn.throat_diameter_m = read_number(in);
        horn.cone_apex_to_mouth_m = read_number(in);
        AnalysisOptions options;
        options.calibrated = false;
        const HornAnalysis a = analyse_horn(horn, options);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", a.horn_exists ? a.directivity_db : NAN,
                    or_nan(a.e_plane.beamwidth_3db_deg), or_nan(a.h_plane.beamwidth_3db_deg),
                    or_nan(a.e_plane.beamwidth_10db_deg), or_nan(a.h_plane.beamwidth_10db_deg),
                    or_nan(a.e_plane.phase_centre_behind_mouth_m), or_nan(a.h_plane.phase_centre_behind_mouth_m));
    }
    return 0;
}

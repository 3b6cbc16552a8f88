#include "test_support/golden_lines.h"

namespace {

const std::string degree = "\u00b0";

}  // namespace

std::vector<std::string> title_screen_lines(char family) {
    return {
        "",
        "             VANTORIX",
        "             ---------------------------",
        "",
        "  OPTIONS ARE:",
        "",
        "         Optimum gain horns",
        std::string("         Sectoral horns   O/S   ") + family,
        "",
    };
}

std::vector<std::string> optimum_menu_lines(char shape) {
    return {
        "",
        "          ------------------------",
        "          Optimum gain horn design",
        "",
        std::string("          Pyramidal or Conical horn (P/C)      ") + shape,
    };
}

std::vector<std::string> sectoral_heading_lines() {
    return {"", "        SECTORAL HORN DESIGN", "        --------------------"};
}

std::vector<std::string> sectoral_option_lines() {
    return {"  Options are:", "", "          E - plane flare", "          H - plane flare"};
}

std::vector<std::string> wg16_recommendation_lines() {
    return {
        "",
        "          Recommended waveguide WG16",
        "          Frequency range  8.2  TO  12.4  GHz",
        "          Dimensions A =  22.9 mm     B =  10.2 mm",
        "          Is this OK  (Y/n)",
    };
}

std::vector<std::string> no_waveguide_lines() {
    return {"", "", "Wave guide data not available for", "this frequency"};
}

std::vector<std::string> pyramidal_report_lines(const char* a, const char* b, const char* axial,
                                                const char* e_slant, const char* h_slant, const char* gain,
                                                const char* beam_e, const char* beam_h) {
    return {"",
            "Horn mouth dimensions",
            "",
            std::string("           A = ") + a + " mm",
            std::string("           B = ") + b + " mm",
            "",
            std::string("Axial length = ") + axial + " mm",
            "",
            std::string("E-Plane flare slant length = ") + e_slant + " mm",
            std::string("H-Plane flare slant length = ") + h_slant + " mm",
            "",
            std::string("Calculated optimum gain ") + gain + " dB",
            "Approximate 3 dB beamwidths",
            std::string("  E-PLANE = ") + beam_e + degree,
            std::string("  H-PLANE = ") + beam_h + degree,
            ""};
}

std::vector<std::string> pyramidal_20_db_report_lines() {
    return pyramidal_report_lines("134.2", "104.2", " 156.5", " 163.4", " 166.1", "20.00", " 15.5", " 17.7");
}

std::vector<std::string> e_sectoral_17_db_report_lines() {
    return {
        "       -----------------",
        "       E- Plane Sectoral",
        "Horn mouth dimensions:",
        "",
        "     A =  22.9",
        "     B = 243.5",
        "",
        "          Horn axial length = 940.7 mm",
        "",
        "          E plane flare slant length = 947.9 mm",
        "          H plane length               940.7 mm",
        "",
        "          Calculated gain              17.03 dB",
        "          Beamwidth ~ 7.071" + degree,
    };
}

std::vector<std::string> h_sectoral_12_db_report_lines() {
    return {
        "     -----------------",
        "     H- Plane Sectoral",
        "Horn mouth dimensions:",
        "",
        "     A = 173.3 mm",
        "     B =  10.2 mm",
        "",
        "Horn axial length = 279.9 mm",
        "",
        "          H plane flare slant length = 289.8 mm",
        "          E plane length             = 279.9 mm",
        "          Beamwidth ~ 9.963" + degree + "    151" + degree,
        "",
        "          Calculated gain               12.0 dB",
    };
}

std::vector<std::string> conical_20_db_report_lines() {
    return {
        "",
        "          OPTIMAL GAIN CONICAL HORN DESIGN",
        "          --------------------------------",
        "",
        "Aperture diameter  = 132.0 mm",
        "Flare slant lengh  = 193.8 mm",
        "",
        "Approximate 3dB beamwidths:",
        "   E - plane =  14" + degree,
        "   H - plane =  16" + degree,
        "",
        "",
        "Cutting radius      193.8 mm",
        "Metal segment angle  122.6" + degree + " (cutout 237.4" + degree + ")",  // its trailing blank trimmed
        closing_rule_line,
    };
}

std::vector<std::string> pyramidal_20_db_corner_lines() {
    return {
        "   Half - Cutting Coordinates",
        "   2nd side rotation   34.6" + degree,
        "     0.0 ,   0,0",
        "     0.0 , 134.2",
        "   163.4 ,  78.5",
        "   163.4 ,  55.7",
        "    59.2 , 219.9",
        "   169.1 ,  86.9",
    };
}

std::vector<std::string> e_sectoral_17_db_corner_lines() {
    return {
        "   Half - Cutting Coordinates",
        "   2nd side rotation    7.1" + degree,
        "     0.0 ,   0,0",
        "     0.0 ,  22.9",
        "   947.9 ,  22.9",
        "   947.9 ,   0.0",
        "    30.0 , 264.5",
        "   949.1 ,  32.9",
    };
}

std::vector<std::string> h_sectoral_12_db_corner_lines() {
    return {
        "   Half - Cutting Coordinates",
        "   2nd side rotation   15.0" + degree,
        "     0.0 ,   0,0",
        "     0.0 , 173.3",
        "   279.9 ,  98.1",
        "   279.9 ,  75.2",
        "     2.6 , 183.1",
        "   282.5 , 107.9",
    };
}

std::vector<GoldenRun> golden_runs() {
    auto answers = [](const char* ghz, const char* db) {
        return std::vector<std::string>{std::string("         Frequency (GHz)     ") + ghz,
                                        std::string("         Required gain (dB)  ") + db};
    };
    return {
        {"TenGigahertzTwentyDecibelsPyramidal",
         {"o", "10", "\n", "20", "\n", "p", "\n"},
         concatenated({title_screen_lines('O'), answers("10", "20"), optimum_menu_lines('P'),
                       wg16_recommendation_lines(), pyramidal_20_db_report_lines(), pyramidal_20_db_corner_lines(),
                       {closing_rule_line, end_of_run_line}})},
        {"TenGigahertzSeventeenDecibelsEPlane",
         {"s", "10", "\n", "17", "\n", "e", "\n"},
         concatenated({title_screen_lines('S'), answers("10", "17"), sectoral_heading_lines(),
                       sectoral_option_lines(), wg16_recommendation_lines(), e_sectoral_17_db_report_lines(),
                       e_sectoral_17_db_corner_lines(), {closing_rule_line, "Any key to continue", end_of_run_line}})},
        {"TenGigahertzTwelveDecibelsHPlane",
         {"s", "10", "\n", "12", "\n", "h", "\n"},
         concatenated({title_screen_lines('S'), answers("10", "12"), sectoral_heading_lines(),
                       sectoral_option_lines(), wg16_recommendation_lines(), h_sectoral_12_db_report_lines(),
                       h_sectoral_12_db_corner_lines(), {closing_rule_line, end_of_run_line}})},
        {"TenGigahertzTwentyDecibelsConical",
         {"o", "10", "\n", "20", "\n", "c"},
         concatenated({title_screen_lines('O'), answers("10", "20"), optimum_menu_lines('C'),
                       conical_20_db_report_lines(), {end_of_run_line}})},
    };
}

std::string piped_keys(const GoldenRun& run) {
    std::string keys;
    for (const std::string& piece : run.typed) keys += piece == "\n" ? "\r" : piece;
    return keys + "\x1b";
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> concatenated(std::initializer_list<std::vector<std::string>> blocks) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& block : blocks) lines.insert(lines.end(), block.begin(), block.end());
    return lines;
}
